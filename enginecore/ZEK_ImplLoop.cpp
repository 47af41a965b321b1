#include "enginecore/FrameEnvironment.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/input/MessageQueue.h"
#include "platform/input/Mouse.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

using namespace platform;

bool ZEK_Impl::System_Start()
{
    if (!window) {
        SetError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!frameCallback) {
        SetError("System_Start: No frame function defined");
        return false;
    }
    FrameEnvironment& env = Environment();
    // Counts nested loops, so that an inner one ending does not mark the core inactive for the
    // outer one.
    ++loopDepth;
    active = true;
    for (;;) {
        // A quit seen by any loop, nested or not, ends them all.
        if (quitRequested)
            break;
        // With a parent window, this loop reads no messages and returns after a single frame, so
        // the host has to call it repeatedly.
        if (!parentWindow) {
            Message message;
            if (env.PeekMessage(message)) {
                if (message.message == WM_QUIT) {
                    quitRequested = true;
                    break;
                }
                env.DispatchMessage(message);
                // Goes back for the next message, so the queue is emptied before a frame runs.
                continue;
            }
        }
        UpdateMouseOver();
        if (!active && !runUnfocused) {
            env.Sleep(1);
            continue;
        }

        // The clock must tick past the frame start; sleeping, not spinning, till it does.
        uint32_t now = env.Now();
        while (now == frameStart) {
            env.WaitForTick();
            now = env.Now();
        }
        // Unsigned subtraction stays right when the millisecond counter wraps around.
        rawFrameTime = now - frameStart;

        if (rawFrameTime >= fixedDelay + extraDelay) {
            frameDelta = static_cast<float>(rawFrameTime) / 1000.0f;
            // A long pause must not become one huge step. After 500 ms the step is 0.016 s with
            // fixedDelay 16, or 0.01 s with no fixed delay.
            if (static_cast<double>(frameDelta) > static_cast<double>(0.2f))
                frameDelta = fixedDelay ? static_cast<float>(fixedDelay) / 1000.0f : 0.01f;
            elapsed += frameDelta;

            // Taken before the callbacks run, so their working time counts towards the next frame.
            now = env.Now();
            frameStart = now;
            if (now - frameRateStart > 1000) {
                framesPerSecond = framesCounted;
                framesCounted = 0;
                frameRateStart = now;
                PollPowerStatus();
            } else {
                ++framesCounted;
            }

            // A true result ends the loop without rendering this frame.
            if (frameCallback())
                break;
            if (renderCallback)
                renderCallback();
            if (adaptiveDelay) {
                // Allocated on first use, because the running average has to survive from frame to
                // frame.
                if (!delaySmoothing)
                    delaySmoothing = new float(0.0f);
                extraDelay = SmoothFrameDelay(env.Now() - frameStart, delaySmoothing, fixedDelay);
            }
            if (parentWindow)
                break;
            // Reached after a completed frame; passes that just wait keep their input for the next
            // one.
            ClearInputQueue();
        } else if (fixedDelay && rawFrameTime + 3 < fixedDelay) {
            // With fixedDelay 16 this sleeps up to 12 ms and then stops, since a sleep can overrun
            // and make the frame late.
            env.Sleep(1);
        }

        // A toggleTime above 0 is a pending deadline on the elapsed clock; -1 means none.
        if (toggleTime > 0.0f && Clock_Elapsed() >= toggleTime) {
            ToggleWindowed();
            toggleTime = -1.0f;
        }
    }
    ClearInputQueue();
    if (--loopDepth == 0)
        active = false;
    return true;
}

void ZEK_Impl::ResetClock()
{
    elapsed = 0.0f;
    frameDelta = 0.0f;
    // Both stamps take the same instant, so the first frame and the frame-rate period are measured
    // from here.
    frameStart = frameRateStart = Environment().Now();
    rawFrameTime = 0;
    framesCounted = 0;
    framesPerSecond = 0;
    loopDepth = 0;
}

float ZEK_Impl::Clock_Elapsed()
{
    return elapsed;
}

float ZEK_Impl::Clock_FrameDelta()
{
    return frameDelta;
}

int32_t ZEK_Impl::Clock_FrameRate()
{
    return framesPerSecond;
}

uint32_t ZEK_Impl::SmoothFrameDelay(uint32_t workMilliseconds, float* smoothed, uint32_t fixedDelay)
{
    if (!smoothed)
        return 0;
    float d = static_cast<float>(workMilliseconds);
    float s = *smoothed;
    float k = 0.05f;
    // Slower frames are followed quickly and slightly faster ones hardly at all. From s = 20, d =
    // 30 gives k = 0.4 and s = 24; d = 16 gives 0.001 and 19.996; d = 10 keeps 0.05 and gives
    // 19.5.
    if (static_cast<double>(s) * 1.1 < d && s > 15.0f)
        k = 0.4f;
    else if (s > d && static_cast<double>(s) * 0.75 < d)
        k = 0.001f;
    s = static_cast<float>(s + k * (d - s));
    *smoothed = s;

    uint32_t g = 0;
    if (s != 0.0f) {
        g = static_cast<uint32_t>(s);
        // 1000 mod g is below g, so the divisor stays above 0 for g >= 1.
        if (g != 0)
            g = static_cast<uint32_t>(static_cast<double>(g) / (1.0 - static_cast<double>(1000 % g) / 1000.0));
    }
    // For g = 300, 1000 % 300 is 100, so g becomes 300 / 0.9 = 333. With fixedDelay 16 that leaves
    // 317, which is cut to 100.
    uint32_t extra = g > fixedDelay ? g - fixedDelay : 0;
    // A run of slow frames must not stall the loop.
    return extra > 100 ? 100 : extra;
}

