/*
 * Implements the by-name operations on top of the virtual lookups and add calls, so it holds no
 * track maps itself. PlayMusic also keeps a counted pointer to the track it started, which the
 * next PlayMusic stops.
 */
#include "framework/audio/AudioManager.h"

#include "framework/audio/AudioManagerImpl.h"

#include <algorithm>

namespace wf {

AudioManager* AudioManager::GetInstance()
{
    // Declared as the concrete type, since the base class is abstract and its destructor is
    // protected.
    static AudioManagerImpl instance;
    return &instance;
}

void AudioManager::PlaySound(const ph::string& name, bool loop)
{
    if (AudioTrack* track = GetSound(name)) {
        track->SetRepeat(loop);
        track->Play();
    }
}

void AudioManager::StopSound(const ph::string& name)
{
    if (AudioTrack* track = GetSound(name))
        track->Stop();
}

void AudioManager::PlayMusic(const ph::string& name, bool fade)
{
    AudioTrack* track = GetMusic(name);
    // An unknown name returns before the current music is touched, so that music plays on.
    if (!track)
        return;
    if (currentMusic) {
        // A track that is not playing keeps its earlier fade flag, but is still stopped below.
        if (currentMusic->IsPlaying())
            currentMusic->SetFade(fade);
        currentMusic->Stop();
    }
    // The flag has to be set before Play for the start to use it.
    track->SetFade(fade);
    track->Play();
    currentMusic = track;
}

void AudioManager::StopMusic(const ph::string& name, bool fade)
{
    if (AudioTrack* track = GetMusic(name)) {
        track->SetFade(fade);
        track->Stop();
    }
}

void AudioManager::pauseMusic(const ph::string& name)
{
    if (AudioTrack* track = GetMusic(name))
        track->Pause();
}

void AudioManager::resumeMusic(const ph::string& name)
{
    if (AudioTrack* track = GetMusic(name))
        track->Play();
}

bool AudioManager::IsMusicPlaying(const ph::string& name)
{
    AudioTrack* track = GetMusic(name);
    return track && track->IsPlaying();
}

bool AudioManager::LoadSound(const ph::string& name, const ph::string& file)
{
    // Also true when the name was already taken, in which case the file is not opened.
    return addSound(name, file) != nullptr;
}

bool AudioManager::LoadMusic(const ph::string& name, const ph::string& file)
{
    return addMusic(name, file) != nullptr;
}

bool AudioManager::LoadVoice(const ph::string& name, const ph::string& file)
{
    return addVoice(name, file) != nullptr;
}

void AudioManager::SetSoundVolume(float volume)
{
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioManager::SetMusicVolume(float volume)
{
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioManager::SetVoiceVolume(float volume)
{
    voiceVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace wf
