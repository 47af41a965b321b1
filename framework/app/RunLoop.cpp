#include "framework/app/RunLoop.h"

#include "base/Pointer.h"
#include "enginecore/CoreReference.h"
#include "enginecore/ZEK.h"

#include <algorithm>

namespace wf {

namespace {

// Not owned: each running loop keeps itself alive while it is here.
std::deque<RunLoop*>& LoopStack()
{
    static std::deque<RunLoop*> stack;
    return stack;
}

} // namespace

void RunLoopDelegate::HandleEvent(RunLoop*, InputEvent*)
{
}

void RunLoopDelegate::WillRun(RunLoop*)
{
}

void RunLoopDelegate::DidStop(RunLoop*)
{
}

void RunLoopDelegate::Tick(RunLoop*, float)
{
}

RunLoop::RunLoop() = default;

RunLoop::~RunLoop()
{
    LeaveLoopStack();
}

RunLoop* RunLoop::Current()
{
    std::deque<RunLoop*>& stack = LoopStack();
    return stack.empty() ? nullptr : stack.back();
}

bool RunLoop::LeaveLoopStack()
{
    std::deque<RunLoop*>& stack = LoopStack();
    auto found = std::find(stack.rbegin(), stack.rend(), this);
    if (found == stack.rend())
        return false;
    stack.erase(std::next(found).base());
    return true;
}

void RunLoop::Run()
{
    if (delegate)
        delegate->WillRun(this);
    // Survives its own stop even when its owner lets go meanwhile.
    ph::Pointer<RunLoop> self(this);
    LoopStack().push_back(this);
    flags |= RunningFlag;
    {
        CoreReference core;
        core->System_SetCallback(Callback_Frame, &RunLoop::FrameCallback);
        core->System_Start();
    }
    // The frame loop ended without our stop (the window closed): no stale
    // entry may stay on the stack.
    if (LeaveLoopStack())
        flags &= ~(RunningFlag | StopRequestedFlag);
}

void RunLoop::RequestStop()
{
    flags |= StopRequestedFlag;
}

bool RunLoop::FrameCallback()
{
    RunLoop* top = Current();
    if (!top)
        return true;
    return top->Step();
}

bool RunLoop::Step()
{
    if (IsStopRequested()) {
        LeaveLoopStack();
        flags &= ~(RunningFlag | StopRequestedFlag);
        if (delegate)
            delegate->DidStop(this);
        return true;
    }
    CoreReference core;
    if (delegate)
        delegate->Tick(this, core->Clock_FrameDelta());

    RawInputEvent raw;
    while (core->Input_PopEvent(&raw)) {
        // The delegate may be cleared by a handler; read it per event.
        if (!delegate)
            continue;
        InputEvent event = InputEvent::FromEngineEvent(raw, renderScale);
        delegate->HandleEvent(this, &event);
    }
    while (!postedEvents.empty()) {
        InputEvent event = postedEvents.front();
        if (delegate)
            delegate->HandleEvent(this, &event);
        if (!postedEvents.empty())
            postedEvents.pop_front();
    }
    return false;
}

} // namespace wf
