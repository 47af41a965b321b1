/*
 * Checks the sprite element against recorded quads: the colours and corners it draws, the points
 * it hits, and what it shares with its animation. The fixture builds animations over small
 * textures and renders a tree under a new stamp for each pass. Tests place the sprite, render once
 * and then ask for hits or world bounds, so these follow the transform of that render.
 */
#include "render/RenderFixture.h"

#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/SpriteElement.h"
#include "render/Animation.h"

#include <cmath>
#include <functional>

namespace {

using wf::SpriteElement;

class SpriteElementTest : public RenderTest {
protected:
    // A one-frame animation over a whole w x h texture of the pixels, its
    // hot spot at the top-left corner.
    ph::Pointer<pr::Animation> MakeAnimation(int w, int h, const std::vector<uint32_t>& argb)
    {
        // The local pointer lets go of the texture on return, so the animation has to keep its own
        // reference to it.
        ph::Pointer<pr::Texture> texture(MakeTexture(w, h, argb), ph::adopt);
        ph::Pointer<pr::Animation> animation(
            new pr::Animation(1, texture.Get(), 0, 0, 0, float(w), float(h)), ph::adopt);
        animation->SetHotSpot(0, 0);
        return animation;
    }

    // Renders the tree once with a fresh stamp; the quads it drew.
    std::vector<platform::FakeQuad> RenderOnce(wf::Object* root)
    {
        ++stamp;
        return Drawn([&] { root->RenderTree(stamp); });
    }

