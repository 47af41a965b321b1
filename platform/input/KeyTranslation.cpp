/*
 * Turns SDL key numbers into Windows virtual keys, virtual keys into characters, and text between
 * UTF-8 and Windows-1252. MapKeyToVirtualKey tries the number pad first, then the character the
 * layout puts on the key, then the US position, and falls back on the table in MapByScancode. Both
 * text directions rest on Windows1252CodePoint, so they agree on the special bytes 0x80-0x9F. No
 * state is kept between calls; held keys and Num Lock come in as arguments.
 */
#include "platform/input/KeyTranslation.h"

#include <SDL.h>

#include "platform/input/VirtualKeys.h"
#include "platform/input/Windows1252.h"

namespace platform {

namespace {

// Gives -1, not 0, for keys off the number pad; the caller takes anything from 0 up as the answer.
// The operators and Enter ignore Num Lock.
int32_t MapKeypad(SDL_Scancode scancode, bool numLock)
{
    struct Pad {
        SDL_Scancode scancode;
        int32_t on;
        int32_t off;
    };
    static const Pad pads[] = {
        { SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT },
        { SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END },
        { SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN },
        { SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT },
        { SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT },
        { SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x0C },
        { SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT },
        { SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME },
        { SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP },
        { SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR },
        { SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE },
    };
    for (const Pad& pad : pads) {
        if (pad.scancode == scancode)
            return numLock ? pad.on : pad.off;
    }
    switch (scancode) {
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    default:
        return -1;
    }
}

int32_t MapByScancode(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0xE2;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_RETURN:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_LGUI:
        return VK_LWIN;
    case SDL_SCANCODE_RGUI:
        return VK_RWIN;
    case SDL_SCANCODE_APPLICATION:
        return VK_APPS;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK_SCROLL;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    default:
        break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // SDL numbers F13-F24 apart from F1-F12, so they need their own offset: F14 becomes VK_F1 +
    // 13.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
    return 0;
}

// Writes one to three bytes, which covers code points up to 0xFFFF; Windows-1252 needs none
// higher. The euro sign, 0x20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

int32_t MapKeyToVirtualKey(int32_t key, int32_t scancodeNumber, bool numLock)
{
    // Numbers outside SDL's range are no scancode (nor a valid enum value).
    const SDL_Scancode scancode = scancodeNumber >= 0 && scancodeNumber < SDL_NUM_SCANCODES
        ? static_cast<SDL_Scancode>(scancodeNumber)
        : SDL_SCANCODE_UNKNOWN;
    int32_t pad = MapKeypad(scancode, numLock);
    if (pad >= 0)
        return pad;
    // The layout wins over the position here: on a French keyboard the key at the US Q position
    // carries 'a' and gives 'A', not 'Q'.
    if (key >= 'a' && key <= 'z')
        return static_cast<int32_t>(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return static_cast<int32_t>(key);
    // Layouts whose letter keys carry other characters keep the US letter.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // Reached when the digit row carries other characters, as '&' on a French 1 key. SDL orders
    // the row 1-9 and then 0, so 0 cannot share this range.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return MapByScancode(scancode);
}

int32_t MapKeyToSidedModifier(int32_t scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_RCONTROL;
    case SDL_SCANCODE_LALT:
        return VK_LMENU;
    case SDL_SCANCODE_RALT:
        return VK_RMENU;
    default:
        return 0;
    }
}

// The four fixed keys are settled before the state is looked at. keyState may be null, which
// counts as no modifier held.
int32_t TranslateKeyToCharacter(int32_t virtualKey, const uint8_t* keyState, int32_t typedCharacter)
{
    switch (virtualKey) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    bool ctrl = keyState && (keyState[VK_CONTROL] & 0x80) != 0;
    bool alt = keyState && (keyState[VK_MENU] & 0x80) != 0;
    // Ctrl+C gives 3. With Alt held as well the typed character is used, since Ctrl+Alt is how
    // AltGr appears on Windows and it must still type its own sign.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    return typedCharacter & 0xFF;
}

// Decodes one sequence per pass. A failure writes a single '?' and uses up at least one byte, so
// the output is never longer than the input.
std::string ConvertUtf8ToWindows1252(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t codePoint = 0;
        size_t length = 1;
        // The top bits of the lead byte give the length, the rest the first bits of the code
        // point: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9, é.
        if (c < 0x80) {
            codePoint = c;
        } else if ((c & 0xE0) == 0xC0) {
            codePoint = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            codePoint = c & 0x0F;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            codePoint = c & 0x07;
            length = 4;
        } else {
            // A continuation byte with no lead before it, or a byte that never starts a sequence.
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end becomes one '?' and ends the text; this also keeps text[i
        // + k] below in range.
        if (i + length > text.size()) {
            out += '?';
            break;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            // Skips the lead byte only, so the byte that broke the sequence is read afresh: C3 41
            // gives ?A.
            ++i;
            continue;
        }
        i += length;
        // These ranges have the same numbers in both sets. 0 is settled here too, so it never
        // enters the search below.
        if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
            out += static_cast<char>(codePoint);
            continue;
        }
        // The rest can only match one of the 32 special bytes, as the euro sign does 0x80.
        char mapped = '?';
        for (int k = 0x80; k < 0xA0; ++k) {
            if (Windows1252CodePoint(static_cast<unsigned char>(k)) == codePoint) {
                mapped = static_cast<char>(k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

std::string ConvertWindows1252ToUtf8(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        const uint32_t codePoint = Windows1252CodePoint(c);
        // A byte whose code point comes back as 0 is written as '?'.
        AppendUtf8(out, codePoint ? codePoint : '?');
    }
    return out;
}

} // namespace platform
