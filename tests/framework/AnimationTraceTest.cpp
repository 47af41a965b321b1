#include "framework/AnimationTrace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A single key holds its value at every time, wherever Shift moved it.
TEST(AnimationTraceTest, OneKeyGivesItsValueAtEveryTime)
{
    const struct {
        float key;
        float shift;
    } cases[] = { { -5, 3 }, { -5, 0 }, { 2, -10 }, { 0, 0 }, { 1e30f, -2e30f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        wf::AnimationTrace trace;
        trace.AddKey(c.key, 100);
        trace.Shift(c.shift);
        for (float t : { -1e9f, -7.75f, -2.0f, 0.0f, 0.5f, 1.0f, 2.9f, 1e9f, NAN }) {
            float value = 0;
            ASSERT_TRUE(trace.ValueAt(t, value));
            EXPECT_EQ(100, value) << t;
        }
    }
}

} // namespace
