#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/audio/AudioTrack.h"

namespace wf {

// Music, sounds and voices by name, with a volume per category. One
// instance; every call comes from the window thread.
class AudioManager {
public:
    // The single manager, made on first use and destroyed at program exit.
    static AudioManager* GetInstance();

    // Lifetime
    // Opens the audio device; false when there is none (the game runs silently).
    virtual bool Init() = 0;
    // Lets the device go; tracks still held elsewhere keep it open until they go.
    virtual void Shutdown() = 0;
    // Runs fades and volume changes of every track (sounds, music, voices).
    virtual void Update(float dt) = 0;

    // Tracks by name
    // The track under the name (the one already there, whatever the file), or
    // null without a device or when the file cannot be opened (logged).
    // Non-owning: the manager's map holds the track.
    virtual AudioTrack* addSound(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* GetSound(const ph::string& name) = 0;
    virtual void RemoveSound(const ph::string& name) = 0;
    // Music is streamed and always loops.
    virtual AudioTrack* addMusic(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* GetMusic(const ph::string& name) = 0;
    virtual void RemoveMusic(const ph::string& name) = 0;
    virtual AudioTrack* addVoice(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* GetVoice(const ph::string& name) = 0;
    virtual void RemoveVoice(const ph::string& name) = 0;
    // Empties the three collections.
    virtual void RemoveAll() = 0;
    // Focus loss: halts every playing track, keeping its position; ResumeAll
    // plays those again. Tracks the scripts paused stay paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    // Playing by name (unknown names do nothing)
    void PlaySound(const ph::string& name, bool loop);
    void StopSound(const ph::string& name);
    // Stops the current music (fading out with fade) and starts this one (fading in).
    void PlayMusic(const ph::string& name, bool fade);
    // Leaves the current music as it is.
    void StopMusic(const ph::string& name, bool fade);
    void pauseMusic(const ph::string& name);
    void resumeMusic(const ph::string& name);
    bool IsMusicPlaying(const ph::string& name);

    // Loading: true when a track came back
    bool LoadSound(const ph::string& name, const ph::string& file);
    bool LoadMusic(const ph::string& name, const ph::string& file);
    bool LoadVoice(const ph::string& name, const ph::string& file);

    // Category volumes, clamped to 0..1; tracks pick a change up at their next update.
    float GetSoundVolume() const { return soundVolume; }
    float GetMusicVolume() const { return musicVolume; }
    float GetVoiceVolume() const { return voiceVolume; }
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetVoiceVolume(float volume);

    // The track the last PlayMusic started, or null.
    AudioTrack* GetCurrentMusic() const { return currentMusic; }

protected:
    AudioManager() = default;
    ~AudioManager() = default;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float voiceVolume = 1.0f;
    ph::Pointer<AudioTrack> currentMusic;
};

} // namespace wf
