#pragma once

#include "render/AnimationTimeline.h"
#include "render/Sprite.h"

namespace pr {

// A sprite whose texture rectangle steps through a grid of equal frames
// (left to right, then down, from the rectangle's top-left corner).
class Animation : public Sprite {
public:
    // Lifetime
    // frames below 1 become 1; a rate that is 0, negative or not finite
    // gives one frame per second. Shows frame 0; stopped.
    Animation(int frames, Texture* texture, float framesPerSecond, float x, float y, float w, float h);
    // The cache's texture of that name, one frame, no frame set yet (-1).
    explicit Animation(const ph::string& textureName);

    // Play
    // Restarts from the mode's first frame.
    void Play();
    void Stop() { timeline.playing = false; }
    void Resume() { timeline.playing = true; }
    bool IsPlaying() const { return timeline.playing; }
    // Steps by the time that passed; call once per update.
    void Advance(float seconds);
    // Shows the last frame when true, the first when false.
    void Rewind(bool toEnd);

    // Settings
    int GetMode() const { return timeline.mode; }
    // Bits: 1 reverse, 2 ping-pong, 4 loop; shows the mode's first frame.
    void SetMode(int mode);
    float GetSpeed() const { return timeline.GetSpeed(); }
    // 0 freezes the frame; rates that are negative or not finite are ignored.
    void SetSpeed(float framesPerSecond) { timeline.SetSpeed(framesPerSecond); }
    int GetFrames() const { return timeline.frames; }
    void SetFrames(int n) { timeline.SetFrames(n); }
    int GetFrame() const { return frame; }
    // Shows frame n modulo the count (-1 the last); nothing without a texture.
    void SetFrame(int n);
    // Moves the grid, then re-applies the current frame (an unset one, -1,
    // selects the last).
    void SetTextureRect(float x, float y, float w, float h);

    // Seconds gathered towards the next frame change.
    float GetTime() const { return timeline.time; }

private:
    AnimationTimeline timeline;
    int frame = -1;
};

} // namespace pr
