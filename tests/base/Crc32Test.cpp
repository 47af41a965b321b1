/*
 * Checks ph::Crc32 against the standard check value, its results for empty input, and zlib's crc32
 * over random bytes.
 */
#include "base/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <iostream>
#include <random>
#include <vector>

namespace {

TEST(Crc32Test, CheckValueAndEmptyInput)
{
    EXPECT_EQ(ph::Crc32("123456789", 9), 0xCBF43926u);
    // A null pointer gives 0 even with a length of 10, so the length must not lead to a read.
    EXPECT_EQ(ph::Crc32(nullptr, 10), 0u);
    EXPECT_EQ(ph::Crc32("x", 0), 0u);
}

TEST(Crc32Test, MatchesZlibOnRandomBuffers)
{
    // The seed changes with each run; it is printed and traced so that a failing run can be
    // repeated with the same bytes.
    const unsigned seed = std::random_device {}();
    std::cout << "[ seed     ] " << seed << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<unsigned char> bytes(5000);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(rng());
    // Every length and start offset around the eight-byte rounds, then long runs.
    for (uint32_t offset = 0; offset < 9; ++offset)
        for (uint32_t length = 0; length < 80; ++length)
            ASSERT_EQ(ph::Crc32(bytes.data() + offset, length), crc32(0, bytes.data() + offset, length))
                << "offset " << offset << " length " << length;
    for (int i = 0; i < 50; ++i) {
        const uint32_t offset = rng() % 100;
        // The remainder keeps offset + length below the buffer's 5000 bytes, whatever the offset.
        const uint32_t length = rng() % (bytes.size() - offset);
        ASSERT_EQ(ph::Crc32(bytes.data() + offset, length), crc32(0, bytes.data() + offset, length))
            << "offset " << offset << " length " << length;
    }
}

} // namespace