void ZEK_Impl::OnFocusChange(bool value)
{
    // Set before the callbacks run, so they already see the new state.
    active = value;
    if (!value && captured) {
        // Focus loss ends a drag: no button-up will come.
        captured = false;
        ReleaseMouse();
    }
    if (value) {
        if (focusGainedCallback)
            focusGainedCallback();
    } else if (focusLostCallback) {
        focusLostCallback();
    }
}

// Returns true just when the mode really changed. The before callback can veto it by returning
// false.
bool ZEK_Impl::ToggleWindowed()
{
    toggleTime = -1.0f;
    togglePending = false;
    if (beforeToggleCallback && !beforeToggleCallback())
        return false;
    bool before = windowed;
    System_SetFlag(Flag_Windowed, !windowed);
    // The setter may leave the mode as it was, so the flag is compared instead of assuming
    // success.
    if (windowed == before)
        return false;
    if (afterToggleCallback)
        afterToggleCallback();
    return true;
}

namespace {

// Button code of a mouse button message: 1 left, 2 right, 4 middle.
int32_t ButtonOf(uint32_t message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 2;
    default:
        return 4;
    }
}

} // namespace

void ZEK_Impl::OnActivateMessage(uintptr_t wParam)
{
    // The low word tells whether the window is being activated, and a nonzero high word means it
    // is minimised, which counts as inactive.
    bool nowActive = LowWord(wParam) != 0 && HighWord(wParam) == 0;
    // Repeated activation messages with the same state do not call the focus callbacks again.
    if (d3d && nowActive != active)
        OnFocusChange(nowActive);
    if (!togglePending) {
        toggleTime = -1.0f;
    } else if (windowed && nowActive) {
        // Waits one second on the frame clock; System_Start does the toggle when it expires.
        // Losing activation before then cancels it and minimises the window.
        toggleTime = Clock_Elapsed() + 1.0f;
    } else if (windowed) {
        if (toggleTime > 0.0f && window)
            window->Minimize();
        toggleTime = -1.0f;
    } else {
        toggleTime = -1.0f;
    }
}

intptr_t ZEK_Impl::HandleWindowMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // No reference is taken: the last release destroys the window from here.
    ZEK_Impl* core = ZEK_Impl::Instance();
    if (!core)
        return DefaultWindowProcedure(window, message, wParam, lParam);
    WindowMessageRules rules;
    rules.exitAllowed = core->exitCallback;
    rules.askExitOnAltF4 = true;
    return core->TranslateWindowMessage(window, message, wParam, lParam, rules);
}

intptr_t ZEK_Impl::TranslateWindowMessage(
    Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam, const WindowMessageRules& rules)
{
    const int32_t scanCode = static_cast<int32_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFF);
    const int32_t repeat = (lParam & (1 << 30)) ? INPUT_REPEAT : 0;
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        MessageQueue::Current().PostQuit(0);
        return 0;
    case WM_SIZE:
        if (d3d && wParam == SIZE_RESTORED)
            OnWindowResize(static_cast<int32_t>(LowWord(static_cast<uintptr_t>(lParam))),
                static_cast<int32_t>(HighWord(static_cast<uintptr_t>(lParam))));
        return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_ACTIVATE:
        OnActivateMessage(wParam);
        return 0;
    case WM_PAINT:
        if (d3d && device) {
            if (renderCallback && windowed)
                renderCallback();
            else
                PaintWindowBlack(window);
        }
        return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_SETCURSOR:
        if (active && LowWord(static_cast<uintptr_t>(lParam)) == HTCLIENT && hideCursor)
            SetCursor(nullptr);
        else
            SetCursor(cursor);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_LWIN && wParam != VK_RWIN)
            QueueInputEvent(static_cast<int32_t>(wParam), INPUT_KEYDOWN, scanCode, repeat);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            if (rules.askExitOnAltF4 && rules.exitAllowed && !rules.exitAllowed())
                return 0;
            return DefaultWindowProcedure(window, message, wParam, lParam);
        }
        if (wParam == VK_RETURN)
            return ToggleWindowed() ? 1 : 0;
        if (wParam != VK_TAB || rules.queueAltTab)
            QueueInputEvent(static_cast<int32_t>(wParam), INPUT_KEYDOWN, scanCode, repeat);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        QueueInputEvent(static_cast<int32_t>(wParam), INPUT_KEYUP, scanCode, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            if (rules.exitAllowed && !rules.exitAllowed())
                return 0;
            active = false;
        }
        return DefaultWindowProcedure(window, message, wParam, lParam);
    case WM_MOUSEMOVE: {
        const int32_t x = LParamX(lParam), y = LParamY(lParam);
        if (rules.lastMoveX && rules.lastMoveY) {
            if (x == *rules.lastMoveX && y == *rules.lastMoveY)
                return 0;
            *rules.lastMoveX = x;
            *rules.lastMoveY = y;
        }
        QueueInputEvent(0, INPUT_MOUSEMOVE, 0, 0, x, y);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (window)
            window->Focus();
        QueueInputEvent(ButtonOf(message), INPUT_MBUTTONDOWN, 0, 0, LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        QueueInputEvent(ButtonOf(message), INPUT_MBUTTONUP, 0, 0, LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // A double click is a button down with the repeat bit.
        QueueInputEvent(ButtonOf(message), INPUT_MBUTTONDOWN, 0, INPUT_REPEAT, LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        QueueInputEvent(
            static_cast<int16_t>(HighWord(wParam)) / 120, INPUT_MOUSEWHEEL, 0, 0, LParamX(lParam), LParamY(lParam));
        return 0;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
