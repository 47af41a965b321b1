#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioChannel;

// One playable audio file on the device. Every operation takes the device
// lock; positions are in frames of the source's own sample rate.
class AudioStream : public ph::RefCounter {
public:
    // Opens the file (format detected); decoded whole, or streamed from disk
    // while it plays. A new stream (count 1), or null with the reason in error.
    static AudioStream* Open(AudioDevice* device, const std::string& path, bool streaming, std::string& error);
    // Leaves the mixer before the source goes; the device reference goes last.
    ~AudioStream() override;

    // Playback
    // Starts or continues from the position; nothing changes while playing.
    void Play();
    // Halts where it is; the position is kept.
    void Stop();
    bool IsPlaying() const;
    // Rewinds to the first frame.
    void Reset();
    // A repeating stream loops without a gap; one that ends without repeat stops and rewinds.
    void SetRepeat(bool repeat);
    bool GetRepeat() const;
    // Clamped to 0..1.
    void SetVolume(float volume);
    float GetVolume() const;
    void SetPosition(int64_t frame);
    int64_t GetPosition() const;

    // Format
    int GetChannels() const;
    int GetSampleRate() const;

private:
    AudioStream(AudioDevice* device, std::unique_ptr<AudioChannel> channel);

    ph::Pointer<AudioDevice> device;
    std::unique_ptr<AudioChannel> channel;
};

} // namespace platform
