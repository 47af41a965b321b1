/*
 * Keeps two independent bits per key: setting one leaves the other as it was. Reads and writes by
 * key check the range first, so a key outside it reads as 0 and is ignored when set.
 */
#include "platform/input/KeyStateTable.h"

#include <cstring>

namespace platform {

KeyStateTable& KeyStateTable::Current()
{
    static KeyStateTable table;
    return table;
}

uint8_t KeyStateTable::Get(int32_t key) const
{
    if (key < 0 || key > 255)
        return 0;
    return states[key];
}

bool KeyStateTable::IsDown(int32_t key) const
{
    return (Get(key) & 0x80) != 0;
}

bool KeyStateTable::IsToggled(int32_t key) const
{
    return (Get(key) & 0x01) != 0;
}

int16_t KeyStateTable::GetKeyState(int32_t key) const
{
    // As 16 bits 0xFF80 is -128, so held gives -128, held and toggled -127, toggled alone 1.
    uint8_t value = Get(key);
    return static_cast<int16_t>(((value & 0x80) ? 0xFF80 : 0) | (value & 0x01));
}

void KeyStateTable::SetDown(int32_t key, bool down)
{
    if (key < 0 || key > 255)
        return;
    states[key] = static_cast<uint8_t>(down ? (states[key] | 0x80) : (states[key] & ~0x80));
}

void KeyStateTable::SetToggled(int32_t key, bool toggled)
{
    if (key < 0 || key > 255)
        return;
    states[key] = static_cast<uint8_t>(toggled ? (states[key] | 0x01) : (states[key] & ~0x01));
}

void KeyStateTable::Clear()
{
    std::memset(states, 0, sizeof(states));
}

} // namespace platform
