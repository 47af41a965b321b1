#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/Messages.h"
#include "platform/window/WindowMapping.h"

namespace platform {

class KeyStateTable;

// Finds the mapping of an SDL window id (0: the main window); false when
// the window is not ours.
using WindowLookup = std::function<bool(uint32_t windowId, WindowMapping& mapping)>;

// Turns SDL events, in order, into the Windows messages the window
// procedures read, and keeps the key-state table (keys, mouse buttons,
// toggles) up to date. A text-input event right after a key-down becomes
// that key's character. Pure apart from the table it is given.
std::vector<Message> TranslateEvents(
    const std::vector<SDL_Event>& events, KeyStateTable& keys, const WindowLookup& lookup);

} // namespace platform
