#pragma once

#include <vector>

namespace platform {

class AudioChannel;

// The part of the device the audio thread uses: the channels to mix and the
// output format. A plain object (no reference count); used with the device
// lock held.
class AudioMixer {
public:
    explicit AudioMixer(int channelCount);

    // Writes frames of mixed output (interleaved floats, clamped to -1..1) to buffer.
    void Mix(float* buffer, int frames);

    // Membership of a stream's channel.
    void Attach(AudioChannel* channel);
    void Detach(AudioChannel* channel);

    int channelCount;

private:
    // Reserved ahead so attaching a few streams never reallocates while mixing.
    std::vector<AudioChannel*> channels;
};

} // namespace platform
