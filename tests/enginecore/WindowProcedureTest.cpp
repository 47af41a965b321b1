/*
 * Sends window messages to the engine's window procedure without a real window and checks the
 * events, callbacks and state that result. Send goes through the static entry point, which works
 * on the instance SetUp acquired, so a null window is enough. The callbacks are plain functions
 * steered by file-wide switches, with which a test can refuse a toggle or an exit. The last test
 * calls TranslateWindowMessage directly, with rule sets that differ in Alt+Tab, Alt+F4 and
 * repeated mouse moves.
 */
#include <gtest/gtest.h>

#include "enginecore/ZEK_Impl.h"
#include "platform/input/Messages.h"
#include "platform/input/VirtualKeys.h"

using namespace platform;

namespace {

bool allowToggle = true;
bool allowExit = true;
int afterToggles = 0;
// SetUp leaves this count alone; the rules test, which reads it, sets it to zero for each case.
int exitAsks = 0;

bool BeforeToggle()
{
    return allowToggle;
}

bool AfterToggle()
{
    ++afterToggles;
    return true;
}

bool Exit()
{
    ++exitAsks;
    return allowExit;
}

class CoreWindowProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both switches keep their value between tests, so a refusal from one test would otherwise
        // reach the next.
        allowToggle = allowExit = true;
        afterToggles = 0;
        core = ZEK_Impl::AcquireInstance();
        core->System_SetCallback(Callback_BeforeToggle, &BeforeToggle);
        core->System_SetCallback(Callback_AfterToggle, &AfterToggle);
        core->System_SetCallback(Callback_Exit, &Exit);
    }
    void TearDown() override { core->System_Release(); }

    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0)
    {
        return ZEK_Impl::HandleWindowMessage(nullptr, message, wParam, lParam);
    }

    // Counts by popping, so the queue is empty afterwards and a second call gives 0.
    int QueuedEvents()
    {
        int count = 0;
        RawInputEvent event;
        while (core->Input_PopEvent(&event))
            ++count;
        return count;
    }

    ZEK_Impl* core = nullptr;
};

} // namespace

TEST_F(CoreWindowProcedure, AltEnterTogglesUnlessRefused)
{
    // The result is 1 when the toggle took place and 0 when BeforeToggle refused it; the refusal
    // also skips AfterToggle.
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_RETURN), 1);
    EXPECT_TRUE(core->windowed);
    EXPECT_EQ(afterToggles, 1);
    allowToggle = false;
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_RETURN), 0);
    EXPECT_TRUE(core->windowed);
    EXPECT_EQ(afterToggles, 1);
    // Alt+Enter is used up by the window procedure in both cases and does not reach the game as a
    // key.
    EXPECT_EQ(QueuedEvents(), 0);
}

TEST_F(CoreWindowProcedure, ToggleThatChangesNothingReportsFalse)
{
    // With a parent window the mode cannot change. The attempt still disarms the timer and clears
    // the pending mark, so it is not tried again and again.
    core->parentWindow = reinterpret_cast<Window*>(0x10);
    core->toggleTime = 3.0f;
    core->togglePending = true;
    EXPECT_FALSE(core->ToggleWindowed());
    EXPECT_EQ(afterToggles, 0);
    EXPECT_FLOAT_EQ(core->toggleTime, -1.0f);
    EXPECT_FALSE(core->togglePending);
    // The address is made up, so it must be gone before TearDown releases the core.
    core->parentWindow = nullptr;
}

TEST_F(CoreWindowProcedure, WindowsKeysAreDroppedOnlyFromPlainKeyDowns)
{
    Send(WM_KEYDOWN, VK_LWIN);
    Send(WM_KEYDOWN, VK_RWIN);
    EXPECT_EQ(QueuedEvents(), 0);
    // The same key together with Alt arrives as a system key message and is queued.
    Send(WM_SYSKEYDOWN, VK_LWIN);
    // Bit 30 of lParam says that the key was already down, which makes this a repeat.
    Send(WM_KEYDOWN, 'A', 1 << 30);
    RawInputEvent event;
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.key, VK_LWIN);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.flags & INPUT_REPEAT, INPUT_REPEAT);
    Send(WM_SYSKEYUP, VK_MENU);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_KEYUP);
}

TEST_F(CoreWindowProcedure, CloseAsksTheExitCallback)
{
    core->active = true;
    allowExit = false;
    // A refused close is still answered with 0, which marks the message as handled, and the engine
    // stays active.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE), 0);
    EXPECT_TRUE(core->active);
    // Alt+F4 goes through the same exit question, so the refusal holds here too.
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F4), 0);
    EXPECT_TRUE(core->active);
    allowExit = true;
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(core->active);
}

