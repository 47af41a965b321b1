#pragma once

#include <cstdint>

// One vertex as the batcher writes it and the device draws it: 32 bytes,
// position in target pixels (z 0..1), ARGB colour (B,G,R,A in memory), two
// texture-coordinate sets.
struct GfxVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t colour = 0;
    float tu = 0.0f, tv = 0.0f;
    float tu2 = 0.0f, tv2 = 0.0f;
};
static_assert(sizeof(GfxVertex) == 32, "the device draws the batcher's vertices as they are");

namespace platform {
using ::GfxVertex;
}
