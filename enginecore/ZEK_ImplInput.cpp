/*
 * Turns raw key and mouse messages into events and keeps the input state that the engine can ask
 * for. Both QueueInputEvent forms lead to AppendInputEvent, which marks keyStates, fills in
 * modifiers and position, links the event into a queue and updates the last key, mouse position
 * and wheel sum. Input_PopEvent takes events off the front, oldest first. ClearInputQueue drops
 * the rest and resets the pressed and released marks, so those queries cover the time since the
 * last clear. Key_IsDown reads the live keyboard table instead.
 */
#include "enginecore/ZEK_Impl.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/KeyTranslation.h"
#include "platform/input/MessageQueue.h"
#include "platform/input/Mouse.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"

// One entry of a singly linked queue. AppendInputEvent allocates it, and Input_PopEvent or
// ClearInputQueue deletes it.
struct ZEK_InputNode {
    RawInputEvent event;
    ZEK_InputNode* next = nullptr;
};

namespace {

const char* const kUnnamedKey = "?";

// Maps the 256 key codes to names. Every slot first gets the "?" text, so codes without a name
// still yield a valid string.
struct KeyNameTable {
    const char* names[256];

    KeyNameTable()
    {
        for (const char*& name : names)
            name = kUnnamedKey;
        static const char* const digits[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };
        static const char* const letters[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
            "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z" };
        static const char* const pads[] = { "NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4", "NumPad 5",
            "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9" };
        static const char* const functions[]
            = { "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12" };
        for (int i = 0; i < 10; ++i) {
            names[0x30 + i] = digits[i];
            names[0x60 + i] = pads[i];
        }
        // Letter codes run from 0x41, so i = 25 fills 0x5A with "Z". The other loops use the same
        // scheme; the last function key lands on 0x7B.
        for (int i = 0; i < 26; ++i)
            names[0x41 + i] = letters[i];
        for (int i = 0; i < 12; ++i)
            names[0x70 + i] = functions[i];
        struct Named {
            int code;
            const char* name;
        };
        static const Named named[] = {
            { 0x01, "Left Mouse Button" },
            { 0x02, "Right Mouse Button" },
            { 0x04, "Middle Mouse Button" },
            { 0x08, "Backspace" },
            { 0x09, "Tab" },
            { 0x0D, "Enter" },
            { 0x10, "Shift" },
            { 0x11, "Ctrl" },
            { 0x12, "Alt" },
            { 0x13, "Pause" },
            { 0x14, "Caps Lock" },
            { 0x1B, "Escape" },
            { 0x20, "Space" },
            { 0x21, "Page Up" },
            { 0x22, "Page Down" },
            { 0x23, "End" },
            { 0x24, "Home" },
            { 0x25, "Left Arrow" },
            { 0x26, "Up Arrow" },
            { 0x27, "Right Arrow" },
            { 0x28, "Down Arrow" },
            { 0x2D, "Insert" },
            { 0x2E, "Delete" },
            { 0x5B, "Left Win" },
            { 0x5C, "Right Win" },
            { 0x5D, "Application" },
            { 0x6A, "Multiply" },
            { 0x6B, "Add" },
            { 0x6D, "Subtract" },
            { 0x6E, "Decimal" },
            { 0x6F, "Divide" },
            { 0x90, "Num Lock" },
            { 0x91, "Scroll Lock" },
            { 0xBA, "Semicolon" },
            { 0xBB, "Equals" },
            { 0xBC, "Comma" },
            { 0xBD, "Minus" },
            { 0xBE, "Period" },
            { 0xBF, "Slash" },
            { 0xC0, "Grave" },
            { 0xDB, "Left bracket" },
            { 0xDC, "Backslash" },
            { 0xDD, "Right bracket" },
            { 0xDE, "Apostrophe" },
        };
        for (const Named& entry : named)
            names[entry.code] = entry.name;
    }
};

// Guards each index into keyStates and the name table; codes come from outside and may be out of
// range.
bool ValidKey(int32_t key)
{
    return key >= 0 && key <= 255;
}

} // namespace

void ZEK_Impl::QueueInputEvent(int32_t key, int32_t type, int32_t scanCode, int32_t flags, int32_t x, int32_t y)
{
    AppendInputEvent(key, type, scanCode, flags, true, x, y);
}

