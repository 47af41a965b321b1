/*
 * Sums the attached channels into one interleaved buffer. Mix starts from silence, lets each
 * channel add its part slice by slice, and clamps the total; the channels are borrowed pointers,
 * so they must be detached before they are destroyed.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioChannel.h"

#include <algorithm>

namespace platform {

AudioMixer::AudioMixer(int channelCount_)
    : channelCount(channelCount_)
{
    channels.reserve(64);
}

void AudioMixer::Mix(float* buffer, int frames)
{
    std::fill(buffer, buffer + static_cast<size_t>(frames) * channelCount, 0.0f);
    // Slices fit a channel's mix buffer: 2500 frames go out as 1024, 1024 and 452.
    for (int start = 0; start < frames; start += AudioChannel::maxMixFrames) {
        int count = std::min(AudioChannel::maxMixFrames, frames - start);
        float* part = buffer + static_cast<size_t>(start) * channelCount;
        for (AudioChannel* channel : channels)
            channel->MixInto(part, count);
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * channelCount; ++i)
        buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
}

void AudioMixer::Attach(AudioChannel* channel)
{
    channels.push_back(channel);
}

void AudioMixer::Detach(AudioChannel* channel)
{
    channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
}

} // namespace platform
