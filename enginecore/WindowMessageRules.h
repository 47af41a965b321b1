#pragma once

#include <cstdint>

// Where window procedures that share the engine core's message translation
// differ: the core's own and an application shell's.
struct WindowMessageRules {
    // Asked on the close command; null allows it.
    bool (*exitAllowed)() = nullptr;
    // Alt+F4 asks exitAllowed before its default processing too.
    bool askExitOnAltF4 = false;
    // Tab held with Alt is queued as a key down.
    bool queueAltTab = true;
    // Where the last queued move was (starts at 0, 0); a move to the same
    // place is dropped. Null: every move is queued.
    int32_t* lastMoveX = nullptr;
    int32_t* lastMoveY = nullptr;
};