// Without a position the event takes the last known mouse position.
void ZEK_Impl::QueueInputEvent(int32_t key, int32_t type, int32_t scanCode, int32_t flags)
{
    AppendInputEvent(key, type, scanCode, flags, false, 0, 0);
}

void ZEK_Impl::AppendInputEvent(
    int32_t key, int32_t type, int32_t scanCode, int32_t flags, bool hasPosition, int32_t x, int32_t y)
{
    (void)scanCode;
    RawInputEvent event;
    event.type = type;
    const platform::KeyStateTable& keyboard = platform::KeyStateTable::Current();
    int32_t typed = platform::MessageQueue::Current().GetDispatchedCharacter();

    switch (type) {
    case INPUT_KEYDOWN:
        // Bit 0 means pressed and bit 1 released since the last clear. A key that goes down and up
        // in between holds 3, so both queries report it. Auto-repeat does not count as a new
        // press.
        if (!(flags & INPUT_REPEAT) && ValidKey(key))
            keyStates[key] |= 1;
        event.character = platform::TranslateKeyToCharacter(key, keyboard.Bytes(), typed) & 0xFFFF;
        event.key = key;
        break;
    case INPUT_KEYUP:
        if (ValidKey(key))
            keyStates[key] |= 2;
        // A release passes 0 where a press passes the dispatched character, so that character is
        // not credited to the key going up.
        event.character = platform::TranslateKeyToCharacter(key, keyboard.Bytes(), 0) & 0xFFFF;
        event.key = key;
        break;
    case INPUT_MOUSEWHEEL:
        event.key = 0;
        // For the wheel, the key parameter carries the amount turned, not a key code. Its position
        // arrives in screen coordinates and is converted to the window's.
        event.wheel = key;
        if (hasPosition && window)
            window->ScreenToClient(x, y);
        break;
    case INPUT_MBUTTONDOWN:
        event.key = key;
        if (ValidKey(key))
            keyStates[key] |= 1;
        // Capture keeps mouse events coming while a button is held outside the window, and
        // captured makes UpdateMouseOver report true for that time.
        platform::CaptureMouse(window);
        captured = true;
        break;
    case INPUT_MBUTTONUP:
        event.key = key;
        if (ValidKey(key))
            keyStates[key] |= 2;
        platform::ReleaseMouse();
        if (hideCursor)
            Mouse_SetPosition(mouseX, mouseY);
        // The caller's coordinates are replaced: a button release is reported at the last stored
        // mouse position.
        hasPosition = true;
        x = static_cast<int32_t>(mouseX);
        y = static_cast<int32_t>(mouseY);
        captured = false;
        break;
    case INPUT_MOUSEMOVE:
    default:
        event.key = key;
        break;
    }

    event.flags = flags;
    if (keyboard.IsDown(platform::VK_SHIFT))
        event.flags |= INPUT_SHIFT;
    if (keyboard.IsDown(platform::VK_CONTROL))
        event.flags |= INPUT_CTRL;
    if (keyboard.IsDown(platform::VK_MENU))
        event.flags |= INPUT_ALT;
    // The lock keys are read as toggles, so the flag shows whether the lock is on, not whether its
    // key is held.
    if (keyboard.IsToggled(platform::VK_CAPITAL))
        event.flags |= INPUT_CAPSLOCK;
    if (keyboard.IsToggled(platform::VK_SCROLL))
        event.flags |= INPUT_SCROLLLOCK;
    if (keyboard.IsToggled(platform::VK_NUMLOCK))
        event.flags |= INPUT_NUMLOCK;

    if (!hasPosition) {
        event.x = mouseX;
        event.y = mouseY;
    } else {
        // The last valid pixel is size - 1: with a width of 800, x = 805 becomes 799 and x = -3
        // becomes 0. A size of 0 pins the position to 0.
        int32_t maxX = screenWidth > 0 ? screenWidth - 1 : 0;
        int32_t maxY = screenHeight > 0 ? screenHeight - 1 : 0;
        event.x = static_cast<float>(x < 0 ? 0 : x > maxX ? maxX : x);
        event.y = static_cast<float>(y < 0 ? 0 : y > maxY ? maxY : y);
    }

    // While no frame runs nothing empties the queue: a move replaces a
    // move at the tail instead of growing it.
    bool idle = !active && !runUnfocused;
    // Only the tail is checked, so a move after a click is still added as its own entry and the
    // order of events is kept.
    if (type == INPUT_MOUSEMOVE && idle && inputTail && inputTail->event.type == INPUT_MOUSEMOVE) {
        inputTail->event = event;
    } else {
        ZEK_InputNode* node = new ZEK_InputNode;
        node->event = event;
        if (inputTail)
            inputTail->next = node;
        else
            inputHead = node;
        inputTail = node;
    }

    // Runs after the event is stored. The position saved for a move is the limited one, and later
    // events without coordinates reuse it.
    switch (type) {
    case INPUT_KEYDOWN:
    case INPUT_MBUTTONDOWN:
        lastKey = event.key;
        lastChar = event.character;
        break;
    case INPUT_MOUSEMOVE:
        mouseX = event.x;
        mouseY = event.y;
        break;
    case INPUT_MOUSEWHEEL:
        wheelCount += event.wheel;
        break;
    default:
        break;
    }
}

