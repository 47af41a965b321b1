#pragma once

#include "framework/audio/AudioElementTrack.h"
#include "framework/tree/Object.h"

namespace wf {

// A script's handle on the voice registered under a name in the audio
// manager; shares the track with the manager and every element of that name.
// It never loads a file, does nothing per frame and draws nothing.
class VoiceElement : public Object {
public:
    // Looks the voice up by name (an empty or unknown name leaves it without a track).
    explicit VoiceElement(const ph::string& soundName);
    // Stops the shared track, also when another element started it.
    ~VoiceElement() override;

    // Playback
    void Play(bool loop) { sound.Play(loop); }
    void StopSound() { sound.StopSound(); }
    bool IsPlaying() const { return sound.IsPlaying(); }
    // The shared track's volume (0 without one); clamped to 0..1 when set.
    float GetVolume() const { return sound.GetVolume(); }
    void SetVolume(float volume) { sound.SetVolume(volume); }

    const ph::string& GetSoundName() const { return sound.GetSoundName(); }
    AudioTrack* GetTrack() const { return sound.GetTrack(); }

private:
    AudioElementTrack sound;
};

} // namespace wf
