#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Windows virtual key of an SDL key: letters and digits from the layout's
// key, punctuation from its US position (OEM keys), the number pad by Num
// Lock (on: NumPad 0-9 and Decimal; off: the navigation keys). 0 for none.
// Takes SDL key and scancode numbers.
int32_t MapKeyToVirtualKey(int32_t key, int32_t scancode, bool numLock);

// The left/right virtual key of a modifier (0xA0-0xA5), 0 for other keys.
int32_t MapKeyToSidedModifier(int32_t scancode);

// ToAscii stand-in: control characters come from the key (Backspace 8,
// Tab 9, Enter 13, Escape 27, Ctrl+letter 1-26); printable ones are the
// typed character that came with the key-down. 0 when the key gives none.
int32_t TranslateKeyToCharacter(int32_t virtualKey, const uint8_t* keyState, int32_t typedCharacter);

// UTF-8 text as Windows-1252 bytes; characters it cannot hold become "?".
std::string ConvertUtf8ToWindows1252(const std::string& text);
// Windows-1252 bytes as UTF-8.
std::string ConvertWindows1252ToUtf8(const std::string& text);

} // namespace platform