// Copies the oldest event out and frees its entry. A null pointer discards the event but still
// returns true; false means the queue is empty.
bool ZEK_Impl::Input_PopEvent(RawInputEvent* event)
{
    if (!inputHead)
        return false;
    ZEK_InputNode* node = inputHead;
    if (event)
        *event = node->event;
    inputHead = node->next;
    // The tail would otherwise point at the entry deleted below, and the next append would write
    // to it.
    if (!inputHead)
        inputTail = nullptr;
    delete node;
    return true;
}

// Also resets key marks, last key, last character and wheel sum. Mouse position and capture stay,
// since they describe a lasting state.
void ZEK_Impl::ClearInputQueue()
{
    for (uint8_t& state : keyStates)
        state = 0;
    while (inputHead) {
        ZEK_InputNode* next = inputHead->next;
        delete inputHead;
        inputHead = next;
    }
    inputTail = nullptr;
    lastKey = 0;
    lastChar = 0;
    wheelCount = 0;
}

// Takes the starting position from the system cursor, so events before the first mouse move carry
// a real position.
void ZEK_Impl::StartInput()
{
    int32_t x = 0, y = 0;
    platform::GetCursorPosition(x, y);
    if (window)
        window->ScreenToClient(x, y);
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    for (uint8_t& state : keyStates)
        state = 0;
}

void ZEK_Impl::UpdateMouseOver()
{
    mouseOver = captured || (window && platform::GetWindowUnderMouse() == window);
}

void ZEK_Impl::Mouse_GetPosition(float* x, float* y)
{
    if (x)
        *x = mouseX;
    if (y)
        *y = mouseY;
}

// Moves only the system cursor. mouseX and mouseY change when a move event is queued. Fractions
// are cut off, and without a window nothing happens.
void ZEK_Impl::Mouse_SetPosition(float x, float y)
{
    if (!window)
        return;
    int32_t screenX = static_cast<int32_t>(x);
    int32_t screenY = static_cast<int32_t>(y);
    window->ClientToScreen(screenX, screenY);
    platform::SetCursorPosition(screenX, screenY);
}

// The sum of all wheel events since the last ClearInputQueue, so turns in opposite directions
// cancel out.
int32_t ZEK_Impl::Mouse_WheelDelta()
{
    return wheelCount;
}

bool ZEK_Impl::Mouse_IsOverWindow()
{
    return mouseOver;
}

bool ZEK_Impl::Key_Pressed(int32_t key)
{
    return ValidKey(key) && (keyStates[key] & 1) != 0;
}

bool ZEK_Impl::Key_Released(int32_t key)
{
    return ValidKey(key) && (keyStates[key] & 2) != 0;
}

bool ZEK_Impl::Key_IsDown(int32_t key)
{
    return ValidKey(key) && platform::KeyStateTable::Current().IsDown(key);
}

// The table is built once, on the first call. The names are string literals, so the returned
// pointer stays valid and must not be freed.
const char* ZEK_Impl::Key_Name(int32_t key)
{
    static const KeyNameTable table;
    return ValidKey(key) ? table.names[key] : kUnnamedKey;
}

int32_t ZEK_Impl::Key_LastPressed()
{
    return lastKey;
}

int32_t ZEK_Impl::Key_LastChar()
{
    return lastChar;
}

// Only stores the pointer; nothing is applied to the system cursor here.
void ZEK_Impl::Mouse_SetCursor(platform::Cursor* value)
{
    cursor = value;
}
