#pragma once

#include "base/RefCounter.h"
#include "base/Vector.h"
#include "framework/tree/InputEvent.h"

#include <cstdint>
#include <deque>

namespace wf {

class RunLoop;

// What a run loop drives each frame; every default does nothing. The
// delegate owns its loop and clears the link before it dies.
class RunLoopDelegate {
public:
    // One converted event; it lives on the stack for this call only.
    virtual void HandleEvent(RunLoop* loop, InputEvent* event);
    // Before the engine's frame loop starts.
    virtual void WillRun(RunLoop* loop);
    // After a stop request ended the loop and it left the loop stack.
    virtual void DidStop(RunLoop* loop);
    // Once per frame, before the frame's events.
    virtual void Tick(RunLoop* loop, float dt);

protected:
    ~RunLoopDelegate() = default;
};

// The framework's frame driver on the engine core's blocking frame loop.
// Running loops form a process-wide stack; each frame steps the top one.
class RunLoop : public ph::RefCounter {
public:
    RunLoop();
    // Leaves the loop stack if it is still on it.
    ~RunLoop() override;

    // Running
    // Blocks until a stop request ends the loop or the engine's frame loop
    // ends for another reason (window closed); either way the loop is off
    // the loop stack and idle again when it returns.
    void Run();
    // Ends the loop at the start of the next frame; the rest of this frame
    // (its remaining events, its drawing) still runs.
    void RequestStop();
    // One frame: tick, then every queued engine event; true when the loop
    // stopped and the engine's frame loop must end.
    bool Step();
    // The engine core's frame callback: steps the top loop; true (end the
    // frame loop) when no loop is running.
    static bool FrameCallback();

    // State
    bool IsRunning() const { return (flags & RunningFlag) != 0; }
    bool IsStopRequested() const { return (flags & StopRequestedFlag) != 0; }
    // The top of the loop stack, null when no loop runs.
    static RunLoop* Current();

    // Not owned; null drops every event.
    void SetDelegate(RunLoopDelegate* newDelegate) { delegate = newDelegate; }
    RunLoopDelegate* GetDelegate() const { return delegate; }

    // The render scale events are divided by (client pixels per layout
    // pixel); the application sets its render context's scale here.
    void SetRenderScale(const ph::Vec2& scale) { renderScale = scale; }
    const ph::Vec2& GetRenderScale() const { return renderScale; }

private:
    enum : uint32_t {
        RunningFlag = 1u << 0,
        StopRequestedFlag = 1u << 1,
    };

    // Takes the loop off the stack wherever it is; false when absent.
    bool LeaveLoopStack();

    uint32_t flags = 0;
    // Delivered after the engine's events of each frame.
    std::deque<InputEvent> postedEvents;
    RunLoopDelegate* delegate = nullptr;
    ph::Vec2 renderScale { 1, 1 };
};

} // namespace wf
