#pragma once

#include "base/RefCounter.h"

#include <cstdint>
#include <vector>

namespace platform {

class AudioChannel;

// The one audio output: an SDL audio device whose callback runs our mixer.
// Streams hold a reference; the device closes with its last holder.
class AudioDevice : public ph::RefCounter {
public:
    // Opens the default output (float samples, stereo), or retains the one
    // already open. Null when no device can be opened.
    static AudioDevice* Open();
    // While held, SDL's callback stays paused and only Mix advances audio
    // time (tests); takes effect for devices opened afterwards.
    static void HoldOutput(bool hold);
    ~AudioDevice() override;

    // Format
    int GetSampleRate() const { return sampleRate; }
    int GetChannels() const { return channelCount; }

    // Writes frames of mixed output (interleaved floats) to buffer, taking the lock.
    void Mix(float* buffer, int frames);

    // The lock every stream operation takes; the callback runs inside it.
    void Lock();
    void Unlock();

    // Mixer membership of a stream's channel; call with the lock held.
    void Attach(AudioChannel* channel);
    void Detach(AudioChannel* channel);

private:
    AudioDevice();
    static void Callback(void* device, uint8_t* stream, int bytes);
    void MixLocked(float* buffer, int frames);

    uint32_t id = 0;
    int sampleRate = 0;
    int channelCount = 0;
    // Reserved at open so the callback never allocates while mixing few channels.
    std::vector<AudioChannel*> channels;
};

} // namespace platform
