/*
 * Feeds hand-built SDL events to TranslateEvents and checks the Windows-style messages it returns.
 * Three things go into each call: the events, a key state table that the call updates as it walks
 * them, and a lookup that turns a window id into a window, a scale and a screen position. Small
 * builders zero an event and fill in the fields the tests need. A test that cares about held or
 * toggled keys passes the same table to several calls, since the table is what carries state from
 * one batch to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventTranslation.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/VirtualKeys.h"

using namespace platform;

namespace {

// An address with no object behind it. The tests compare it by value, so the translation may pass
// it along but must not read through it.
Window* const kWindow = reinterpret_cast<Window*>(0x1000);

// Accepts whatever window id it is given, so the ids in the events do not matter here. With this
// mapping a mouse position of (200, 100) in the window becomes (100, 50) in the back buffer.
bool LookUp(uint32_t, WindowMapping& mapping)
{
    mapping.window = kWindow;
    // A 1600 x 1200 window showing an 800 x 600 back buffer, at (100, 50).
    mapping.scaleX = mapping.scaleY = 2.0f;
    mapping.screenX = 100;
    mapping.screenY = 50;
    return true;
}

// The event starts zeroed, so keysym.mod stays empty even in the Ctrl, Shift and Alt cases. Those
// cases send the modifier's own key event first, and the translation has to learn of it from
// there.
SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false)
{
    SDL_Event event {};
    event.type = type;
    event.key.windowID = 1;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event Down(SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false)
{
    return Key(SDL_KEYDOWN, sym, scancode, repeat);
}

SDL_Event Up(SDL_Keycode sym, SDL_Scancode scancode)
{
    return Key(SDL_KEYUP, sym, scancode);
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = 1;
    // The text field is a fixed array inside the event, so the copy is bounded by its size and
    // always ends in a zero byte.
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
    return event;
}

// The position is in window pixels, before any scaling. The click count matters because a double
// click is told from a plain press by it alone.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int32_t x, int32_t y)
{
    SDL_Event event {};
    event.type = type;
    event.button.windowID = 1;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The direction field stays zero, which is SDL's normal direction, so a positive count means the
// wheel turned away from the user.
SDL_Event Wheel(int32_t notches, int32_t x, int32_t y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = 1;
    event.wheel.y = notches;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

// data1 and data2 stay zero; a size event needs them set by the caller afterwards.
SDL_Event WindowEvent(uint8_t what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 1;
    event.window.event = what;
    return event;
}

struct Expected {
    uint32_t message;
    uintptr_t wParam;
    // The character typed by the key as a Windows-1252 code, or 0 when the key gives none.
    int32_t character;
};

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // The last messages the events give, in order.
    std::vector<Expected> expected;
    // Set in the key table before the first event, because the same pad key gives a digit or a
    // navigation key depending on it.
    bool numLock = false;
};

} // namespace

TEST(EventTranslation, KeysGiveVirtualKeyMessagesAndCharacters)
{
    // A text event gives no message of its own: its character lands on the key message before it.
    // Down(A) followed by Text("a") therefore ends in one WM_KEYDOWN with 'A' and 'a'. Keys such
    // as Escape, Enter and Ctrl+A get their character without any text event. Alt turns the
    // messages of the keys pressed with it into the WM_SYS kind. For the euro sign, the three
    // UTF-8 bytes E2 82 AC become the single code 0x80.
    const Case cases[] = {
        { "letter with text", { Down(SDLK_a, SDL_SCANCODE_A), Text("a") }, { { WM_KEYDOWN, 'A', 'a' } } },
        { "Escape", { Down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE) }, { { WM_KEYDOWN, VK_ESCAPE, 27 } } },
        { "Enter", { Down(SDLK_RETURN, SDL_SCANCODE_RETURN) }, { { WM_KEYDOWN, VK_RETURN, 13 } } },
        { "Backspace", { Down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE) }, { { WM_KEYDOWN, VK_BACK, 8 } } },
        { "Tab", { Down(SDLK_TAB, SDL_SCANCODE_TAB) }, { { WM_KEYDOWN, VK_TAB, 9 } } },
        { "F1", { Down(SDLK_F1, SDL_SCANCODE_F1) }, { { WM_KEYDOWN, 112, 0 } } },
        { "Ctrl+A", { Down(SDLK_LCTRL, SDL_SCANCODE_LCTRL), Down(SDLK_a, SDL_SCANCODE_A) },
            { { WM_KEYDOWN, VK_CONTROL, 0 }, { WM_KEYDOWN, 'A', 1 } } },
        { "Shift+1", { Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), Down(SDLK_1, SDL_SCANCODE_1), Text("!") },
            { { WM_KEYDOWN, VK_SHIFT, 0 }, { WM_KEYDOWN, '1', '!' } } },
        { "right Shift is 16", { Down(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT) }, { { WM_KEYDOWN, 16, 0 } } },
        { "right Ctrl is 17", { Down(SDLK_RCTRL, SDL_SCANCODE_RCTRL) }, { { WM_KEYDOWN, 17, 0 } } },
        { "Alt alone is a system key 18", { Down(SDLK_LALT, SDL_SCANCODE_LALT) }, { { WM_SYSKEYDOWN, 18, 0 } } },
        { "Alt+Enter", { Down(SDLK_LALT, SDL_SCANCODE_LALT), Down(SDLK_RETURN, SDL_SCANCODE_RETURN) },
            { { WM_SYSKEYDOWN, VK_MENU, 0 }, { WM_SYSKEYDOWN, VK_RETURN, 13 } } },
        { "Alt+F4", { Down(SDLK_LALT, SDL_SCANCODE_LALT), Down(SDLK_F4, SDL_SCANCODE_F4) },
            { { WM_SYSKEYDOWN, VK_MENU, 0 }, { WM_SYSKEYDOWN, VK_F4, 0 } } },
        { "Alt released", { Down(SDLK_LALT, SDL_SCANCODE_LALT), Up(SDLK_LALT, SDL_SCANCODE_LALT) },
            { { WM_SYSKEYDOWN, VK_MENU, 0 }, { WM_SYSKEYUP, VK_MENU, 0 } } },
        { "left Windows key", { Down(SDLK_LGUI, SDL_SCANCODE_LGUI) }, { { WM_KEYDOWN, 91, 0 } } },
        { "right Windows key", { Down(SDLK_RGUI, SDL_SCANCODE_RGUI) }, { { WM_KEYDOWN, 92, 0 } } },
        { "OEM semicolon", { Down(SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON), Text(";") }, { { WM_KEYDOWN, 0xBA, ';' } } },
        { "OEM apostrophe", { Down(SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE) }, { { WM_KEYDOWN, 0xDE, 0 } } },
        { "pad 1 without Num Lock", { Down(SDLK_KP_1, SDL_SCANCODE_KP_1) }, { { WM_KEYDOWN, VK_END, 0 } } },
        { "pad 1 with Num Lock", { Down(SDLK_KP_1, SDL_SCANCODE_KP_1), Text("1") }, { { WM_KEYDOWN, 0x61, '1' } },
            true },
        { "pad period with Num Lock", { Down(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD) }, { { WM_KEYDOWN, 0x6E, 0 } },
            true },
        { "pad period without Num Lock", { Down(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD) },
            { { WM_KEYDOWN, 0x2E, 0 } } },
        { "pad Enter", { Down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER) }, { { WM_KEYDOWN, VK_RETURN, 13 } } },
        { "e acute typed as Windows-1252", { Down(SDLK_e, SDL_SCANCODE_E), Text("\xC3\xA9") },
            { { WM_KEYDOWN, 'E', 0xE9 } } },
        { "euro sign typed as 0x80", { Down(SDLK_e, SDL_SCANCODE_E), Text("\xE2\x82\xAC") },
            { { WM_KEYDOWN, 'E', 0x80 } } },
        { "key up", { Down(SDLK_a, SDL_SCANCODE_A), Up(SDLK_a, SDL_SCANCODE_A) },
            { { WM_KEYDOWN, 'A', 0 }, { WM_KEYUP, 'A', 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, or a Ctrl or Alt left held by one case would change the
        // messages of the next.
        KeyStateTable keys;
        keys.SetToggled(VK_NUMLOCK, c.numLock);
        std::vector<Message> messages = TranslateEvents(c.events, keys, LookUp);
        // Must come before the subtraction below, which is unsigned and would wrap to a huge index
        // if there were fewer messages than expected.
        ASSERT_GE(messages.size(), c.expected.size());
        // Compares the tail of the list. With 2 messages and 1 expected, first is 1 and the
        // earlier message goes unchecked.
        size_t first = messages.size() - c.expected.size();
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(messages[first + i].message, c.expected[i].message) << i;
            EXPECT_EQ(messages[first + i].wParam, c.expected[i].wParam) << i;
            EXPECT_EQ(messages[first + i].character, c.expected[i].character) << i;
            EXPECT_EQ(messages[first + i].window, kWindow);
        }
    }
}

TEST(EventTranslation, RepeatsCarryBit30AndKeepTheKeyHeld)
{
    KeyStateTable keys;
    // One press followed by two repeats. The repeat flag on the SDL event is what has to turn into
    // the bit.
    auto messages = TranslateEvents(
        { Down(SDLK_a, SDL_SCANCODE_A), Down(SDLK_a, SDL_SCANCODE_A, true), Down(SDLK_a, SDL_SCANCODE_A, true) }, keys,
        LookUp);
    ASSERT_EQ(messages.size(), 3u);
    // Bit 30 of a key message's lParam tells whether the key was already down before it, so the
    // first press must leave it clear.
    EXPECT_EQ(messages[0].lParam & (1 << 30), 0);
    EXPECT_NE(messages[1].lParam & (1 << 30), 0);
    EXPECT_NE(messages[2].lParam & (1 << 30), 0);
    EXPECT_TRUE(keys.IsDown('A'));
    // A second call on the same table: the release must clear what the earlier batch set.
    TranslateEvents({ Up(SDLK_a, SDL_SCANCODE_A) }, keys, LookUp);
    EXPECT_FALSE(keys.IsDown('A'));
}

TEST(EventTranslation, KeyStateTableHoldsModifiersButtonsAndToggles)
{
    KeyStateTable keys;
    // The messages are thrown away; what counts is the state the events leave in the table. Caps
    // Lock goes down and up once, which must leave it toggled on but not held.
    TranslateEvents(
        { Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), Down(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT),
            Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), Down(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK),
            Up(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0) },
        keys, LookUp);
    // Shift stays held while its other side is.
    EXPECT_TRUE(keys.IsDown(VK_SHIFT));
    EXPECT_TRUE(keys.IsDown(VK_RSHIFT));
    EXPECT_FALSE(keys.IsDown(VK_LSHIFT));
    EXPECT_TRUE(keys.IsToggled(VK_CAPITAL));
    EXPECT_FALSE(keys.IsDown(VK_CAPITAL));
    EXPECT_TRUE(keys.IsDown(VK_RBUTTON));
    // The second Caps Lock press toggles it off again. No release follows, so the key itself is
    // still held at the end.
    TranslateEvents(
        { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 0, 0), Down(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK) }, keys,
        LookUp);
    EXPECT_FALSE(keys.IsDown(VK_RBUTTON));
    EXPECT_FALSE(keys.IsToggled(VK_CAPITAL));
    // Key codes run from 0 to 255, so -1 and 256 are the nearest values on either side. They must
    // read as not held instead of indexing outside the table.
    EXPECT_FALSE(keys.IsDown(-1));
    EXPECT_FALSE(keys.IsDown(256));
    // A held key shows as the top bit of the returned state, which makes the value negative. The
    // key is held here although its toggle is off.
    EXPECT_EQ(keys.GetKeyState(VK_CAPITAL) < 0, true);
}

TEST(EventTranslation, MouseMessagesUseBackBufferPixels)
{
    struct MouseCase {
        const char* name;
        SDL_Event event;
        uint32_t message;
        int32_t x, y;
    };
    // SDL keeps counting quick clicks, while the messages know only single and double. Even counts
    // become a double click and odd ones a plain press, so clicks 1 to 4 give down, double, down,
    // double. The last row has x = -10, which must come back as -5: the coordinate has to keep its
    // sign through the 16-bit half of lParam.
    const MouseCase cases[] = {
        { "left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 200, 100), WM_LBUTTONDOWN, 100, 50 },
        { "left double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 200, 100), WM_LBUTTONDBLCLK, 100, 50 },
        { "third click is a plain down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 2, 2), WM_LBUTTONDOWN, 1, 1 },
        { "fourth click is a double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 2, 2), WM_LBUTTONDBLCLK, 1,
            1 },
        { "right double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 0, 0), WM_RBUTTONDBLCLK, 0, 0 },
        { "middle up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 10, 10), WM_MBUTTONUP, 5, 5 },
        { "left of the window", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, -10, 4), WM_LBUTTONUP, -5, 2 },
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStateTable keys;
        auto messages = TranslateEvents({ c.event }, keys, LookUp);
        // Exactly one message: a double click replaces the plain press and is not sent in addition
        // to it.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, c.message);
        EXPECT_EQ(LParamX(messages[0].lParam), c.x);
        EXPECT_EQ(LParamY(messages[0].lParam), c.y);
    }

    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = 1;
    // Odd positions show the rounding: 801 / 2 is 400.5 and gives 400, and 399 / 2 gives 199.
    motion.motion.x = 801;
    motion.motion.y = 399;
    KeyStateTable keys;
    auto messages = TranslateEvents({ motion }, keys, LookUp);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LParamX(messages[0].lParam), 400);
    EXPECT_EQ(LParamY(messages[0].lParam), 199);
}

TEST(EventTranslation, WheelIsIn120thsAtScreenCoordinates)
{
    KeyStateTable keys;
    // The count of zero gives no message, so three events leave two messages.
    auto messages = TranslateEvents({ Wheel(1, 20, 30), Wheel(-2, 0, 0), Wheel(0, 0, 0) }, keys, LookUp);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
    // The high word is unsigned, so it has to be read as a signed 16-bit number; otherwise -240
    // would appear as 65296.
    EXPECT_EQ(static_cast<int16_t>(HighWord(messages[0].wParam)), 120);
    // Wheel positions are not scaled like the other mouse messages. The window's place on the
    // screen is added instead: 100 + 20 = 120 and 50 + 30 = 80.
    EXPECT_EQ(LParamX(messages[0].lParam), 120);
    EXPECT_EQ(LParamY(messages[0].lParam), 80);
    EXPECT_EQ(static_cast<int16_t>(HighWord(messages[1].wParam)), -240);
}

// Counts and places no device gives keep to the low 16 bits without
// overflowing on the way.
TEST(EventTranslation, HugeWheelCountsAndPlacesWrapToTheLowBits)
{
    KeyStateTable keys;
    // 21474836 * 120 is 2576980320, more than a signed 32-bit number holds. Adding the window's
    // 100 to INT32_MAX would overflow in the same way.
    auto messages = TranslateEvents({ Wheel(21474836, INT32_MAX, INT32_MIN) }, keys, LookUp);
    ASSERT_EQ(messages.size(), 1u);
    // The expected value is worked out in 64 bits first. Its low 16 bits are 39264, which reads as
    // -26272 when signed.
    EXPECT_EQ(static_cast<int16_t>(HighWord(messages[0].wParam)), static_cast<int16_t>((21474836LL * 120) & 0xFFFF));
}

TEST(EventTranslation, WindowEventsBecomeActivationPaintSizeAndClose)
{
    SDL_Event resized = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    resized.window.data1 = 640;
    resized.window.data2 = 480;
    // A quit event names no window, yet a message for a window is expected from it. It gives the
    // same close command as the window's own close event.
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    KeyStateTable keys;
    auto messages
        = TranslateEvents({ WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                              WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_EXPOSED), resized,
                              WindowEvent(SDL_WINDOWEVENT_CLOSE), quit },
            keys, LookUp);
    // Seven events give eight messages, because minimizing gives two: a WM_ACTIVATE whose high
    // word is 1, then a WM_SIZE with SIZE_MINIMIZED.
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(messages[0].message, WM_ACTIVATE);
    EXPECT_EQ(messages[0].wParam, WA_ACTIVE);
    EXPECT_EQ(messages[1].message, WM_ACTIVATE);
    EXPECT_EQ(messages[1].wParam, WA_INACTIVE);
    EXPECT_EQ(messages[2].message, WM_ACTIVATE);
    EXPECT_EQ(HighWord(messages[2].wParam), 1u);
    EXPECT_EQ(messages[3].message, WM_SIZE);
    EXPECT_EQ(messages[3].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(messages[4].message, WM_PAINT);
    EXPECT_EQ(messages[5].message, WM_SIZE);
    // The new size arrives as SDL gave it, 640 x 480, and is not divided by the window's scale of
    // 2.
    EXPECT_EQ(LowWord(static_cast<uintptr_t>(messages[5].lParam)), 640u);
    EXPECT_EQ(HighWord(static_cast<uintptr_t>(messages[5].lParam)), 480u);
    EXPECT_EQ(messages[6].message, WM_SYSCOMMAND);
    EXPECT_EQ(messages[6].wParam, SC_CLOSE);
    EXPECT_EQ(messages[7].message, WM_SYSCOMMAND);
    EXPECT_EQ(messages[7].wParam, SC_CLOSE);
}

TEST(EventTranslation, EventsOfUnknownWindowsAreDropped)
{
    KeyStateTable keys;
    // Leaves the mapping unfilled and returns false, so the translation must drop the event before
    // it uses any of the mapping's fields.
    auto none = [](uint32_t, WindowMapping&) { return false; };
    EXPECT_TRUE(TranslateEvents({ Down(SDLK_a, SDL_SCANCODE_A), Wheel(1, 0, 0) }, keys, none).empty());
}
