/*
 * Draws sprites on the recording device and compares the corners, texture coordinates and colours
 * of the resulting quads with values worked out by hand. Textures are made from pixels in memory
 * or written as a picture to the temporary folder, and the fixture's Drawn wraps the drawing in a
 * scene. Other tests read the sprite's own state: its colour, its hot spot, its quad after a
 * change of texture and whether a point hits an opaque texel. A last one covers the plain filled
 * rectangle.
 */
#include "RenderFixture.h"

#include "base/Pointer.h"
#include "render/DrawFilledRect.h"
#include "render/ResourceCache.h"
#include "render/Sprite.h"

#include <cmath>
#include <limits>

namespace {

using SpriteTest = RenderTest;

// Corners run clockwise on screen from the top left: top right, bottom right, bottom left.
struct Corners {
    float x[4];
    float y[4];
};

// The sprite is 20 x 10 with its hot spot at (10, 5), so drawing at (100, 50) puts the top left at
// (90, 45). Scaling grows it about the hot spot: 100 - 10 * 2 = 80 and 50 - 5 * 3 = 35. A quarter
// turn takes the top left offset (-10, -5) to (5, -10), which lands on (105, 40). DrawStretched
// takes two opposite corners, not a width and height.
TEST_F(SpriteTest, GeometryTable)
{
    ph::Pointer<pr::Texture> texture(MakeTexture(64, 32), ph::adopt);
    const float pi = 3.14159265f;
    struct Case {
        const char* name;
        std::function<void(pr::Sprite&)> draw;
        Corners want;
    } cases[] = {
        { "draw about the hot spot", [](pr::Sprite& s) { s.Draw(100, 50); },
            { { 90, 110, 110, 90 }, { 45, 45, 55, 55 } } },
        { "scaled", [](pr::Sprite& s) { s.DrawTransformed(100, 50, 0, 2, 3); },
            { { 80, 120, 120, 80 }, { 35, 35, 65, 65 } } },
        { "vertical scale 0 takes the horizontal", [](pr::Sprite& s) { s.DrawTransformed(100, 50, 0, 2, 0); },
            { { 80, 120, 120, 80 }, { 40, 40, 60, 60 } } },
        // A quarter turn clockwise on screen: (ox, oy) -> (-oy, ox).
        { "rotated", [&](pr::Sprite& s) { s.DrawTransformed(100, 50, pi / 2, 1, 1); },
            { { 105, 105, 95, 95 }, { 40, 60, 60, 40 } } },
        { "stretched ignores the hot spot", [](pr::Sprite& s) { s.DrawStretched(1, 2, 30, 40); },
            { { 1, 30, 30, 1 }, { 2, 2, 40, 40 } } },
        { "faded draws in place", [](pr::Sprite& s) { s.DrawFaded(100, 50, 0.5f); },
            { { 90, 110, 110, 90 }, { 45, 45, 55, 55 } } },
    };
    for (const Case& c : cases) {
        // A new sprite per row, so nothing a draw leaves behind can reach the next one.
        pr::Sprite sprite(texture.Get(), 8, 4, 20, 10);
        sprite.SetHotSpot(10, 5);
        const auto quads = Drawn([&] { c.draw(sprite); });
        ASSERT_EQ(quads.size(), 1u) << c.name;
        for (int i = 0; i < 4; ++i) {
            // Compared with a tolerance because pi is rounded and the turn goes through sine and
            // cosine.
            EXPECT_NEAR(quads[0].v[i].x, c.want.x[i], 1e-4) << c.name << " corner " << i;
            EXPECT_NEAR(quads[0].v[i].y, c.want.y[i], 1e-4) << c.name << " corner " << i;
        }
        // Texture coordinates of the rectangle 8, 4, 20, 10 on 64 x 32.
        EXPECT_FLOAT_EQ(quads[0].v[0].tu, 8.0f / 64);
        EXPECT_FLOAT_EQ(quads[0].v[0].tv, 4.0f / 32);
        // The far edges are left + width and top + height: (8 + 20) / 64 and (4 + 10) / 32.
        EXPECT_FLOAT_EQ(quads[0].v[2].tu, 28.0f / 64);
        EXPECT_FLOAT_EQ(quads[0].v[2].tv, 14.0f / 32);
        EXPECT_NE(quads[0].texture, nullptr);
    }
}

// The alpha is 255 times the factor, cut to a whole number: 0.5 gives 127.5 and so 127. Factors
// outside 0 to 1 are held at the ends, and not-a-number counts as 0. The limit has to come before
// the conversion, since turning 1e30 or not-a-number into an integer is undefined in C++.
TEST_F(SpriteTest, FadedAlphaIsClampedAndTheColourRestored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float factor;
        uint32_t alpha;
    } cases[] = { { 0.5f, 127 }, { 1, 255 }, { 0, 0 }, { 2, 255 }, { 1e30f, 255 }, { -1, 0 }, { nan, 0 } };
    for (const Case& c : cases) {
        pr::Sprite sprite(nullptr, 0, 0, 4, 4);
        sprite.SetColor("FF102030");
        const auto quads = Drawn([&] { sprite.DrawStretchedFaded(0, 0, 4, 4, c.factor); });
        ASSERT_EQ(quads.size(), 1u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(quads[0].v[i].colour, (c.alpha << 24) | 0x102030u) << c.factor;
        // The fade holds for one draw; if the colour were not put back, later draws would stay
        // faded.
        EXPECT_EQ(sprite.GetColor(), 0xFF102030u);
    }
}

// The text is hex in the order alpha, red, green, blue. It reads back unchanged and is stored at
// all four corners.
TEST_F(SpriteTest, ColourText)
{
    pr::Sprite sprite(nullptr, 0, 0, 1, 1);
    sprite.SetColor("80FF0000");
    EXPECT_EQ(sprite.GetColorStr(), "80FF0000");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sprite.GetQuad().v[i].colour, 0x80FF0000u);
}

