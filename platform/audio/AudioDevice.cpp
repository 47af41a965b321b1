/*
 * Opens and shares one SDL output device, leaving the mixing to an AudioMixer it owns. SDL's
 * callback receives the mixer rather than the device, so the audio thread does not touch the
 * reference-counted object. Callers go through Lock and Unlock, which exclude the callback; Mix
 * takes the lock itself, while Attach and Detach expect it to be held already.
 */
#include "platform/audio/AudioDevice.h"

#include "base/Log.h"
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

namespace platform {

namespace {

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
    // The mixer must exist before the device is opened, because its address goes into the
    // callback's userdata. Its channel count is provisional until the open reports the real one.
    device->mixer.reset(new AudioMixer(want.channels));
    want.userdata = device->mixer.get();
    SDL_AudioSpec have;
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id == 0) {
        PH_LOG(2, "audio: no device: " << SDL_GetError());
        delete device;
        return nullptr;
    }
    device->sampleRate = have.freq;
    device->channelCount = have.channels;
    device->mixer->channelCount = have.channels;
    openDevice = device;
    // SDL opens devices paused, so the callback starts here at the earliest, after the mixer has
    // its final channel count. A held device stays paused and moves on through Mix alone.
    if (!outputHeld)
        SDL_PauseAudioDevice(device->id, 0);
    return device;
}

void AudioDevice::HoldOutput(bool hold)
{
    // Read once, in Open; a device that is already open keeps its state.
    outputHeld = hold;
}

AudioDevice::AudioDevice() = default;

// The mixer is a member and is freed after this body, when the callback using it can no longer
// run. A device that failed to open has id 0 but still gives back its subsystem use.
AudioDevice::~AudioDevice()
{
    // Closing waits for a running callback; the subsystem has one user per device.
    if (id != 0)
        SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (openDevice == this)
        openDevice = nullptr;
}

void AudioDevice::Callback(void* mixer, uint8_t* stream, int bytes)
{
    // SDL holds the device lock around this call.
    AudioMixer* target = static_cast<AudioMixer*>(mixer);
    int frames = bytes / (target->channelCount * static_cast<int>(sizeof(float)));
    target->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::Mix(float* buffer, int frames)
{
    Lock();
    mixer->Mix(buffer, frames);
    Unlock();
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
    mixer->Attach(channel);
}

void AudioDevice::Detach(AudioChannel* channel)
{
    mixer->Detach(channel);
}

} // namespace platform
