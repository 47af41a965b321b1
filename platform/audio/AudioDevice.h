#pragma once

#include "base/RefCounter.h"

#include <cstdint>
#include <memory>

namespace platform {

class AudioChannel;
class AudioMixer;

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
    // Runs on SDL's audio thread; sees only the mixer.
    static void Callback(void* mixer, uint8_t* stream, int bytes);

    uint32_t id = 0;
    int sampleRate = 0;
    int channelCount = 0;
    std::unique_ptr<AudioMixer> mixer;
};

} // namespace platform
