/*
 * Ties an audio file's channel to the device for as long as the stream lives. Open builds the
 * source, then the channel that converts it, and the constructor attaches that channel to the
 * mixer. From then on the audio thread may change the channel's state at any time, so playback
 * calls hold a DeviceLock while they read or write it.
 */
#include "platform/audio/AudioStream.h"

#include "platform/audio/AudioChannel.h"

#include <algorithm>

namespace platform {

namespace {

// Holds the device lock for one stream operation.
class DeviceLock {
public:
    // Locks on construction and unlocks at the end of the scope, so getters can return a value
    // read under the lock.
    explicit DeviceLock(AudioDevice* device_)
        : device(device_)
    {
        device->Lock();
    }
    ~DeviceLock() { device->Unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    AudioDevice* device;
};

} // namespace

AudioStream* AudioStream::Open(AudioDevice* device, const std::string& path, bool streaming, std::string& error)
{
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    std::unique_ptr<AudioSource> source = AudioSource::Open(path, streaming, error);
    if (!source)
        return nullptr;
    std::unique_ptr<AudioChannel> channel(
        new AudioChannel(std::move(source), device->GetSampleRate(), device->GetChannels()));
    // Nothing is attached yet, so returning here frees the channel and its source without
    // involving the mixer.
    if (!channel->IsValid()) {
        error = "no converter for its format";
        return nullptr;
    }
    return new AudioStream(device, std::move(channel));
}

AudioStream::AudioStream(AudioDevice* device_, std::unique_ptr<AudioChannel> channel_)
    : device(device_)
    , channel(std::move(channel_))
{
    DeviceLock lock(device);
    device->Attach(channel.get());
}

AudioStream::~AudioStream()
{
    {
        // The inner scope ends the lock before the channel is freed: once detached, the mixer
        // cannot reach it, and closing its file need not hold up the audio thread.
        DeviceLock lock(device);
        device->Detach(channel.get());
    }
    channel.reset();
}

void AudioStream::Play()
{
    DeviceLock lock(device);
    // After a natural end the channel has already rewound itself, so this starts from the first
    // frame.
    channel->playing = true;
}

void AudioStream::Stop()
{
    DeviceLock lock(device);
    channel->playing = false;
}

bool AudioStream::IsPlaying() const
{
    DeviceLock lock(device);
    return channel->playing;
}

void AudioStream::Reset()
{
    DeviceLock lock(device);
    // Leaves the playing flag alone: a playing stream carries on from the start, a stopped one
    // stays stopped.
    channel->SetPosition(0);
}

void AudioStream::SetRepeat(bool repeat)
{
    DeviceLock lock(device);
    channel->repeat = repeat;
}

bool AudioStream::GetRepeat() const
{
    DeviceLock lock(device);
    return channel->repeat;
}

void AudioStream::SetVolume(float volume)
{
    DeviceLock lock(device);
    channel->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioStream::GetVolume() const
{
    DeviceLock lock(device);
    return channel->volume;
}

void AudioStream::SetPosition(int64_t frame)
{
    DeviceLock lock(device);
    channel->SetPosition(frame);
}

int64_t AudioStream::GetPosition() const
{
    DeviceLock lock(device);
    return channel->Position();
}

int AudioStream::GetChannels() const
{
    // Needs no lock, as the source's format is set when it is built and does not change
    // afterwards.
    return channel->Source().Channels();
}

int AudioStream::GetSampleRate() const
{
    return channel->Source().SampleRate();
}

} // namespace platform
