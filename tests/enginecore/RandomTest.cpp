/*
 * Checks that a seed fixes the random sequence and that results stay within the requested bounds,
 * ends included.
 */
#include <gtest/gtest.h>

#include <climits>

#include "enginecore/ZEK_Impl.h"

TEST(Random, KnownSequenceFromSeedOne)
{
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->Rng_SetSeed(1);
    EXPECT_EQ(core->Rng_NextInt(0, 9), 9);
    EXPECT_NEAR(core->Rng_NextFloat(0.0f, 1.0f), 0.7818f, 1e-4);
    // Seeding again restarts the sequence, so the first integer repeats although other numbers
    // were drawn in between.
    core->Rng_SetSeed(1);
    EXPECT_EQ(core->Rng_NextInt(0, 9), 9);
    core->System_Release();
}

TEST(Random, RangesStayInside)
{
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->Rng_SetSeed(12345);
    for (int i = 0; i < 10000; ++i) {
        EXPECT_EQ(core->Rng_NextInt(5, 5), 5);
        int32_t value = core->Rng_NextInt(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        float f = core->Rng_NextFloat(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Reversed and whole ranges never divide by zero.
    EXPECT_EQ(core->Rng_NextInt(9, 0), 9);
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits. Only the call's return
    // matters, not its value.
    core->Rng_NextInt(INT_MIN, INT_MAX);
    core->System_Release();
}
