#pragma once

#include "platform/audio/AudioSource.h"

#include <cstdint>
#include <memory>
#include <vector>

struct _SDL_AudioStream;

namespace platform {

// The mixer's view of one stream: source, resampler and playback state.
// A plain object (no reference count), so the mixer thread can use it;
// every member function runs with the device lock held.
class AudioChannel {
public:
    // Converts the source to the device's rate and channel count.
    AudioChannel(std::unique_ptr<AudioSource> source, int deviceRate, int deviceChannels);
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // False when the resampler could not be made.
    bool IsValid() const { return resampler != nullptr; }
    const AudioSource& Source() const { return *source; }

    // Playback state
    bool playing = false;
    bool repeat = false;
    float volume = 1.0f;

    // Position in source frames of what has been mixed so far.
    int64_t Position() const;
    // Moves playback to a source frame (clamped to the length), dropping what was converted ahead.
    void SetPosition(int64_t frame);
    // Adds up to maxMixFrames frames of this channel's output to out; at the
    // end without repeat it stops and rewinds. Feeds the resampler only the
    // source frames this mix needs.
    void MixInto(float* out, int frames);
    // Output frames converted but not mixed yet.
    int ConvertedAhead() const;

    // Largest frame count one MixInto call accepts.
    static constexpr int maxMixFrames = 1024;

private:
    // Pushes the source frames that give about outputFrames more output to
    // the resampler; false when none is left.
    bool Feed(int outputFrames);

    std::unique_ptr<AudioSource> source;
    _SDL_AudioStream* resampler = nullptr;
    int deviceRate;
    int deviceChannels;
    // Next source frame to convert.
    int64_t feedPosition = 0;
    // Source frames mixed so far, in units of 1/deviceRate frame (output frames x source rate), so it stays exact.
    int64_t mixedTicks = 0;
    // Loop length; the header's count until the end has been reached once.
    int64_t length;
    // The end has been reached and the resampler drained of its last frames.
    bool flushed = false;
    std::vector<float> feedBuffer;
    std::vector<float> mixBuffer;
};

} // namespace platform
