#pragma once

#include <cstdint>

namespace pr {

// An untextured quad of the ARGB colour at x, y, w, h: depth 0, blend mode 3.
void DrawFilledRect(float x, float y, float w, float h, uint32_t colour);

} // namespace pr
