#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/audio/AudioTrack.h"
#include "framework/media/VideoClip.h"
#include "framework/tree/SpriteElement.h"
#include "render/Texture.h"

namespace wf {

// A sprite element that plays a Theora movie into a video texture, with an
// optional soundtrack (a music track) that serves as its clock. Hit on its
// bounding box.
class MovieElement : public SpriteElement {
public:
    MovieElement();
    // Stops a playing movie.
    ~MovieElement() override;

    // Playback
    // Opens the movie through the file system and starts it; ignored while a
    // movie plays (the names are still stored). Failures log and leave the
    // element idle.
    void PlayMovie(const ph::string& movieFile, const ph::string& audioFile);
    // Drops the picture and the clip and stops the soundtrack.
    void StopMovie();
    bool IsPlaying() const { return playing; }
    // Stored only: playback does not loop.
    void SetRepeat(bool value) { repeat = value; }
    bool GetRepeat() const { return repeat; }
    // The soundtrack's volume factor (0 at construction).
    void setVolume(float value) { volume = value; }
    float GetVolume() const { return volume; }

    const ph::string& GetMovieFile() const { return movieFile; }
    const ph::string& GetAudioFile() const { return audioFile; }
    float GetMovieTime() const { return movieTime; }
    // Not retained; null when none.
    AudioTrack* GetSoundtrack() const { return soundtrack.Get(); }
    pr::VideoTexture* GetVideoTexture() const { return videoTexture.Get(); }
    VideoClip* GetClip() const { return clip.Get(); }

    // Frame passes
    // Advances the movie (not the children) and uploads the frame due.
    bool Update(float dt) override;
    // Draws the current picture; nothing without one.
    void Render() override;
    // Pause keeps the soundtrack's position; Go resumes it there.
    void Stop() override;
    void Go() override;

private:
    // The picture for the clip's size; false when no texture can be made.
    bool MakePicture();
    void StartSoundtrack();

    ph::Pointer<pr::VideoTexture> videoTexture;
    ph::Pointer<AudioTrack> soundtrack;
    bool playing = false;
    bool repeat = false;
    ph::string movieFile;
    ph::string audioFile;
    // Seconds since the start, pulled forward to the soundtrack.
    float movieTime = 0.0f;
    ph::Pointer<VideoClip> clip;
    float volume = 0.0f;
};

} // namespace wf
