/*
 * Plays one source into the device's mix. Feed reads source frames into feedBuffer and pushes them
 * through the resampler; MixInto pulls converted frames into mixBuffer and adds them, scaled by
 * volume, to the output. Two positions are kept because conversion runs ahead of what is heard:
 * feedPosition for reading and mixedTicks for playback. SetPosition brings both together again.
 */
#include "platform/audio/AudioChannel.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

const int feedChunkFrames = 1024;
// Source frames fed beyond the exact need, for the resampler's filter.
const int feedMarginFrames = 16;

} // namespace

// The initialisers read the member source, not the moved-from parameter; this works because source
// is declared before the members that use it.
AudioChannel::AudioChannel(std::unique_ptr<AudioSource> source_, int deviceRate_, int deviceChannels_)
    : source(std::move(source_))
    , deviceRate(deviceRate_)
    , deviceChannels(deviceChannels_)
    , length(source->Frames())
    , feedBuffer(static_cast<size_t>(feedChunkFrames * source->Channels()))
    , mixBuffer(static_cast<size_t>(maxMixFrames * deviceChannels_))
{
    resampler = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(source->Channels()), source->SampleRate(),
        AUDIO_F32SYS, static_cast<Uint8>(deviceChannels), deviceRate);
}

AudioChannel::~AudioChannel()
{
    if (resampler)
        SDL_FreeAudioStream(resampler);
}

int64_t AudioChannel::Position() const
{
    // With a 44100 Hz source and a 48000 Hz device, each output frame adds 44100 ticks, so 48000
    // output frames give position 44100.
    return mixedTicks / deviceRate;
}

void AudioChannel::SetPosition(int64_t frame)
{
    frame = std::max<int64_t>(0, frame);
    if (length > 0)
        frame = std::min(frame, length);
    feedPosition = frame;
    mixedTicks = frame * deviceRate;
    flushed = false;
    SDL_AudioStreamClear(resampler);
}

int AudioChannel::ConvertedAhead() const
{
    return SDL_AudioStreamAvailable(resampler) / (deviceChannels * static_cast<int>(sizeof(float)));
}

bool AudioChannel::Feed(int outputFrames)
{
    const int64_t rate = source->SampleRate();
    // Rounded up: 1024 output frames at 48000 Hz from a 44100 Hz source need 941 frames, plus the
    // margin makes 957. The read is capped at the buffer's size, and MixInto calls again if that
    // was too little.
    const int64_t needed = (outputFrames * rate + deviceRate - 1) / deviceRate + feedMarginFrames;
    int64_t n = source->Read(feedPosition, feedBuffer.data(), std::min<int64_t>(needed, feedChunkFrames));
    if (n <= 0)
        return false;
    SDL_AudioStreamPut(resampler, feedBuffer.data(), static_cast<int>(n * source->Channels() * sizeof(float)));
    feedPosition += n;
    return true;
}

void AudioChannel::MixInto(float* out, int frames)
{
    const int frameBytes = deviceChannels * static_cast<int>(sizeof(float));
    frames = std::min(frames, maxMixFrames);
    int done = 0;
    while (playing && done < frames) {
        int wanted = frames - done;
        int available = SDL_AudioStreamAvailable(resampler) / frameBytes;
        if (available < wanted && !flushed) {
            if (Feed(wanted - available))
                continue;
            // The source is at its end.
            length = feedPosition;
            // Looping without a flush keeps the seam gapless. A source that gives nothing even
            // from frame 0 falls through to the flush instead of spinning here forever.
            if (repeat && feedPosition > 0) {
                feedPosition = 0;
                continue;
            }
            // Releases the frames the resampler's filter holds back; the next pass counts them as
            // available.
            SDL_AudioStreamFlush(resampler);
            flushed = true;
            continue;
        }
        int take = std::min(available, wanted);
        if (take > 0)
            take = SDL_AudioStreamGet(resampler, mixBuffer.data(), take * frameBytes) / frameBytes;
        if (take <= 0) {
            // Drained after the end without repeat: stop at the beginning.
            playing = false;
            SetPosition(0);
            break;
        }
        float* target = out + done * deviceChannels;
        for (int i = 0; i < take * deviceChannels; ++i)
            target[i] += mixBuffer[static_cast<size_t>(i)] * volume;
        done += take;
        mixedTicks += static_cast<int64_t>(take) * source->SampleRate();
        const int64_t end = length * deviceRate;
        // For a length of 100 frames at a device rate of 48000, end is 4800000, so 4844100 ticks
        // wrap to 44100 when repeating and stop at end otherwise.
        if (length > 0 && mixedTicks >= end)
            mixedTicks = repeat ? mixedTicks % end : end;
    }
}

} // namespace platform
