/*
 * Checks how an animation picks a cell of its texture grid for each frame and how time moves it
 * from frame to frame. The chosen cell is read back from the texture coordinates of the quad,
 * which change whenever a frame or a new grid is applied. Further tests use speeds and time steps
 * at the edge of float, and animations with an unset frame or no texture.
 */
#include "RenderFixture.h"

#include "base/Pointer.h"
#include "render/Animation.h"
#include "render/ResourceCache.h"

#include <limits>

namespace {

using AnimationTest = RenderTest;

// Texture coordinates of corner 0 in pixels.
void ExpectCorner(const pr::Animation& a, float x, float y, const char* name)
{
    EXPECT_FLOAT_EQ(a.GetQuad().v[0].tu * 256, x) << name;
    // The factors fit a 256 x 128 texture. With the 64 pixel high texture used further down, only
    // y = 0 gives a true result.
    EXPECT_FLOAT_EQ(a.GetQuad().v[0].tv * 128, y) << name;
}

TEST_F(AnimationTest, FramesFollowTheGrid)
{
    ph::Pointer<pr::Texture> texture(MakeTexture(256, 128), ph::adopt);
    // The texture holds 256 / 64 = 4 cells per row, so frame 5 is column 1 of row 1, at (64, 32).
    // Numbers outside 0 to 7 wrap both ways: 8 becomes 0, and -1 and -9 both become 7.
    struct Case {
        int frame;
        float x, y;
    } cases[] = { { 0, 0, 0 }, { 3, 192, 0 }, { 5, 64, 32 }, { -1, 192, 32 }, { 8, 0, 0 }, { -9, 192, 32 } };
    pr::Animation a(8, texture.Get(), 10, 0, 0, 64, 32);
    EXPECT_FLOAT_EQ(a.GetHotX(), 32);
    EXPECT_FLOAT_EQ(a.GetHotY(), 16);
    for (const Case& c : cases) {
        a.SetFrame(c.frame);
        ExpectCorner(a, c.x, c.y, std::to_string(c.frame).c_str());
        EXPECT_FLOAT_EQ(a.GetQuad().v[2].tu * 256 - a.GetQuad().v[0].tu * 256, 64);
    }
    // The grid starts at the rectangle's corner.
    a.SetTextureRect(16, 8, 64, 32);
    // The last case left frame 7, column 3 of row 1, giving (208, 40). The columns are still
    // counted over the full texture width; counting from x = 16 would give only 3.
    ExpectCorner(a, 16 + 3 * 64, 8 + 32, "moved grid keeps frame 7");
    // A frame width below 1 uses the first cell.
    a.SetTextureRect(16, 8, 0.5f, 32);
    a.SetFrame(5);
    ExpectCorner(a, 16, 8, "narrow frames");
}

TEST_F(AnimationTest, PlayAdvancesAndKeepsTheRemainder)
{
    ph::Pointer<pr::Texture> texture(MakeTexture(256, 64), ph::adopt);
    pr::Animation a(4, texture.Get(), 10, 0, 0, 64, 64);
    EXPECT_FALSE(a.IsPlaying());
    a.Advance(1);
    EXPECT_EQ(a.GetFrame(), 0);
    a.Play();
    // At 10 frames per second, 0.25 seconds is two frames of 0.1 with 0.05 left over for the next
    // call.
    a.Advance(0.25f);
    EXPECT_EQ(a.GetFrame(), 2);
    EXPECT_NEAR(a.GetTime(), 0.05f, 1e-6f);
    ExpectCorner(a, 128, 0, "frame 2");
    // Mode 1 runs backwards: setting it jumps to the last frame, and playing on stops at frame 0.
    a.SetMode(1);
    EXPECT_EQ(a.GetFrame(), 3);
    a.Play();
    a.Advance(10);
    EXPECT_EQ(a.GetFrame(), 0);
    EXPECT_FALSE(a.IsPlaying());
    a.Rewind(true);
    EXPECT_EQ(a.GetFrame(), 3);
}

TEST_F(AnimationTest, SpeedGuards)
{
    ph::Pointer<pr::Texture> texture(MakeTexture(256, 64), ph::adopt);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float speed : { -1.0f, 0.0f, 1e-30f, 1e30f, inf, nan }) {
        pr::Animation made(4, texture.Get(), speed, 0, 0, 64, 64);
        // Refused rates, and 0 when made, give one frame per second.
        const bool usable = speed > 0 && speed < inf;
        EXPECT_FLOAT_EQ(made.GetSpeed(), usable ? speed : 1) << speed;
        pr::Animation a(4, texture.Get(), 2, 0, 0, 64, 64);
        a.SetSpeed(speed);
        // SetSpeed (0) freezes the animation.
        EXPECT_FLOAT_EQ(a.GetSpeed(), usable || speed == 0 ? speed : 2) << speed;
        a.SetMode(6);
        a.Play();
        // The product of speed and step can be far beyond the range of int, infinite or not a
        // number, yet the frame must stay a valid index.
        for (float dt : { 0.75f, 1e30f, inf, nan })
            a.Advance(dt);
        EXPECT_GE(a.GetFrame(), 0) << speed;
        EXPECT_LT(a.GetFrame(), 4) << speed;
    }
}

TEST_F(AnimationTest, UnsetFrameReappliedAsMinusOneSelectsTheLastFrame)
{
    dir.Write("anim/strip.png", testing_support::MakePNG(128, 32, std::vector<uint32_t>(128 * 32, 0xFFFFFFFF)));
    ResourceCache cache;
    pr::Animation a("anim/strip.png");
    EXPECT_EQ(a.GetFrame(), -1);
    ASSERT_NE(a.GetTexture(), nullptr);
    a.SetFrames(4);
    // The current frame, -1, is re-applied on the new grid: the last cell.
    a.SetTextureRect(0, 0, 32, 32);
    EXPECT_EQ(a.GetFrame(), 3);
    // Cell 3 of the 128 pixel strip starts at 96, and 96 / 128 = 0.75.
    EXPECT_FLOAT_EQ(a.GetQuad().v[0].tu, 0.75f);
    EXPECT_FLOAT_EQ(a.GetQuad().v[2].tu, 1.0f);
}

TEST_F(AnimationTest, WithoutATextureNoFrameIsSet)
{
    pr::Animation a(3, nullptr, 5, 0, 0, 8, 8);
    EXPECT_EQ(a.GetFrame(), -1);
    a.Play();
    // Long enough for 50 frames, yet playing must not set one either.
    a.Advance(10);
    EXPECT_EQ(a.GetFrame(), -1);
}

} // namespace
