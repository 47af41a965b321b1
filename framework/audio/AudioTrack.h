#pragma once

#include "base/RefCounter.h"
#include "base/String.h"

namespace wf {

// One opened audio file bound to the name it is registered under.
class AudioTrack : public ph::RefCounter {
public:
    explicit AudioTrack(const ph::string& name);

    // Settings
    const ph::string& GetName() const { return name; }
    float GetVolume() const { return volume; }
    bool GetRepeat() const { return repeat; }
    bool GetFade() const { return fade; }
    // The track's own volume, clamped to 0..1.
    virtual void SetVolume(float volume);
    virtual void SetRepeat(bool repeat);
    // When set, Play fades in and Stop fades out, over one second.
    virtual void SetFade(bool fade);

    // Playback
    virtual void Play() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Advances fades and sends volume x category volume to the output.
    virtual void Update(float dt, float categoryVolume) = 0;
    // Playback position in seconds.
    virtual float GetPosition() const = 0;

protected:
    ph::string name;
    float volume = 1.0f;
    bool repeat = false;
    bool fade = false;
};

} // namespace wf
