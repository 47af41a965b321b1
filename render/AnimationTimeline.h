#pragma once

#include <cstdint>

namespace pr {

// The timing and end-of-play rules of a frame animation, apart from its
// sprite: which frame comes next, and when play stops or turns.
class AnimationTimeline {
public:
    // Mode bits: 1 reverse, 2 ping-pong, 4 loop.
    AnimationTimeline();

    // Steps the frame f by the time that passed; returns the frame to show,
    // in 0 .. frames - 1 once a step was taken.
    // The number of steps is computed, so any dt or rate returns at once.
    int Advance(float dt, int f);

    // Seconds per frame from a rate in frames per second; 0 freezes the
    // frame (infinite seconds per frame). Other rates that are not finite or
    // not positive (or whose inverse is not) are refused: false, and the
    // previous rate stays.
    bool SetSpeed(float framesPerSecond);
    float GetSpeed() const { return 1.0f / secondsPerFrame; }
    // Frame counts below 1 become 1.
    void SetFrames(int n) { frames = n < 1 ? 1 : n; }
    // Sets the mode and the direction it starts in; returns the start frame.
    int SetMode(int m);
    // Resets the clock and starts playing; returns the start frame.
    int Play();

    // The frame index n brought into 0 .. frames - 1 (-1 is the last).
    int Wrap(int n) const;

    // The grid cell of frame n: frames run left to right, then down, in
    // columns of imageWidth / frameWidth; widths below 1 use the first cell.
    static void Cell(int n, int imageWidth, int frameWidth, int& column, int& row);

    bool playing = false;
    int8_t step = 1;
    float secondsPerFrame = 1;
    float time = 0;
    int mode = 4;
    int frames = 1;

private:
    enum class End { Go, Stop };
    // One frame change at f; Stop when the mode ends play there.
    End StepOnce(int& f);
};

} // namespace pr