TEST_F(SpriteTest, WithoutATextureIsAnUntexturedUnitQuad)
{
    pr::Sprite sprite("nowhere/missing");
    EXPECT_EQ(sprite.GetTexture(), nullptr);
    EXPECT_EQ(sprite.GetWidth(), 1);
    EXPECT_EQ(sprite.GetHeight(), 1);
    EXPECT_FALSE(sprite.IsOpaqueAt(0, 0));
    const auto quads = Drawn([&] { sprite.Draw(5, 5); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, nullptr);
    // Drawn at 5 and one pixel wide, the quad ends at 6, so the hot spot of this unit sprite lies
    // at x = 0.
    EXPECT_FLOAT_EQ(quads[0].v[2].x, 6);
}

TEST_F(SpriteTest, FromANameTakesThePictureAndCentresTheHotSpot)
{
    dir.Write("tex/a.png", testing_support::MakePNG(6, 4, std::vector<uint32_t>(24, 0xFFFFFFFF)));
    // The cache has to exist before the sprite, which looks its picture up by name. The check that
    // follows expects the same texture object from both, not a second copy.
    ResourceCache cache;
    pr::Sprite sprite("tex/a.png");
    ASSERT_EQ(sprite.GetTexture(), cache.GetTexture("tex/a.png"));
    EXPECT_EQ(sprite.GetWidth(), 6);
    EXPECT_EQ(sprite.GetHeight(), 4);
    // Half the picture's size: 6 / 2 and 4 / 2.
    EXPECT_EQ(sprite.GetHotX(), 3);
    EXPECT_EQ(sprite.GetHotY(), 2);
    EXPECT_FLOAT_EQ(sprite.GetQuad().v[2].tu, 1);
    // The point falls in the last texel, column 5 and row 3, so the rectangle covers the whole
    // picture.
    EXPECT_TRUE(sprite.IsOpaqueAt(5.5f, 3.5f));
}

// The pixel rectangle stays and the texture coordinates are worked out again for the new size:
// left 8 / 64, bottom (8 + 16) / 128. Keeping the old 8 / 32 would point at pixel 16 of the larger
// texture.
TEST_F(SpriteTest, AssignTextureKeepsAddressingTheSamePixels)
{
    ph::Pointer<pr::Texture> small(MakeTexture(32, 32), ph::adopt);
    ph::Pointer<pr::Texture> large(MakeTexture(64, 128), ph::adopt);
    pr::Sprite sprite(small.Get(), 8, 8, 16, 16);
    sprite.AssignTexture(large.Get());
    EXPECT_EQ(sprite.GetTexture(), large.Get());
    EXPECT_FLOAT_EQ(sprite.GetQuad().v[0].tu, 8.0f / 64);
    EXPECT_FLOAT_EQ(sprite.GetQuad().v[2].tv, 24.0f / 128);
    EXPECT_EQ(sprite.GetQuad().texture, large->GetNative());
    sprite.AssignTexture(nullptr);
    EXPECT_EQ(sprite.GetQuad().texture, nullptr);
    // Without a texture the size counts as 1, so the coordinate is the plain pixel position, 8 /
    // 1.
    EXPECT_FLOAT_EQ(sprite.GetQuad().v[0].tu, 8.0f);
}

// The point must lie inside the sprite, with the right edge excluded, and is then moved by the
// rectangle's origin and wrapped onto the texture. At origin 3 the point 2 is column 5, which
// wraps to the opaque 1; at origin -2 the point 1 is column -1, which wraps to the transparent 3.
// Comparisons with not-a-number are false, so a test that only rejects x < 0 or x >= w would let
// it through.
TEST_F(SpriteTest, IsOpaqueAtTable)
{
    // 4 x 4: the left half opaque, the right half transparent.
    std::vector<uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = x < 2 ? 0xFF00FF00 : 0x0000FF00;
    ph::Pointer<pr::Texture> texture(MakeTexture(4, 4, pixels), ph::adopt);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float rx, rw;
        float x, y;
        bool opaque;
    } cases[] = {
        { "opaque texel", 0, 4, 1, 1, true },
        { "transparent texel", 0, 4, 2.5f, 1, false },
        { "x = w is outside", 0, 4, 4, 1, false },
        { "negative is outside", 0, 4, -0.5f, 1, false },
        { "offset rectangle", 2, 2, 0, 0, false },
        // A rectangle past the texture wraps back onto it.
        { "wraps past the right edge", 3, 4, 2, 0, true },
        { "wraps from a negative rectangle", -2, 4, 1, 0, false },
        { "negative rectangle reaches opaque", -3, 4, 0, 0, true },
        { "wide rectangle, far texel", 0, 1e9f, 4.0e8f, 0, true },
        { "infinite", 0, 4, inf, 1, false },
        { "not a number", 0, 4, nan, 1, false },
        { "y not a number", 0, 4, 1, nan, false },
    };
    for (const Case& c : cases) {
        // The top is 0 and the height 4 in each row; only the left edge and the width vary.
        pr::Sprite sprite(texture.Get(), c.rx, 0, c.rw, 4);
        EXPECT_EQ(sprite.IsOpaqueAt(c.x, c.y), c.opaque) << c.name;
    }
}

