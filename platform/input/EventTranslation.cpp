/*
 * Walks a batch of SDL events and writes up to two Windows-style messages for each. An event is
 * handled only if the lookup accepts its window; otherwise it is dropped before the key-state
 * table is touched. Key and button events update the table, and mouse messages read their MK_
 * flags back out of it, so the order of update and read inside a case decides what the message
 * reports. A key-down may also consume the text event that follows it.
 */
#include "platform/input/EventTranslation.h"

#include <cmath>
#include <string>

#include "platform/input/KeyStateTable.h"
#include "platform/input/KeyTranslation.h"
#include "platform/input/VirtualKeys.h"

namespace platform {

namespace {

// Coordinates far outside any screen saturate instead of overflowing.
int32_t ClampToInt32(double v)
{
    // The negated test also catches NaN, which compares false with everything, so it never reaches
    // the cast.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    return v < 2147483647.0 ? static_cast<int32_t>(v) : INT32_MAX;
}

// Takes a window position to the window procedures' coordinates by removing the offset and
// dividing by the scale. Floor, not truncation, keeps points just outside the left or top edge
// negative: with offset 100 and scale 2, 351 gives 125 and 99 gives -1, where truncation would
// give 0.
void MapPoint(const WindowMapping& mapping, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y)
{
    float sx = mapping.scaleX > 0.0f ? mapping.scaleX : 1.0f;
    float sy = mapping.scaleY > 0.0f ? mapping.scaleY : 1.0f;
    x = ClampToInt32(std::floor((static_cast<float>(windowX) - mapping.offsetX) / sx));
    y = ClampToInt32(std::floor((static_cast<float>(windowY) - mapping.offsetY) / sy));
}

// Reports what the table holds at the time of the call, not what the event says, so a button event
// must be recorded in the table first.
uintptr_t MouseKeyFlags(const KeyStateTable& keys)
{
    uintptr_t flags = 0;
    if (keys.IsDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (keys.IsDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (keys.IsDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (keys.IsDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (keys.IsDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

int32_t ButtonKey(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// Down, up and double-click messages of a button key, in that order.
void ButtonMessages(int32_t key, uint32_t& down, uint32_t& up, uint32_t& doubleClick)
{
    switch (key) {
    case VK_LBUTTON:
        down = WM_LBUTTONDOWN, up = WM_LBUTTONUP, doubleClick = WM_LBUTTONDBLCLK;
        break;
    case VK_RBUTTON:
        down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, doubleClick = WM_RBUTTONDBLCLK;
        break;
    default:
        down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, doubleClick = WM_MBUTTONDBLCLK;
        break;
    }
}

void UpdateKeyDown(KeyStateTable& keys, const SDL_KeyboardEvent& key, int32_t virtualKey)
{
    // Only the first press flips a lock; auto-repeat would otherwise switch Caps Lock back and
    // forth while it is held.
    if (!key.repeat) {
        if (virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL)
            keys.SetToggled(virtualKey, !keys.IsToggled(virtualKey));
    }
    keys.SetDown(virtualKey, true);
    keys.SetDown(MapKeyToSidedModifier(key.keysym.scancode), true);
}

void UpdateKeyUp(KeyStateTable& keys, const SDL_KeyboardEvent& key, int32_t virtualKey)
{
    int32_t sided = MapKeyToSidedModifier(key.keysym.scancode);
    // Sided keys come in even-odd pairs, left then right. Releasing left Shift (0xA0, even) looks
    // at 0xA1, releasing right Shift (0xA1, odd) looks at 0xA0, and VK_SHIFT takes the state found
    // there.
    if (sided) {
        keys.SetDown(sided, false);
        // The plain modifier stays held while its other side is.
        int32_t other = (sided % 2 == 0) ? sided + 1 : sided - 1;
        keys.SetDown(virtualKey, keys.IsDown(other));
    } else {
        keys.SetDown(virtualKey, false);
    }
}

// Packs the second parameter of a key message: repeat count 1 in the low word, the low eight bits
// of the SDL scancode from bit 16, then flags for Alt (29), held before (30) and release (31). The
// A key, SDL scancode 4, gives 0x00040001 on a first press and 0xC0040001 on release.
intptr_t KeyLParam(const SDL_KeyboardEvent& key, bool alt, bool up, bool wasDown)
{
    uint32_t value = 1u | ((static_cast<uint32_t>(key.keysym.scancode) & 0xFF) << 16);
    if (alt)
        value |= 1u << 29;
    if (wasDown)
        value |= 1u << 30;
    if (up)
        value |= 1u << 31;
    // Built unsigned, so where intptr_t has 64 bits a release stays positive and shows only in bit
    // 31, not in the sign.
    return static_cast<intptr_t>(value);
}

} // namespace

std::vector<Message> TranslateEvents(
    const std::vector<SDL_Event>& events, KeyStateTable& keys, const WindowLookup& lookup)
{
    std::vector<Message> out;
    for (size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& event = events[i];
        WindowMapping mapping;
        // Fresh for each event, so fields a case leaves alone are zero and not left over from the
        // previous one.
        Message message;
        switch (event.type) {
        case SDL_QUIT:
            // A signal or the desktop asks the program to close.
            if (!lookup(0, mapping))
                break;
            message.window = mapping.window;
            message.message = WM_SYSCOMMAND;
            message.wParam = SC_CLOSE;
            out.push_back(message);
            break;

        case SDL_WINDOWEVENT: {
            if (!lookup(event.window.windowID, mapping))
                break;
            message.window = mapping.window;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                message.message = WM_ACTIVATE;
                message.wParam = WA_ACTIVE;
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                message.message = WM_ACTIVATE;
                message.wParam = WA_INACTIVE;
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                message.message = WM_ACTIVATE;
                // The high word 1 marks the window as minimised. The same object is then refilled
                // for WM_SIZE, whose size parameter stays 0.
                message.wParam = WA_INACTIVE | (1u << 16);
                out.push_back(message);
                message.message = WM_SIZE;
                message.wParam = SIZE_MINIMIZED;
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                message.message = WM_SIZE;
                message.wParam = SIZE_RESTORED;
                message.lParam = MakeLParam(event.window.data1, event.window.data2);
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                message.message = WM_PAINT;
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_ENTER:
                message.message = WM_SETCURSOR;
                message.lParam = MakeLParam(HTCLIENT, WM_MOUSEMOVE);
                out.push_back(message);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                message.message = WM_SYSCOMMAND;
                message.wParam = SC_CLOSE;
                out.push_back(message);
                break;
            default:
                break;
            }
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!lookup(event.key.windowID, mapping))
                break;
            bool numLock = keys.IsToggled(VK_NUMLOCK);
            int32_t virtualKey = MapKeyToVirtualKey(event.key.keysym.sym, event.key.keysym.scancode, numLock);
            if (virtualKey == 0)
                break;
            message.window = mapping.window;
            message.wParam = static_cast<uintptr_t>(virtualKey);
            if (event.type == SDL_KEYDOWN) {
                // Must be read before UpdateKeyDown, which sets the held bit and would make every
                // press look like a repeat.
                bool wasDown = keys.IsDown(virtualKey) || event.key.repeat;
                UpdateKeyDown(keys, event.key, virtualKey);
                // Read after the update, so pressing Alt itself already counts as a system key.
                // Alt with Control does not, as that pair is how AltGr appears on Windows.
                bool alt = keys.IsDown(VK_MENU) && !keys.IsDown(VK_CONTROL);
                message.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
                message.lParam = KeyLParam(event.key, alt, false, wasDown);
                int32_t typed = 0;
                // The text goes with this key only when it is the very next event; other text
                // events fall to the default case and are dropped.
                if (i + 1 < events.size() && events[i + 1].type == SDL_TEXTINPUT) {
                    std::string text = ConvertUtf8ToWindows1252(events[i + 1].text.text);
                    // Only the first character is kept, and going through unsigned char makes é
                    // 233 and not a negative number.
                    typed = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
                    ++i;
                }
                message.character = TranslateKeyToCharacter(virtualKey, keys.Bytes(), typed);
            } else {
                // Here Alt is read before the update, the reverse of key-down, so that releasing
                // Alt still sees it held.
                bool alt = keys.IsDown(VK_MENU) && !keys.IsDown(VK_CONTROL);
                UpdateKeyUp(keys, event.key, virtualKey);
                // The second test covers Alt released while Control is held, where alt is false.
                message.message = (alt || virtualKey == VK_MENU) ? WM_SYSKEYUP : WM_KEYUP;
                message.lParam = KeyLParam(event.key, alt, true, true);
                message.character = TranslateKeyToCharacter(virtualKey, keys.Bytes(), 0);
            }
            out.push_back(message);
            break;
        }

        case SDL_MOUSEMOTION: {
            if (!lookup(event.motion.windowID, mapping))
                break;
            int32_t x = 0, y = 0;
            MapPoint(mapping, event.motion.x, event.motion.y, x, y);
            message.window = mapping.window;
            message.message = WM_MOUSEMOVE;
            message.wParam = MouseKeyFlags(keys);
            message.lParam = MakeLParam(x, y);
            out.push_back(message);
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int32_t key = ButtonKey(event.button.button);
            if (key == 0 || !lookup(event.button.windowID, mapping))
                break;
            uint32_t down = 0, up = 0, doubleClick = 0;
            ButtonMessages(key, down, up, doubleClick);
            // Must come before MouseKeyFlags: a press then includes its own button in the flags
            // and a release no longer does.
            keys.SetDown(key, event.type == SDL_MOUSEBUTTONDOWN);
            int32_t x = 0, y = 0;
            MapPoint(mapping, event.button.x, event.button.y, x, y);
            message.window = mapping.window;
            // SDL counts quick clicks in a row: 1 and 3 give a plain down, 2 and 4 a double click,
            // so a fast run alternates between the two.
            if (event.type == SDL_MOUSEBUTTONDOWN)
                message.message = (event.button.clicks >= 2 && event.button.clicks % 2 == 0) ? doubleClick : down;
            else
                message.message = up;
            message.wParam = MouseKeyFlags(keys);
            message.lParam = MakeLParam(x, y);
            out.push_back(message);
            break;
        }

        case SDL_MOUSEWHEEL: {
            if (!lookup(event.wheel.windowID, mapping))
                break;
            int64_t notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (notches == 0)
                break;
            message.window = mapping.window;
            message.message = WM_MOUSEWHEEL;
            // A signed 16-bit amount in the high word: one positive notch is 0x0078, one negative
            // notch is -120, stored as 0xFF88.
            uint32_t delta = static_cast<uint32_t>(notches * WHEEL_DELTA) & 0xFFFF;
            message.wParam = (static_cast<uintptr_t>(delta) << 16) | MouseKeyFlags(keys);
            // Screen coordinates, as Windows gives them.
            message.lParam = MakeLParam(ClampToInt32(static_cast<double>(event.wheel.mouseX) + mapping.screenX),
                ClampToInt32(static_cast<double>(event.wheel.mouseY) + mapping.screenY));
            out.push_back(message);
            break;
        }

        default:
            break;
        }
    }
    return out;
}

} // namespace platform
