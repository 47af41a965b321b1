#pragma once

#include <cstdint>

namespace platform {

class Window;

// Where a window's events go and how its pixels map to back-buffer pixels:
// back-buffer = (window pixel - offset) / scale; screen = window pixel + origin.
struct WindowMapping {
    Window* window = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t screenX = 0;
    int32_t screenY = 0;
};

} // namespace platform
