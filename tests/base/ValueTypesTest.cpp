/*
 * Checks the rectangle's edge rule and the affine transform's order, inverse and turning
 * direction, using values whose results can be worked out by hand.
 */
#include "base/AffineTransform.h"
#include "base/Rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RectTest, EdgesAndCornersBelongToTheRectangle)
{
    const ph::Rect r(10, 20, 30, 40);
    for (float x : { 10.0f, 25.0f, 40.0f })
        for (float y : { 20.0f, 40.0f, 60.0f })
            EXPECT_TRUE(r.Contains(ph::Vec2(x, y))) << x << "," << y;
    // The nearest float outside each edge is already refused, so there is no tolerance. The edges
    // are 10 to 40 and 20 to 60, as the last two arguments are width and height.
    EXPECT_FALSE(r.Contains(ph::Vec2(std::nextafter(10.0f, 0.0f), 30)));
    EXPECT_FALSE(r.Contains(ph::Vec2(std::nextafter(40.0f, 100.0f), 30)));
    EXPECT_FALSE(r.Contains(ph::Vec2(20, std::nextafter(20.0f, 0.0f))));
    EXPECT_FALSE(r.Contains(ph::Vec2(20, std::nextafter(60.0f, 100.0f))));
    EXPECT_EQ(r.maxX(), 40.0f);
    EXPECT_EQ(r.maxY(), 60.0f);
}

void ExpectNear(const ph::AffineTransform& m, const ph::AffineTransform& e)
{
    EXPECT_NEAR(m.a, e.a, 1e-5f);
    EXPECT_NEAR(m.b, e.b, 1e-5f);
    EXPECT_NEAR(m.c, e.c, 1e-5f);
    EXPECT_NEAR(m.d, e.d, 1e-5f);
    EXPECT_NEAR(m.tx, e.tx, 1e-4f);
    EXPECT_NEAR(m.ty, e.ty, 1e-4f);
}

TEST(AffineTransformTest, InverseConcatenatedWithSourceIsIdentity)
{
    // The determinant is 2 * 3 - 0.5 * -1 = 6.5; an inverse exists only when it is not zero.
    const ph::AffineTransform m(2, 0.5f, -1, 3, 7, -4);
    ph::AffineTransform p = m;
    p.Concat(ph::AffineTransform::Invert(m));
    ExpectNear(p, ph::AffineTransform());
}

TEST(AffineTransformTest, ConcatAppliesThisFirst)
{
    ph::AffineTransform m = ph::AffineTransform::Scale(2, 3);
    // (1, 1) is scaled to (2, 3) and then moved to (7, 10); the other order would give (12, 24).
    m.Concat(ph::AffineTransform::Translation(5, 7));
    const ph::Vec2 p = m.TransformPoint(ph::Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 10);
}

TEST(AffineTransformTest, QuarterTurnMapsXAxisOntoYAxis)
{
    ph::AffineTransform m;
    m.Rotate(static_cast<float>(M_PI / 2));
    ph::Vec2 corners[4] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    m.TransformCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-6f);
    EXPECT_NEAR(corners[0].y, 1, 1e-6f);
    EXPECT_NEAR(corners[1].x, -1, 1e-6f);
    EXPECT_NEAR(corners[1].y, 0, 1e-6f);
}

} // namespace
