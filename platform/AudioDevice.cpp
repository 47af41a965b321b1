/*
 * Keeps one SDL output device for the process and mixes the attached channels into it. Open hands
 * out the existing device or builds one; SDL then calls Callback, which turns a byte count into
 * frames and runs MixLocked. Mix reaches the same code from an ordinary thread, taking the lock
 * that SDL already holds around the callback. Both paths walk the same channel list, so Attach and
 * Detach need that lock held.
 */
#include "platform/AudioDevice.h"

#include "base/Log.h"
#include "platform/AudioChannel.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Holds no reference of its own; the destructor clears it, so a later Open builds a new device.
AudioDevice* openDevice = nullptr;
bool outputHeld = false;

} // namespace

AudioDevice* AudioDevice::Open()
{
    if (openDevice) {
        openDevice->AddRef();
        return openDevice;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PH_LOG(2, "audio: no driver: " << SDL_GetError());
        return nullptr;
    }
    AudioDevice* device = new AudioDevice();
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = device;
    SDL_AudioSpec have;
    // Just the rate may differ from the request; SDL converts the rest, so the mixer can count on
    // floats. The device opens paused, so no callback divides by channelCount before it is set
    // below.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id == 0) {
        PH_LOG(2, "audio: no device: " << SDL_GetError());
        delete device;
        return nullptr;
    }
    device->sampleRate = have.freq;
    device->channelCount = have.channels;
    openDevice = device;
    if (!outputHeld)
        SDL_PauseAudioDevice(device->id, 0);
    return device;
}

void AudioDevice::HoldOutput(bool hold)
{
    outputHeld = hold;
}

AudioDevice::AudioDevice()
{
    channels.reserve(64);
}

AudioDevice::~AudioDevice()
{
    // Closing waits for a running callback; the subsystem has one user per device.
    if (id != 0)
        SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (openDevice == this)
        openDevice = nullptr;
}

void AudioDevice::Callback(void* userdata, uint8_t* stream, int bytes)
{
    // SDL holds the device lock around this call.
    AudioDevice* device = static_cast<AudioDevice*>(userdata);
    // With stereo output, 8192 bytes are 1024 frames of two 4-byte floats.
    int frames = bytes / (device->channelCount * static_cast<int>(sizeof(float)));
    device->MixLocked(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::Mix(float* buffer, int frames)
{
    Lock();
    MixLocked(buffer, frames);
    Unlock();
}

void AudioDevice::MixLocked(float* buffer, int frames)
{
    std::fill(buffer, buffer + static_cast<size_t>(frames) * channelCount, 0.0f);
    for (int start = 0; start < frames; start += AudioChannel::maxMixFrames) {
        int count = std::min(AudioChannel::maxMixFrames, frames - start);
        float* part = buffer + static_cast<size_t>(start) * channelCount;
        for (AudioChannel* channel : channels)
            channel->MixInto(part, count);
    }
    // Clamped after the last channel, since a sum may leave the range even when its parts do not.
    for (int i = 0; i < frames * channelCount; ++i)
        buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
}

void AudioDevice::Lock()
{
    SDL_LockAudioDevice(id);
}

void AudioDevice::Unlock()
{
    SDL_UnlockAudioDevice(id);
}

void AudioDevice::Attach(AudioChannel* channel)
{
    channels.push_back(channel);
}

void AudioDevice::Detach(AudioChannel* channel)
{
    channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
}

} // namespace platform