    int stamp = 0;
};

TEST_F(SpriteElementTest, RenderColourTable)
{
    struct Case {
        const char* name;
        float parentOpacity;
        float opacity;
        // 0 for none; else the element's own colour.
        uint32_t ownColor;
        bool ignoresParent;
        // 0 when nothing is drawn.
        uint32_t expected;
    };
    // The base colour is the element's own if set, otherwise the animation's; its alpha is
    // multiplied by both opacities and cut down to a whole number. So 255 * 0.5 = 127.5 gives
    // 0x7F, 128 * 0.5 gives 0x40, 255 * 0.01 = 2.55 gives 2, and 192 * 0.25 gives 0x30. At 0.005
    // the alpha would still be 1, so it is an opacity threshold that stops the drawing, and 0.01
    // already passes it.
    const Case cases[] = {
        { "parent halves the alpha", 0.5f, 1, 0, false, 0x7F336699u },
        { "opaque as it is", 1, 1, 0, false, 0xFF336699u },
        { "own colour wins over the animation's", 1, 0.5f, 0x80FFFFFFu, false, 0x40FFFFFFu },
        { "parent ignored", 0.5f, 1, 0, true, 0xFF336699u },
        { "0.005 draws nothing", 1, 0.005f, 0, false, 0 },
        { "just at the threshold", 1, 0.01f, 0, false, 0x02336699u },
        { "own colour with alpha 0xC0 faded by a quarter", 0.25f, 1, 0xC0102030u, false, 0x30102030u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::AutoreleasePool pool;
        ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
        root->SetOpacity(c.parentOpacity);
        ph::Pointer<SpriteElement> sprite(new SpriteElement, ph::adopt);
        // 8 x 4 white pixels, one for each texel.
        ph::Pointer<pr::Animation> animation = MakeAnimation(8, 4, std::vector<uint32_t>(32, 0xFFFFFFFFu));
        animation->SetColorValue(0xFF336699u);
        sprite->SetAnimation(animation);
        sprite->SetXY(10, 20);
        sprite->SetOpacity(c.opacity);
        sprite->SetIgnoresParentOpacity(c.ignoresParent);
        if (c.ownColor)
            sprite->SetBlendColor(c.ownColor);
        root->Add(sprite);

        const auto quads = RenderOnce(root);
        if (!c.expected) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(1u, quads.size());
        // The corners run from top left to top right, bottom right and bottom left: the position
        // (10, 20) plus the 8 x 4 frame, as the hot spot is at its corner.
        const float x[4] = { 10, 18, 18, 10 };
        const float y[4] = { 20, 20, 24, 24 };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.expected, quads[0].v[i].colour) << "corner " << i;
            EXPECT_FLOAT_EQ(x[i], quads[0].v[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(y[i], quads[0].v[i].y) << "corner " << i;
        }
        // The animation's own quad keeps its colour.
        EXPECT_EQ(0xFF336699u, animation->GetColor());
    }
}

TEST_F(SpriteElementTest, HitTable)
{
    const float quarter = 3.14159265f / 4;
    // 4 x 4: the left two columns opaque, the right two fully transparent.
    std::vector<uint32_t> pixels(16);
    // i % 4 is the column. Both halves share the same white and differ only in alpha, so alpha
    // alone decides a hit.
    for (int i = 0; i < 16; ++i)
        pixels[i] = (i % 4) < 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    struct Case {
        const char* name;
        std::function<void(SpriteElement&)> setup;
        float x, y;
        bool hit;
    };
    // The sprite stands at (100, 100). Unscaled, x 101 falls in opaque column 1 and 103 in
    // transparent column 3, while 104.5 is past the right edge at 104. Scaled by 4, 107 maps to 7
    // / 4 = 1.75, column 1, and 109 to 2.25, column 2.
    const Case cases[] = {
        { "opaque texel", [](SpriteElement&) {}, 101, 101, true },
        { "transparent texel", [](SpriteElement&) {}, 103, 101, false },
        { "transparent texel, bounds only", [](SpriteElement& s) { s.SetHitTestBoundsOnly(true); }, 103, 101, true },
        { "outside the frame, bounds only", [](SpriteElement& s) { s.SetHitTestBoundsOnly(true); }, 104.5f, 101,
            false },
        { "scaled up: opaque", [](SpriteElement& s) { s.SetScale(4); }, 107, 115, true },
        { "scaled up: transparent", [](SpriteElement& s) { s.SetScale(4); }, 109, 115, false },
        // Turned 45 degrees about its middle: (2, 0) from the middle lies in
        // the diamond, (1.8, 1.8) lies in the world box but off the frame.
        { "rotated: inside the turned frame",
            [&](SpriteElement& s) {
                // With the hot spot in the middle of the frame and placed at (102, 102), the turn
                // leaves the middle where it was. The corners then reach 2.83 along each axis, so
                // a point 2 to the right is inside.
                s.SetHitTestBoundsOnly(true);
                s.SetHotSpot(2, 2);
                s.SetXY(102, 102);
                s.SetAngle(quarter);
            },
            104, 102, true },
        { "rotated: a corner of the world box",
            [&](SpriteElement& s) {
                // The turned sides face the diagonals and lie 2 from the middle. The point is
                // about 2.55 away on a diagonal, so it is off the frame although 1.8 is within the
                // 2.83 of the world box.
                s.SetHitTestBoundsOnly(true);
                s.SetHotSpot(2, 2);
                s.SetXY(102, 102);
                s.SetAngle(quarter);
            },
            103.8f, 103.8f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::AutoreleasePool pool;
        ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
        ph::Pointer<SpriteElement> sprite(new SpriteElement, ph::adopt);
        sprite->SetAnimation(MakeAnimation(4, 4, pixels));
        sprite->SetXY(100, 100);
        // Runs after the default position so that the rotated cases can replace it, and before the
        // render so that the frame already uses it.
        c.setup(*sprite);
        root->Add(sprite);
        RenderOnce(root);
        EXPECT_EQ(c.hit, sprite->HitTest(c.x, c.y));
    }
}

TEST_F(SpriteElementTest, WithoutAnimationNothingIsDrawnOrHit)
{
    ph::AutoreleasePool pool;
    ph::Pointer<SpriteElement> sprite(new SpriteElement, ph::adopt);
    sprite->SetBlendMode(3);
    // The blend mode is kept in the animation's quad, so without an animation the set value is
    // dropped and -1 is returned.
    EXPECT_EQ(-1, sprite->GetBlendMode());
    EXPECT_TRUE(RenderOnce(sprite).empty());
    EXPECT_FALSE(sprite->HitTest(0, 0));
    // Testing bounds only does not help either, as there is no frame to take bounds from.
    sprite->SetHitTestBoundsOnly(true);
    EXPECT_FALSE(sprite->HitTest(0, 0));
}

TEST_F(SpriteElementTest, CornersFollowANewAnimationAndTheHotSpotIsShared)
{
    ph::AutoreleasePool pool;
    ph::Pointer<SpriteElement> sprite(new SpriteElement, ph::adopt);
    ph::Pointer<pr::Animation> small = MakeAnimation(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    ph::Pointer<pr::Animation> wide = MakeAnimation(16, 2, std::vector<uint32_t>(32, 0xFFFFFFFFu));
    sprite->SetAnimation(small);
    sprite->SetXY(-50, -60);
    RenderOnce(sprite);
    EXPECT_EQ(ph::Rect(-50, -60, 4, 4), sprite->GetWorldBounds());
    // Same hot spot (0, 0): the corners still follow the new frame.
    sprite->SetAnimation(wide);
    RenderOnce(sprite);
    EXPECT_EQ(ph::Rect(-50, -60, 16, 2), sprite->GetWorldBounds());
    EXPECT_EQ(ph::Rect(0, 0, 16, 2), sprite->GetBounds());

    sprite->SetHotSpot(8, 1);
    // The element writes its hot spot and blend mode through to the animation, so other elements
    // using the same animation would be affected as well.
    EXPECT_FLOAT_EQ(8, wide->GetHotX());
    EXPECT_FLOAT_EQ(1, wide->GetHotY());
    sprite->SetBlendMode(5);
    EXPECT_EQ(5, wide->GetQuad().blend);
    EXPECT_EQ(5, sprite->GetBlendMode());

    // An animation's own hot spot becomes the element's.
    small->SetHotSpot(2, 3);
    // The change to small took place while it was not attached; the element takes the hot spot
    // over when the animation is set again.
    sprite->SetAnimation(small);
    EXPECT_EQ(ph::Vec2(2, 3), sprite->GetCenter());
}

TEST_F(SpriteElementTest, HiddenAnimationStandsStill)
{
    ph::AutoreleasePool pool;
    ph::Pointer<pr::Texture> texture(MakeTexture(32, 8), ph::adopt);
    // Four 8 x 8 frames at ten per second. 0.15 s leads to frame 1 with 0.05 s left over; the 0.5
    // s while hidden must not count, and another 0.1 s leads to frame 2.
    ph::Pointer<pr::Animation> animation(new pr::Animation(4, texture.Get(), 10, 0, 0, 8, 8), ph::adopt);
    animation->SetMode(4);
    animation->Play();
    ph::Pointer<SpriteElement> sprite(new SpriteElement, ph::adopt);
    sprite->SetAnimation(animation);
    sprite->Update(0.15f);
    const int frame = animation->GetFrame();
    EXPECT_EQ(1, frame);
    sprite->Hide();
    sprite->Update(0.5f);
    EXPECT_EQ(frame, animation->GetFrame());
    sprite->Show();
    sprite->Update(0.1f);
    EXPECT_EQ(frame + 1, animation->GetFrame());
}

TEST(BoundingRectOfQuadTest, NegativeAndMixedCorners)
{
    // The rectangle is left, top, width and height: x runs from -30 to -10 and y from -20 to -5,
    // giving 20 and 15. A maximum that started at zero instead of at a corner would give 30 and 20
    // here.
    EXPECT_EQ(ph::Rect(-30, -20, 20, 15),
        wf::BoundingRectOfQuad(ph::Vec2(-10, -20), ph::Vec2(-30, -5), ph::Vec2(-20, -10), ph::Vec2(-15, -12)));
    EXPECT_EQ(ph::Rect(-1, -2, 4, 6),
        wf::BoundingRectOfQuad(ph::Vec2(3, 0), ph::Vec2(0, 4), ph::Vec2(-1, 0), ph::Vec2(0, -2)));
}

} // namespace