// The local quad is measured from the sprite's own rectangle, not from a place on screen, so its
// far corner is (20, 10). Blend mode and texture have to come along with it.
TEST_F(SpriteTest, LocalQuadSpansTheRectangle)
{
    ph::Pointer<pr::Texture> texture(MakeTexture(64, 32), ph::adopt);
    pr::Sprite sprite(texture.Get(), 0, 0, 20, 10);
    sprite.SetBlendMode(3);
    const GfxQuad local = sprite.GetLocalQuad();
    EXPECT_FLOAT_EQ(local.v[1].x, 20);
    EXPECT_FLOAT_EQ(local.v[2].x, 20);
    EXPECT_FLOAT_EQ(local.v[2].y, 10);
    EXPECT_FLOAT_EQ(local.v[3].y, 10);
    EXPECT_EQ(local.blend, 3);
    EXPECT_EQ(local.texture, texture->GetNative());
}

TEST_F(SpriteTest, FilledRect)
{
    const auto quads = Drawn([] { pr::DrawFilledRect(10, 20, 30, 40, 0x80112233); });
    ASSERT_EQ(quads.size(), 1u);
    // The third and fourth arguments are a width and a height: 10 + 30 = 40 and 20 + 40 = 60.
    const float xs[4] = { 10, 40, 40, 10 }, ys[4] = { 20, 20, 60, 60 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[0].v[i].x, xs[i]);
        EXPECT_FLOAT_EQ(quads[0].v[i].y, ys[i]);
        EXPECT_FLOAT_EQ(quads[0].v[i].z, 0);
        EXPECT_EQ(quads[0].v[i].colour, 0x80112233u);
    }
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[0].colorOp, platform::ColorOp::Add);
}

} // namespace
