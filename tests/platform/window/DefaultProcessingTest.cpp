/*
 * Runs real windows and the current message queue to check default message handling, quitting,
 * dispatch and key state. The queue and the key table are shared between tests, so a test that
 * depends on them empties them first.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/KeyStateTable.h"
#include "platform/input/MessageQueue.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

std::vector<uint32_t> seen;

// Notes the message before passing it on. The default procedure sends follow-up messages from
// inside that call, so noting it afterwards would list the chain backwards.
intptr_t Recording(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    seen.push_back(message);
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace

TEST(DefaultProcessing, AltF4ClosesAndDestroysTheWindowAndQuits)
{
    Window* window = Window::Create("t", 64, 48, &Recording);
    ASSERT_NE(window, nullptr);
    // Drops whatever the window received while it was being created.
    seen.clear();
    window->Send(WM_SYSKEYDOWN, VK_F4, 0);
    EXPECT_EQ(seen, (std::vector<uint32_t> { WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY }));
    EXPECT_TRUE(window->IsDestroyed());
    // Destroying the window leaves the object itself alive, so the test still has to delete it.
    delete window;
}

TEST(DefaultProcessing, QuitIsStickyAcrossPeeks)
{
    MessageQueue& queue = MessageQueue::Current();
    queue.Reset();
    Message posted;
    posted.message = WM_PAINT;
    queue.Post(posted);
    queue.PostQuit(3);
    Message message;
    ASSERT_TRUE(queue.Peek(message));
    EXPECT_EQ(message.message, WM_PAINT);
    // The posted message comes out ahead of the quit, which then comes back on each Peek with the
    // same exit code until Reset.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.Peek(message));
        EXPECT_EQ(message.message, WM_QUIT);
        EXPECT_EQ(message.wParam, 3u);
    }
    queue.Reset();
    EXPECT_FALSE(queue.Peek(message));
}

TEST(DefaultProcessing, DispatchShowsTheTypedCharacterOnlyDuringTheCall)
{
    // Static, so the lambda can write to it without a capture.
    static int32_t during = -1;
    auto procedure = [](Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t {
        during = MessageQueue::Current().GetDispatchedCharacter();
        return 0;
    };
    Window* window = Window::Create("t", 64, 48, procedure);
    ASSERT_NE(window, nullptr);
    Message message;
    message.window = window;
    message.message = WM_KEYDOWN;
    message.character = '!';
    MessageQueue::Current().Dispatch(message);
    EXPECT_EQ(during, '!');
    EXPECT_EQ(MessageQueue::Current().GetDispatchedCharacter(), 0);
    delete window;
}

TEST(DefaultProcessing, PumpKeepsTheKeyStateInStepWithEachMessage)
{
    Window* window = Window::Create("t", 64, 48, nullptr);
    ASSERT_NE(window, nullptr);
    MessageQueue& queue = MessageQueue::Current();
    queue.Reset();
    Message drained;
    // Takes out events that creating the window left in SDL's queue, which would otherwise arrive
    // before the pushed keys.
    while (queue.Peek(drained)) { }
    KeyStateTable::Current().Clear();
    auto push = [&](uint32_t type, SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event event {};
        event.type = type;
        event.key.windowID = window->GetId();
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    // All three events are queued before the first Peek. If the table were brought up to date for
    // the whole batch at once, Ctrl would already read as released when the A comes out.
    push(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    push(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    push(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    Message message;
    ASSERT_TRUE(queue.Peek(message));
    EXPECT_EQ(message.wParam, static_cast<uintptr_t>(VK_CONTROL));
    ASSERT_TRUE(queue.Peek(message));
    EXPECT_EQ(message.wParam, static_cast<uintptr_t>('A'));
    EXPECT_EQ(message.character, 1);
    // Ctrl is still held while the A is handled.
    EXPECT_TRUE(KeyStateTable::Current().IsDown(VK_CONTROL));
    ASSERT_TRUE(queue.Peek(message));
    EXPECT_EQ(message.message, static_cast<uint32_t>(WM_KEYUP));
    EXPECT_FALSE(KeyStateTable::Current().IsDown(VK_CONTROL));
    delete window;
}
