/*
 * Supplies particle descriptions for tests, both as structs and as the bytes of a file. A struct
 * from SteadyParticles, adjusted as needed, can be passed to ParticleDescriptionBytes to get
 * matching file contents.
 */
#pragma once

#include "framework/particles/ParticleDescription.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace testing_support {

// The 128 little-endian bytes of a particle description file; offset 0
// holds junk, as files written from memory do.
inline std::string ParticleDescriptionBytes(const wf::ParticleDescription& d)
{
    std::string bytes(wf::particleDescriptionSize, '\0');
    // Shifting fixes the byte order whatever the host: 0xDEADBEEF is stored as EF BE AD DE.
    auto word = [&](std::size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto real = [&](std::size_t offset, float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        word(offset, v);
    };
    word(0, 0xDEADBEEF);
    word(4, static_cast<uint32_t>(d.emission));
    real(8, d.lifetime);
    real(12, d.lifeMin);
    real(16, d.lifeMax);
    real(20, d.direction);
    real(24, d.spread);
    bytes[28] = d.relative ? 1 : 0;
    // Non-zero filler after the one-byte flag: a reader that took all four bytes as the flag would
    // see true even when relative is false.
    bytes[29] = bytes[30] = bytes[31] = '\x7F';
    // The order here is the file layout: entry i goes to offset 32 + 4 * i, so sizeStart, entry 8,
    // lands at 64. The 24 floats end exactly at byte 128.
    const float rest[] = { d.speedMin, d.speedMax, d.gravityMin, d.gravityMax, d.radialMin, d.radialMax,
        d.tangentialMin, d.tangentialMax, d.sizeStart, d.sizeEnd, d.sizeVariation, d.spinStart, d.spinEnd,
        d.spinVariation, d.colorStart.r, d.colorStart.g, d.colorStart.b, d.colorStart.a, d.colorEnd.r, d.colorEnd.g,
        d.colorEnd.b, d.colorEnd.a, d.colorVariation, d.alphaVariation };
    for (std::size_t i = 0; i < sizeof rest / sizeof rest[0]; ++i)
        real(32 + 4 * i, rest[i]);
    return bytes;
}

// A steady emitter: particles live exactly `life` seconds, white, opaque,
// size 1, no motion.
inline wf::ParticleDescription SteadyParticles(int32_t rate, float lifetime, float life)
{
    // Speeds, gravity and spin are not set below, so the lack of motion rests on the defaults of
    // wf::ParticleDescription.
    wf::ParticleDescription d;
    d.emission = rate;
    d.lifetime = lifetime;
    d.lifeMin = d.lifeMax = life;
    d.sizeStart = d.sizeEnd = 1;
    d.colorStart = d.colorEnd = { 1, 1, 1, 1 };
    return d;
}

} // namespace testing_support
