#pragma once

#include "base/Vector.h"
#include "framework/animation/AnimationTrace.h"
#include "framework/tree/Object.h"

#include <cstdint>

namespace wf {

// Animates its parent element: seven key tracks, one per property, whose
// values go into the parent's setters while it runs. Stopped (paused) and
// invisible until Play; the parent's update drives it.
class Animator : public Object {
public:
    // Mode bits; any combination may be set.
    enum : int {
        ModeReverse = 1,
        ModeLoop = 4,
        // Wins over loop.
        ModePingPong = 8,
    };

    Animator();
    ~Animator() override;

    // Keys
    // Adds a key to track id (1 to 7; others are ignored); the duration
    // grows to the key time. Keys are sorted by the next Play.
    void SetKey(int id, float time, float value);
    void Reserve(int id, unsigned count);
    // The most keys a script may reserve or make in one call.
    static constexpr unsigned MaxScriptKeys = 1000000;
    // Empties every track; duration, mode, window and bindings stay.
    void EraseAllKeys();
    // Moves every key and the end of the time line by dt.
    void Shift(float dt);

    // Time line
    void SetFPS(float fps);
    void SetMode(int value) { mode = value; }
    int GetMode() const { return mode; }
    void SetAnimationTime(float seconds) { duration = seconds; }
    float GetAnimationTime() const { return duration; }
    float GetTime() const { return time; }
    // The parent is visible only while start <= time <= end; the duration
    // grows to end.
    void SetLifeTime(float start, float end);
    // The window set by SetLifeTime; both 0 without one.
    bool HasLifeTime() const { return (flags & LifeTimeFlag) != 0; }
    float GetLifeTimeStart() const { return windowStart; }
    float GetLifeTimeEnd() const { return windowEnd; }

    // Running
    // Sorts, shows the start (or, reversed, the end) values and runs; does
    // nothing without a parent.
    void Play();
    // Play, then waits delay seconds before the time line moves.
    void PlayAt(float delay);
    // Applies the start values, time 0, stopped.
    void SetToStart();
    // Applies the values at the duration, time = duration, stopped.
    void SetToFinish();
    // Jumps to time t (wrapped for loop, else for ping-pong, else clamped)
    // and applies the values there; the paused flag stays.
    void SetCurrentTime(float t);

    // Object tree
    bool Update(float dt) override;
    // Binds the tracks to the new parent's setters when it is an element,
    // else unbinds them.
    void OnAttached() override;

    const AnimationTrace& GetTrace(int id) const { return traces[id - 1]; }

private:
    enum : uint32_t {
        DelayPendingFlag = 1u << 0,
        LifeTimeFlag = 1u << 1,
    };
    static constexpr int traceCount = 7;

    static bool IsTraceID(int id) { return id >= 1 && id <= traceCount; }
    void Advance(float dt);
    // Applies every non-empty track at t, in id order, while attached.
    void ApplyAll(float t);
    void ApplyLifeTimeWindow();

    uint32_t flags = 0;
    float duration = 0;
    float time = 0;
    float accumulatedTime = 0;
    // 0 steps on every update.
    float frameInterval = 0;
    float delay = 0;
    float windowStart = 0;
    float windowEnd = 0;
    int mode = 0;
    AnimationTrace traces[traceCount];
};

// Adds count + 1 keys to the x and y tracks along the cubic Bezier curve
// from start to end (controls c1 near start, c2 near end); key time is
// t * timeScale + timeOffset for t from 0 to 1.
void MakePositionKeysBySpline(Animator* animator, const ph::Vec2& start, const ph::Vec2& c1, const ph::Vec2& end,
    const ph::Vec2& c2, unsigned count, float timeScale, float timeOffset);

} // namespace wf