TEST_F(CoreWindowProcedure, MouseMessagesQueueEvents)
{
    Send(WM_MOUSEMOVE, 0, MakeLParam(100, 200));
    Send(WM_LBUTTONDBLCLK, 0, MakeLParam(1, 2));
    Send(WM_RBUTTONUP, 0, MakeLParam(1, 2));
    // The high word carries the wheel distance in units of 120 per notch: -240 becomes -2 notches.
    // The cast to unsigned comes before the shift so that no negative number is shifted.
    Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint32_t>(-240) << 16), MakeLParam(5, 6));
    RawInputEvent event;
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_MOUSEMOVE);
    EXPECT_FLOAT_EQ(event.x, 100);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_MBUTTONDOWN);
    EXPECT_EQ(event.key, 1);
    // A double click arrives as a button press with the repeat flag, not as an event type of its
    // own.
    EXPECT_EQ(event.flags & INPUT_REPEAT, INPUT_REPEAT);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_MBUTTONUP);
    EXPECT_EQ(event.key, 2);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(event.wheel, -2);
    // The notches travel in the wheel field alone; the key stays 0.
    EXPECT_EQ(event.key, 0);
}

TEST_F(CoreWindowProcedure, ActivationArmsAndCancelsTheToggleTimer)
{
    core->d3d = reinterpret_cast<ZEK_GfxSystem*>(0x10);
    core->windowed = true;
    core->togglePending = true;
    core->elapsed = 2.0f;
    Send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_TRUE(core->active);
    // The timer is armed for one second after the current elapsed time: 2 + 1 = 3.
    EXPECT_FLOAT_EQ(core->toggleTime, 3.0f);
    core->togglePending = false;
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(core->active);
    EXPECT_FLOAT_EQ(core->toggleTime, -1.0f);
    // Minimised counts as inactive.
    Send(WM_ACTIVATE, WA_ACTIVE | (1u << 16));
    EXPECT_FALSE(core->active);
    core->d3d = nullptr;
}

TEST_F(CoreWindowProcedure, RulesSetWhereWindowProceduresDiffer)
{
    int32_t lastX = 0, lastY = 0;
    WindowMessageRules shell;
    shell.exitAllowed = &Exit;
    shell.queueAltTab = false;
    // With these two set, the last position is remembered in the caller's variables, and a move to
    // the same place is dropped.
    shell.lastMoveX = &lastX;
    shell.lastMoveY = &lastY;
    WindowMessageRules own;
    own.exitAllowed = &Exit;
    own.askExitOnAltF4 = true;
    struct Case {
        const char* name;
        // A reference, so both rule sets must live as long as the table.
        const WindowMessageRules& rules;
        bool exitAllowed;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        int queued;
        int asks;
        bool activeAfter;
    } cases[] = {
        { "Alt+Tab queued", own, true, WM_SYSKEYDOWN, VK_TAB, 0, 1, 0, true },
        { "Alt+Tab dropped", shell, true, WM_SYSKEYDOWN, VK_TAB, 0, 0, 0, true },
        { "Alt+F4 asks first", own, false, WM_SYSKEYDOWN, VK_F4, 0, 0, 1, true },
        { "Alt+F4 leaves it to the close command", shell, false, WM_SYSKEYDOWN, VK_F4, 0, 0, 0, true },
        { "refused close", shell, false, WM_SYSCOMMAND, SC_CLOSE, 0, 0, 1, true },
        { "allowed close", shell, true, WM_SYSCOMMAND, SC_CLOSE, 0, 0, 1, false },
        { "move to the start place dropped", shell, true, WM_MOUSEMOVE, 0, MakeLParam(0, 0), 0, 0, true },
        { "move queued", shell, true, WM_MOUSEMOVE, 0, MakeLParam(3, 4), 1, 0, true },
        { "move to the same place dropped", shell, true, WM_MOUSEMOVE, 0, MakeLParam(3, 4), 0, 0, true },
        { "every move queued", own, true, WM_MOUSEMOVE, 0, MakeLParam(3, 4), 1, 0, true },
    };
    for (const Case& c : cases) {
        // An allowed close switches this off, so it is set again for each case.
        core->active = true;
        allowExit = c.exitAllowed;
        exitAsks = 0;
        EXPECT_EQ(core->TranslateWindowMessage(nullptr, c.message, c.wParam, c.lParam, c.rules), 0) << c.name;
        EXPECT_EQ(QueuedEvents(), c.queued) << c.name;
        EXPECT_EQ(exitAsks, c.asks) << c.name;
        EXPECT_EQ(core->active, c.activeAfter) << c.name;
    }
    // The remembered place is that of the last move queued under the shell rules.
    EXPECT_EQ(lastX, 3);
    EXPECT_EQ(lastY, 4);
}
