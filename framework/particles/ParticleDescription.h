#pragma once

#include "base/String.h"

#include <cstddef>
#include <cstdint>

class ZEK;

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// Red, green, blue, alpha, each 0 to 1 in a description.
struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// The particle ranges of a description file (128 bytes, little-endian),
// read field by field; all zero when no file could be read.
struct ParticleDescription {
    // Not in the file: the shared particle sprite, not owned.
    pr::Animation* sprite = nullptr;
    // Particles per second.
    int32_t emission = 0;
    // Seconds; exactly -1 emits without end.
    float lifetime = 0;
    float lifeMin = 0, lifeMax = 0;
    // Radians.
    float direction = 0, spread = 0;
    // The direction turns with the emitter's movement.
    bool relative = false;
    float speedMin = 0, speedMax = 0;
    float gravityMin = 0, gravityMax = 0;
    float radialMin = 0, radialMax = 0;
    float tangentialMin = 0, tangentialMax = 0;
    float sizeStart = 0, sizeEnd = 0, sizeVariation = 0;
    float spinStart = 0, spinEnd = 0, spinVariation = 0;
    // Start red below 0 keeps the sprite's colour and animates alpha only.
    ParticleColor colorStart, colorEnd;
    float colorVariation = 0, alphaVariation = 0;
};

// Bytes of a description file; the rest of a longer file is ignored.
constexpr std::size_t particleDescriptionSize = 128;

// Parsing
// Fills the description from the bytes; false (description untouched) when
// fewer than 128 bytes are given or a float is not finite.
bool ParseParticleDescription(const void* bytes, std::size_t size, ParticleDescription& description);
// Reads the named file through the core's resource reader and parses it;
// on any failure the description is reset to zero and one warning naming
// the file is logged.
bool LoadParticleDescription(ZEK* core, const ph::string& name, ParticleDescription& description);

} // namespace wf
