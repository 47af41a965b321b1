#include "framework/animation/AnimationTrace.h"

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

// Between and around its keys a track gives their values, never one beyond
// them, also when all keys lie before time 0 or Shift moved them there.
TEST(AnimationTraceTest, ValuesStayBetweenTheEndKeys)
{
    const struct {
        float first, second, shift, t, value;
    } cases[] = {
        { -2, -1, 0, -1.5f, 5 },
        { -2, -1, 0, -0.5f, 10 },
        { -2, -1, 0, -3, 0 },
        { 1, 2, -5, -2.5f, 10 },
        { 1, 2, -5, -3.5f, 5 },
        { 0, 1, 0, 0.5f, 5 },
        { 0, 1, 0, 2, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        wf::AnimationTrace trace;
        trace.AddKey(c.first, 0);
        trace.AddKey(c.second, 10);
        trace.Sort();
        trace.Shift(c.shift);
        float value = -1;
        ASSERT_TRUE(trace.ValueAt(c.t, value));
        EXPECT_FLOAT_EQ(c.value, value);
    }
}

} // namespace
