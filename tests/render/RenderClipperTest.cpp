/*
 * Checks that a clipper keeps its on/off state apart from its rectangle: a reset turns clipping
 * off but leaves the width at 30, and assigning from a reset clipper turns the target off too.
 */
#include "render/RenderClipper.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderClipperTest, SetResetAndAssign)
{
    pr::RenderClipper a;
    EXPECT_FALSE(a.IsClipping());
    a.SetClippingRect(1, 2, 30, 40);
    EXPECT_TRUE(a.IsClipping());
    pr::RenderClipper b;
    b.AssignClippingRect(a);
    EXPECT_TRUE(b.IsClipping());
    EXPECT_EQ(b.GetClipX(), 1);
    EXPECT_EQ(b.GetClipY(), 2);
    EXPECT_EQ(b.GetClipW(), 30);
    EXPECT_EQ(b.GetClipH(), 40);
    a.ResetClippingRect();
    EXPECT_FALSE(a.IsClipping());
    EXPECT_EQ(a.GetClipW(), 30);
    b.AssignClippingRect(a);
    EXPECT_FALSE(b.IsClipping());
}

} // namespace
