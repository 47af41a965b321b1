/*
 * Runs ph::SetBits over a table of 32-bit words and then over a single byte, checking that bits
 * outside the mask come through unchanged whether the mask is switched on or off.
 */
#include "base/Bits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BitsTest, SetsAndClearsOnlyTheMask)
{
    struct Case {
        uint32_t flags;
        uint32_t mask;
        bool on;
        uint32_t result;
    };
    const Case cases[] = {
        { 0x0u, 0x4u, true, 0x4u },
        { 0x5u, 0x4u, true, 0x5u },
        { 0x5u, 0x4u, false, 0x1u },
        { 0x1u, 0x4u, false, 0x1u },
        { 0xFFFFFFFFu, 0x80000001u, false, 0x7FFFFFFEu },
        { 0x10u, 0x3u, true, 0x13u },
    };
    for (const Case& c : cases) {
        uint32_t flags = c.flags;
        ph::SetBits(flags, c.mask, c.on);
        EXPECT_EQ(c.result, flags) << std::hex << c.flags << " " << c.mask << " " << c.on;
    }
}

TEST(BitsTest, KeepsNarrowWordsNarrow)
{
    uint8_t flags = 0xFF;
    // The mask arrives as an int while the word is a byte: 0xFF without 0x0F leaves 0xF0.
    ph::SetBits(flags, 0x0F, false);
    EXPECT_EQ(0xF0, flags);
}

} // namespace
