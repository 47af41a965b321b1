#pragma once

#include <cstdint>

namespace platform {

// The 256-byte keyboard state by virtual key, mouse buttons (1, 2, 4)
// included: bit 7 = held, bit 0 = toggled (Caps, Num and Scroll Lock).
class KeyStateTable {
public:
    // The process-wide table the message pump keeps up to date.
    static KeyStateTable& Current();

    // Queries; keys outside 0-255 are never held nor toggled.
    uint8_t Get(int32_t key) const;
    bool IsDown(int32_t key) const;
    bool IsToggled(int32_t key) const;
    // GetKeyState stand-in: negative when held, low bit the toggle.
    int16_t GetKeyState(int32_t key) const;
    const uint8_t* Bytes() const { return states; }

    // Updates
    void SetDown(int32_t key, bool down);
    void SetToggled(int32_t key, bool toggled);
    void Clear();

private:
    uint8_t states[256] = {};
};

} // namespace platform
