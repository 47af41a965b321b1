#pragma once

#include "base/Pointer.h"
#include "framework/audio/AudioTrack.h"

#include <cstdint>

namespace platform {
class AudioStream;
} // namespace platform

namespace wf {

class AudioManager;

// A track playing one stream of the audio device.
class AudioTrackImpl : public AudioTrack {
public:
    // Reads the volume of the track's category from the single manager.
    using CategoryVolume = float (AudioManager::*)() const;

    // Takes its own reference to the stream; categoryVolume may be null.
    AudioTrackImpl(const ph::string& name, platform::AudioStream* stream, CategoryVolume categoryVolume);
    // Stops (with fade set this only starts a fade-out), then lets the stream go.
    ~AudioTrackImpl() override;

    // Also sets the stream's repeat.
    void SetRepeat(bool repeat) override;

    // Playback
    // Fades in with fade set, else ends any fade; continues from the paused
    // position after Pause.
    void Play() override;
    bool IsPlaying() const override;
    // Halts and remembers the position; Play continues there.
    void Pause() override;
    // Acts only while playing: fades out with fade set, else ends any fade,
    // stops and rewinds.
    void Stop() override;
    void Update(float dt, float categoryVolume) override;
    float GetPosition() const override;

    // Focus pause of the manager: halts a playing stream and marks it; the resume plays marked ones again.
    void PauseByManager();
    void ResumeByManager();

private:
    // Clamps and sends a volume to the stream unless it was the last one sent.
    void SendVolume(float value);
    // Stream repeat off, halt, rewind.
    void HaltAndRewind();
    // No fade-in or fade-out runs any more.
    void CancelFades();

    ph::Pointer<platform::AudioStream> stream;
    // Frames per second of the source.
    int32_t sampleRate = 1;
    float lastVolumeSent = 1.0f;
    // Seconds left of a fade; -1 when none runs.
    float fadeInRemaining = -1.0f;
    float fadeOutRemaining = -1.0f;
    CategoryVolume categoryVolume;
    bool pausedByManager = false;
    bool paused = false;
    // Frame where Pause halted the stream.
    int32_t pausedPosition = 0;
};

} // namespace wf
