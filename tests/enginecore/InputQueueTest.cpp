/*
 * Feeds key and mouse input straight into the engine's queue and checks both what comes out and
 * the state kept beside it. QueueInputEvent builds an event from its arguments, the keyboard table
 * and the last mouse position, and updates the pressed, released, wheel and capture state at once.
 * Input_PopEvent hands the events back in order, and ClearInputQueue ends the frame by dropping
 * events and per-frame state, while mouse position and capture stay. The keyboard table is shared
 * by the whole process, so tests must leave it cleared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enginecore/ZEK_Impl.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/Messages.h"
#include "platform/input/VirtualKeys.h"

namespace {

class InputQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys left down or toggled by an earlier test would show up in the flags of every event.
        platform::KeyStateTable::Current().Clear();
        core = ZEK_Impl::AcquireInstance();
        // An inactive window merges mouse moves, so the tests start from the active state and
        // switch it off where they need to.
        core->active = true;
    }
    void TearDown() override { core->System_Release(); }

    // Drains the queue; per-frame state such as pressed keys and the wheel sum is left to
    // ClearInputQueue.
    std::vector<RawInputEvent> PopAll()
    {
        std::vector<RawInputEvent> events;
        RawInputEvent event;
        while (core->Input_PopEvent(&event))
            events.push_back(event);
        return events;
    }

    ZEK_Impl* core = nullptr;
};

} // namespace

TEST_F(InputQueue, EventsAreBuiltFromTheirMessages)
{
    struct Case {
        const char* name;
        // The arguments of the call; x and y count only when hasPosition is set, and otherwise the
        // overload without a position is used.
        int32_t key, type, flags;
        bool hasPosition;
        int32_t x, y;
        // The fields stand in the order type, key, flags, character, wheel, x, y.
        RawInputEvent expected;
    };
    // The mouse was last moved to (10, 20).
    const Case cases[] = {
        { "key down takes the mouse position", 'A', INPUT_KEYDOWN, 0, false, 0, 0, { 1, 'A', 0, 0, 0, 10, 20 } },
        { "control character", platform::VK_BACK, INPUT_KEYDOWN, 0, false, 0, 0, { 1, 8, 0, 8, 0, 10, 20 } },
        { "repeat keeps its flag", 'A', INPUT_KEYDOWN, INPUT_REPEAT, false, 0, 0, { 1, 'A', 64, 0, 0, 10, 20 } },
        { "key up", platform::VK_RETURN, INPUT_KEYUP, 0, false, 0, 0, { 2, 13, 0, 13, 0, 10, 20 } },
        { "button down", 1, INPUT_MBUTTONDOWN, 0, true, 30, 40, { 3, 1, 0, 0, 0, 30, 40 } },
        { "double click", 2, INPUT_MBUTTONDOWN, INPUT_REPEAT, true, 30, 40, { 3, 2, 64, 0, 0, 30, 40 } },
        { "button up at the engine's mouse position", 1, INPUT_MBUTTONUP, 0, true, 500, 500,
            { 4, 1, 0, 0, 0, 10, 20 } },
        { "move clamped below", 0, INPUT_MOUSEMOVE, 0, true, -5, -1, { 5, 0, 0, 0, 0, 0, 0 } },
        { "move clamped to the last pixel", 0, INPUT_MOUSEMOVE, 0, true, 800, 9000, { 5, 0, 0, 0, 0, 799, 599 } },
        { "wheel keeps its notches apart from the key", -2, INPUT_MOUSEWHEEL, 0, true, 7, 8, { 6, 0, 0, 0, -2, 7, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because a move in the case before changes the engine's position.
        core->mouseX = 10;
        core->mouseY = 20;
        if (c.hasPosition)
            core->QueueInputEvent(c.key, c.type, 0, c.flags, c.x, c.y);
        else
            core->QueueInputEvent(c.key, c.type, 0, c.flags);
        auto events = PopAll();
        // Exactly one event per call, so a case cannot leave anything behind for the next.
        ASSERT_EQ(events.size(), 1u);
        const RawInputEvent& e = events[0];
        EXPECT_EQ(e.type, c.expected.type);
        EXPECT_EQ(e.key, c.expected.key);
        EXPECT_EQ(e.flags, c.expected.flags);
        EXPECT_EQ(e.character, c.expected.character);
        EXPECT_EQ(e.wheel, c.expected.wheel);
        EXPECT_FLOAT_EQ(e.x, c.expected.x);
        EXPECT_FLOAT_EQ(e.y, c.expected.y);
    }
}

TEST_F(InputQueue, FlagsComeFromTheKeyboardState)
{
    platform::KeyStateTable& keys = platform::KeyStateTable::Current();
    // Shift and Ctrl count while held down, the two lock keys by their toggled state, so they are
    // set through different calls.
    keys.SetDown(platform::VK_SHIFT, true);
    keys.SetDown(platform::VK_CONTROL, true);
    keys.SetToggled(platform::VK_NUMLOCK, true);
    keys.SetToggled(platform::VK_CAPITAL, true);
    core->QueueInputEvent('A', INPUT_KEYDOWN, 0, 0);
    auto events = PopAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].flags, INPUT_SHIFT | INPUT_CTRL | INPUT_NUMLOCK | INPUT_CAPSLOCK);
    // Ctrl+A is character 1.
    EXPECT_EQ(events[0].character, 1);
    // The table outlives this test, and other fixtures do not clear it for themselves.
    keys.Clear();
}

TEST_F(InputQueue, PerFrameStateFollowsTheEvents)
{
    core->QueueInputEvent('A', INPUT_KEYDOWN, 0, 0);
    // The state changes when the event is queued; nothing has been popped yet.
    EXPECT_TRUE(core->Key_Pressed('A'));
    EXPECT_FALSE(core->Key_Released('A'));
    core->ClearInputQueue();

    // A held key: repeats are queued and set the last key but not the went-down bit.
    core->QueueInputEvent('B', INPUT_KEYDOWN, 0, INPUT_REPEAT);
    EXPECT_FALSE(core->Key_Pressed('B'));
    EXPECT_EQ(core->Key_LastPressed(), 'B');
    core->QueueInputEvent('B', INPUT_KEYUP, 0, 0);
    EXPECT_TRUE(core->Key_Released('B'));

    core->QueueInputEvent(1, INPUT_MBUTTONDOWN, 0, 0, 5, 5);
    // Mouse buttons share the key numbering, so button 1 becomes the last key, but it has no
    // character.
    EXPECT_EQ(core->Key_LastPressed(), 1);
    EXPECT_EQ(core->Key_LastChar(), 0);
    EXPECT_TRUE(core->captured);
    EXPECT_TRUE(core->Key_Pressed(1));

    // A move updates the engine's own position as well, ahead of the event being popped.
    core->QueueInputEvent(0, INPUT_MOUSEMOVE, 0, 0, 123, 45);
    float x = 0, y = 0;
    core->Mouse_GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 123);
    EXPECT_FLOAT_EQ(y, 45);

    core->QueueInputEvent(1, INPUT_MOUSEWHEEL, 0, 0, 0, 0);
    core->QueueInputEvent(1, INPUT_MOUSEWHEEL, 0, 0, 0, 0);
    // The notches of one frame add up: 1 + 1.
    EXPECT_EQ(core->Mouse_WheelDelta(), 2);

    // Key codes outside 0 to 255 get a plain false instead of reaching the state table.
    EXPECT_FALSE(core->Key_Pressed(-1));
    EXPECT_FALSE(core->Key_Pressed(256));
    EXPECT_FALSE(core->Key_Released(1000));
    EXPECT_FALSE(core->Key_IsDown(-3));

    // The clear above removed 'A'; left are the repeat and release of 'B', the button, the move
    // and two wheel events.
    EXPECT_EQ(PopAll().size(), 6u);
    core->QueueInputEvent('C', INPUT_KEYDOWN, 0, 0);
    core->ClearInputQueue();
    EXPECT_FALSE(core->Key_Pressed('C'));
    EXPECT_EQ(core->Key_LastPressed(), 0);
    EXPECT_EQ(core->Mouse_WheelDelta(), 0);
    RawInputEvent untouched;
    // A marker value: a pop from an empty queue must return false and leave the caller's event as
    // it was.
    untouched.key = 77;
    EXPECT_FALSE(core->Input_PopEvent(&untouched));
    EXPECT_EQ(untouched.key, 77);
    // The position and capture outlive the frame.
    core->Mouse_GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 123);
    EXPECT_TRUE(core->captured);
}

TEST_F(InputQueue, QueueKeepsOrderAndItsTailAfterPops)
{
    for (int i = 0; i < 3; ++i)
        core->QueueInputEvent('A' + i, INPUT_KEYDOWN, 0, 0);
    RawInputEvent event;
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.key, 'A');
    ASSERT_TRUE(core->Input_PopEvent(&event));
    // This pop empties the queue. The two keys queued next show that it can be filled again from
    // empty without losing or reordering events.
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.key, 'C');
    core->QueueInputEvent('Z', INPUT_KEYDOWN, 0, 0);
    core->QueueInputEvent('Y', INPUT_KEYDOWN, 0, 0);
    auto rest = PopAll();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].key, 'Z');
    EXPECT_EQ(rest[1].key, 'Y');
}

TEST_F(InputQueue, InactiveWindowCoalescesMoves)
{
    core->active = false;
    core->QueueInputEvent('K', INPUT_KEYDOWN, 0, 0);
    // The 10000 moves collapse into one event that carries the newest position, so the queue does
    // not grow while nobody reads it.
    for (int i = 0; i < 10000; ++i)
        core->QueueInputEvent(0, INPUT_MOUSEMOVE, 0, 0, i % 800, 1);
    core->QueueInputEvent(1, INPUT_MBUTTONDOWN, 0, 0, 3, 3);
    // The button event stands between this move and the earlier ones, so it gets an event of its
    // own; merging across the button would change the order of input.
    core->QueueInputEvent(0, INPUT_MOUSEMOVE, 0, 0, 4, 4);
    auto events = PopAll();
    // The key, the merged move, the button and the last move.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].type, INPUT_MOUSEMOVE);
    // 9999 % 800 is 399, the position of the last move in the loop.
    EXPECT_FLOAT_EQ(events[1].x, 9999 % 800);
    EXPECT_FLOAT_EQ(core->mouseX, 4);
}

TEST_F(InputQueue, FocusLossEndsTheCapture)
{
    core->QueueInputEvent(1, INPUT_MBUTTONDOWN, 0, 0, 3, 3);
    ASSERT_TRUE(core->captured);
    // While the mouse is captured it counts as over the window, and this is worked out only when
    // UpdateMouseOver runs. Losing the focus drops the capture, so the second update gives false.
    core->UpdateMouseOver();
    EXPECT_TRUE(core->Mouse_IsOverWindow());
    core->OnFocusChange(false);
    EXPECT_FALSE(core->captured);
    core->UpdateMouseOver();
    EXPECT_FALSE(core->Mouse_IsOverWindow());
}

TEST(KeyNames, Table)
{
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    struct Case {
        int32_t key;
        const char* name;
    };
    // "?" is the answer both for codes without a name, such as 0x6C between the number pad keys,
    // and for codes outside 0 to 255.
    const Case cases[] = {
        { 0x41, "A" },
        { 0x07, "?" },
        { 0x01, "Left Mouse Button" },
        { 0x30, "0" },
        { 0x39, "9" },
        { 0x5A, "Z" },
        { 0x60, "NumPad 0" },
        { 0x69, "NumPad 9" },
        { 0x70, "F1" },
        { 0x7B, "F12" },
        { 0xDE, "Apostrophe" },
        { 0xDB, "Left bracket" },
        { 0x1B, "Escape" },
        { 0x6C, "?" },
        { -1, "?" },
        { 256, "?" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(core->Key_Name(c.key), c.name) << c.key;
    int named = 0;
    for (int key = 0; key < 256; ++key)
        named += std::string(core->Key_Name(key)) != "?" ? 1 : 0;
    // Pins the size of the whole table: a name lost or added anywhere changes this count, even for
    // keys not listed above.
    EXPECT_EQ(named, 102);
    core->System_Release();
}
