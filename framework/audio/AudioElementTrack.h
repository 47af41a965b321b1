#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/audio/AudioTrack.h"

#include <cstdint>

namespace wf {

// What a sound or voice element keeps of its named track, and the five
// operations both offer scripts. A missing track makes every call a no-op.
class AudioElementTrack {
public:
    // Shares the track the manager found (may be null) and sets its volume to 1.
    AudioElementTrack(const ph::string& soundName, AudioTrack* found);
    // Stops the shared track (with its current fade flag), then lets it go.
    ~AudioElementTrack();
    AudioElementTrack(const AudioElementTrack&) = delete;
    AudioElementTrack& operator=(const AudioElementTrack&) = delete;

    // Playback
    void Play(bool loop);
    void StopSound();
    bool IsPlaying() const;
    // The shared track's volume; 0 without a track. Setting it is not stored here.
    float GetVolume() const;
    void SetVolume(float volume);

    const ph::string& GetSoundName() const { return soundName; }
    AudioTrack* GetTrack() const { return track; }

    // State flags (nothing reads them)
    static constexpr uint32_t loopFlag = 1u << 0;
    static constexpr uint32_t stoppedFlag = 1u << 2;
    uint32_t GetFlags() const { return flags; }

private:
    uint32_t flags = stoppedFlag;
    float initialVolume = 1.0f;
    ph::string soundName;
    ph::Pointer<AudioTrack> track;
};

} // namespace wf
