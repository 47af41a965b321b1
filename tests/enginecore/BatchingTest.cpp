/*
 * Runs the drawing core against a fake graphics device and compares what reaches the device with
 * what was asked for. Primitives collect in a batch while type, textures, blend and second-texture
 * transform stay the same; a change, a full batch or the end of the scene sends them off as one
 * draw. The core also remembers state it has set and skips calls that would repeat it, so several
 * tests look at when that memory must be dropped.
 */
#include "support/CoreGraphicsFixture.h"

#include <cmath>
#include <functional>

using platform::FakeGraphicsDevice;
using platform::GfxMatrix;

namespace {

TEST_F(CoreGraphicsTest, BatchesFlushWhenFullOrWhenTheKeyChanges)
{
    Start();
    ZEK_Texture* a = core->Tex_New(8, 8);
    ZEK_Texture* b = core->Tex_New(8, 8);
    // The counts are the primitives in each draw call, in order. The last number of a row is the
    // batch that PresentScene sends off, such as the one quad left over from 1001.
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<int> counts;
    } cases[] = {
        { "1001 quads",
            [&] {
                for (int i = 0; i < 1001; ++i) {
                    GfxQuad q = Quad(a);
                    core->Gfx_DrawQuad(&q);
                }
            },
            { 1000, 1 } },
        { "alternating textures",
            [&] {
                for (int i = 0; i < 4; ++i) {
                    GfxQuad q = Quad(i % 2 ? a : b);
                    core->Gfx_DrawQuad(&q);
                }
            },
            { 1, 1, 1, 1 } },
        { "blend change",
            [&] {
                GfxQuad q = Quad(a);
                core->Gfx_DrawQuad(&q);
                core->Gfx_DrawQuad(&q);
                q.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
                core->Gfx_DrawQuad(&q);
            },
            { 2, 1 } },
        { "same explicit mode batches",
            [&] {
                GfxQuad q = Quad(a, BLEND_EXPLICIT | 0x20 | 0x8000);
                core->Gfx_DrawQuad(&q);
                core->Gfx_DrawQuad(&q);
            },
            { 2 } },
        { "2001 lines",
            [&] {
                for (int i = 0; i < 2001; ++i)
                    core->Gfx_DrawLine(0, 0, 5, 5);
            },
            { 2000, 1 } },
        { "1334 triangles",
            [&] {
                // The three limits each fit in 4000 vertices: 2000 lines of two, 1000 quads of
                // four, and 4000 / 3 = 1333 whole triangles.
                GfxTriangle t;
                t.texture = a;
                for (int i = 0; i < 1334; ++i)
                    core->Gfx_DrawTriangle(&t);
            },
            { 1333, 1 } },
        { "type change",
            [&] {
                core->Gfx_DrawLine(0, 0, 1, 1);
                GfxQuad q = Quad(nullptr);
                core->Gfx_DrawQuad(&q);
                core->Gfx_DrawLine(0, 0, 1, 1);
            },
            { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(core->Gfx_BeginScene());
        fake.ClearRecording();
        c.draw();
        core->Gfx_PresentScene();
        EXPECT_EQ(DrawCounts(), c.counts) << c.name;
    }
    core->Tex_Delete(a);
    core->Tex_Delete(b);
}

TEST_F(CoreGraphicsTest, OpenBatchGivesCapacityPerPrimitiveAndNothingOutsideAScene)
{
    Start();
    int32_t capacity = -1;
    EXPECT_EQ(core->Gfx_OpenBatch(GFX_PRIM_QUADS, nullptr, nullptr, BLEND_DEFAULT, &capacity), nullptr);
    GfxQuad q = Quad(nullptr);
    core->Gfx_DrawQuad(&q);
    core->Gfx_DrawLine(0, 0, 1, 1);
    EXPECT_TRUE(fake.calls.empty());

    ASSERT_TRUE(core->Gfx_BeginScene());
    for (auto [type, expected] :
        { std::pair { GFX_PRIM_LINES, 2000 }, { GFX_PRIM_TRIPLES, 1333 }, { GFX_PRIM_QUADS, 1000 } }) {
        GfxVertex* v = core->Gfx_OpenBatch(type, nullptr, nullptr, BLEND_DEFAULT, &capacity);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(capacity, expected);
        // Vertices are written straight into the batch between OpenBatch and CloseBatch, and
        // CloseBatch is told how many primitives, not vertices, were filled in. The 42 turns up
        // again in the first draw.
        v[0].x = 42;
        core->Gfx_CloseBatch(1);
    }
    EXPECT_EQ(core->Gfx_OpenBatch(5, nullptr, nullptr, BLEND_DEFAULT, &capacity), nullptr) << "unknown type";
    // A count beyond the capacity is cut to it.
    core->Gfx_OpenBatch(GFX_PRIM_QUADS, nullptr, nullptr, BLEND_DEFAULT, &capacity);
    // 5000 becomes 1000. The four draws expected are the three one-primitive batches and this one,
    // so it does not join the quad batch before it.
    core->Gfx_CloseBatch(5000);
    core->Gfx_PresentScene();
    ASSERT_EQ(fake.draws.size(), 4u);
    EXPECT_EQ(fake.draws[0].type, platform::PrimitiveType::Lines);
    EXPECT_EQ(fake.draws[0].vertices[0].x, 42);
    EXPECT_EQ(fake.draws[2].type, platform::PrimitiveType::Quads);
    EXPECT_EQ(fake.draws[3].count, 1000);
}

TEST_F(CoreGraphicsTest, LineUnbindsBothStagesAndTheNextQuadBindsAgain)
{
    Start();
    ZEK_Texture* a = core->Tex_New(8, 8);
    ZEK_Texture* b = core->Tex_New(4, 4);
    ASSERT_TRUE(core->Gfx_BeginScene());
    GfxQuad q = Quad(a, BLEND_DEFAULT, b);
    core->Gfx_DrawLayeredQuad(&q);
    EXPECT_EQ(fake.textures[0], a->native);
    EXPECT_EQ(fake.textures[1], b->native);
    core->Gfx_DrawLine(0, 0, 1, 1);
    EXPECT_EQ(fake.textures[0], nullptr);
    EXPECT_EQ(fake.textures[1], nullptr);
    // The core has to know that the line unbound the texture: if it still took a for bound, it
    // would skip the bind and this quad would be drawn without it.
    GfxQuad plain = Quad(a);
    core->Gfx_DrawQuad(&plain);
    core->Gfx_PresentScene();
    EXPECT_EQ(fake.textures[0], a->native);
    ASSERT_EQ(fake.draws.size(), 3u);
    EXPECT_EQ(fake.draws[1].texture, nullptr);
    EXPECT_EQ(fake.draws[2].texture, a->native);
    EXPECT_EQ(fake.draws[2].texture2, nullptr);
    core->Tex_Delete(a);
    core->Tex_Delete(b);
}

TEST_F(CoreGraphicsTest, DeletingABoundTextureDrawsItsQuadsAndUnbindsIt)
{
    Start();
    ZEK_Texture* a = core->Tex_New(8, 8);
    ZEK_Texture* b = core->Tex_New(8, 8);
    ASSERT_TRUE(core->Gfx_BeginScene());
    GfxQuad q = Quad(a, BLEND_DEFAULT, b);
    core->Gfx_DrawLayeredQuad(&q);
    platform::GfxTexture* drawnWith = a->native;
    // The quad waiting in the batch still needs the texture, so deletion has to draw it first and
    // only then unbind.
    core->Tex_Delete(a);
    ASSERT_EQ(fake.draws.size(), 1u) << "the quad was drawn before its texture went";
    EXPECT_EQ(fake.draws[0].texture, drawnWith);
    EXPECT_EQ(core->currentTexture, nullptr);
    EXPECT_EQ(fake.textures[0], nullptr);
    core->Tex_Delete(b);
    EXPECT_EQ(core->currentTexture2, nullptr);
    // A new texture, wherever it lives, is bound again.
    ZEK_Texture* c = core->Tex_New(8, 8);
    // The new texture may get the address of a deleted one. Had the core kept the old pointer, the
    // two would compare equal and the bind would be skipped.
    GfxQuad plain = Quad(c);
    core->Gfx_DrawQuad(&plain);
    EXPECT_EQ(fake.textures[0], c->native);
    core->Gfx_PresentScene();
    core->Tex_Delete(c);
}

TEST_F(CoreGraphicsTest, BlendModesApplyOnlyWhatChangedAndExplicitModesForgetTheCache)
{
    Start();
    // The steps run as one chain: apart from SetColorOp 1, which is sent every time, a list holds
    // only what the state left by the step before makes necessary. Moving or inserting a row can
    // therefore change the calls expected from the next one.
    struct Step {
        // In standard modes 1 selects add, 2 makes the second factor 6 instead of 2, and 4 turns
        // depth writing on, so going from 3 to 7 sends only the depth write. In explicit modes,
        // marked by 8, the rows show bit n giving first factor n - 3 up to bit 13 and second
        // factor n - 13 from bit 14 on: 0x200 is bit 9 and gives 6, 0x100000 is bit 20 and gives
        // 7.
        int32_t blend;
        std::vector<std::string> calls;
    } steps[] = {
        // Fresh device: every state.
        { 2, { "SetBlendFactors 5 6", "SetDepthWrite 0", "SetColorOp 0 modulate", "SetColorOp 1 modulate" } },
        { 3, { "SetColorOp 0 add", "SetColorOp 1 modulate" } },
        { 7, { "SetDepthWrite 1", "SetColorOp 1 modulate" } },
        { 5, { "SetBlendFactors 5 2", "SetColorOp 1 modulate" } },
        { 0x10 | 0x4000 | 8, { "SetBlendFactors 1 1", "SetColorOp 1 modulate" } },
        { 8, { "SetBlendFactors 5 6", "SetColorOp 1 modulate" } },
        // Lowest bit wins; bits 8 and 19 are only the defaults.
        { 8 | 0x100 | 0x200 | 0x80000 | 0x100000, { "SetBlendFactors 6 7", "SetColorOp 1 modulate" } },
        { 8 | 0x2000 | 0x800000, { "SetBlendFactors 10 10", "SetColorOp 1 modulate" } },
        // After an explicit mode the standard one applies everything again.
        { 3, { "SetBlendFactors 5 6", "SetDepthWrite 0", "SetColorOp 0 add", "SetColorOp 1 modulate" } },
    };
    for (const Step& step : steps) {
        fake.ClearRecording();
        core->ApplyBlendMode(step.blend);
        EXPECT_EQ(fake.calls, step.calls) << "blend " << step.blend;
    }
    // A standard mode is remembered by its value. An explicit one leaves -1, which matches no
    // standard mode, so the next standard one sends all its states.
    EXPECT_EQ(core->currentBlend, 3);
    core->ApplyBlendMode(8);
    EXPECT_EQ(core->currentBlend, -1);
}

TEST_F(CoreGraphicsTest, ResetForgetsTheCachedBlend)
{
    Start();
    core->ApplyBlendMode(2);
    // A reset device does not keep its old state. With the blend still remembered, applying 2
    // again would send neither the factors nor the depth write.
    ASSERT_TRUE(core->RestoreDevice());
    EXPECT_EQ(core->currentBlend, -1);
    fake.ClearRecording();
    core->ApplyBlendMode(2);
    EXPECT_EQ(fake.CallsStartingWith("SetBlendFactors").size(), 1u);
    EXPECT_EQ(fake.CallsStartingWith("SetDepthWrite").size(), 1u);
}

TEST_F(CoreGraphicsTest, SecondTextureIsLaidAtItsOwnPixelSize)
{
    Start();
    ZEK_Texture* big = core->Tex_New(256, 256);
    ZEK_Texture* small = core->Tex_New(64, 64);
    ASSERT_TRUE(core->Gfx_BeginScene());
    // 256 / 64 = 4, so the small texture is laid four times in each direction instead of being
    // stretched over the large one. The offsets are subtracted in texture coordinates, not in
    // pixels.
    GfxQuad q = Quad(big, BLEND_DEFAULT, small);
    q.offsetX = 0.25f;
    q.offsetY = 0.5f;
    core->Gfx_DrawLayeredQuad(&q);
    EXPECT_FLOAT_EQ(fake.textureTransform.m[0][0], 4);
    EXPECT_FLOAT_EQ(fake.textureTransform.m[1][1], 4);
    EXPECT_FLOAT_EQ(fake.textureTransform.m[2][0], -0.25f);
    EXPECT_FLOAT_EQ(fake.textureTransform.m[2][1], -0.5f);
    // Same transform: same batch; a new scale: the batch is drawn first.
    core->Gfx_DrawLayeredQuad(&q);
    // The scale divides the repeat: 4 / 2 = 2. As one transform applies to a whole draw, the two
    // quads before go out first.
    q.scaleX = 2;
    core->Gfx_DrawLayeredQuad(&q);
    // Degenerate coordinates never divide by zero.
    q.v[1].tu2 = q.v[0].tu2;
    // A zero width in tu2 and a vertical scale of 0 each make their factor fall back to 1.
    q.scaleY = 0;
    core->Gfx_DrawLayeredQuad(&q);
    core->Gfx_PresentScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int> { 2, 1, 1 }));
    EXPECT_FLOAT_EQ(fake.draws[1].textureTransform.m[0][0], 2);
    EXPECT_FLOAT_EQ(fake.draws[2].textureTransform.m[0][0], 1);
    EXPECT_FLOAT_EQ(fake.draws[2].textureTransform.m[1][1], 1);
    core->Tex_Delete(big);
    core->Tex_Delete(small);
}

TEST_F(CoreGraphicsTest, ClipRectangleIsCutToTheTarget)
{
    Start();
    struct Case {
        // The target is 800 by 600. From -10 a width of 100 ends at 90, so 90 columns remain from
        // 0; from 790 only 10 are left. All four zero means no clip, while a zero width or height
        // alone stays an empty clip.
        int x, y, w, h;
        int viewport[4];
    } cases[] = {
        { -10, 20, 100, 50, { 0, 20, 90, 50 } },
        { 790, 0, 100, 10, { 790, 0, 10, 10 } },
        { 0, 0, 0, 0, { 0, 0, 800, 600 } },
        // Empty rectangles draw nothing; they never remove the clip.
        { 10, 10, 0, 5, { 10, 10, 0, 5 } },
        { 900, 10, 20, 20, { 800, 10, 0, 20 } },
        { -50, -50, 20, 20, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        core->Gfx_SetClipRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(std::vector<int>(fake.viewport, fake.viewport + 4), std::vector<int>(c.viewport, c.viewport + 4))
            << c.x << "," << c.y << "," << c.w << "," << c.h;
        // An empty rectangle has a width or height of 0, and a projection that divides by it would
        // pass infinities to the device.
        for (float v : { fake.projection.m[0][0], fake.projection.m[1][1], fake.projection.m[3][0] })
            EXPECT_TRUE(std::isfinite(v));
    }
    // The clip projection maps the rectangle's corners onto the viewport's.
    core->Gfx_SetClipRect(100, 50, 200, 100);
    float out[4];
    fake.projection.Transform(100, 50, 0, out);
    EXPECT_FLOAT_EQ(out[0], -1);
    EXPECT_FLOAT_EQ(out[1], 1);
    fake.projection.Transform(300, 150, 1, out);
    EXPECT_FLOAT_EQ(out[0], 1);
    EXPECT_FLOAT_EQ(out[1], -1);
    EXPECT_FLOAT_EQ(out[2], 1);
}

TEST_F(CoreGraphicsTest, QuadsThatMissTheClipAreaAreNotDrawn)
{
    Start();
    ZEK_Texture* a = core->Tex_New(8, 8);
    struct Case {
        const char* name;
        float x, y, size;
        int clip[4];
        // Visibility is decided after the view is applied: x = 900 moved by -500 is 400 and shows,
        // while a half turn about the origin takes (100, 100) to (-100, -100). The square larger
        // than the screen has all its corners outside, so testing corners alone is not enough, and
        // touching an edge counts as inside.
        float viewDx, viewRotation;
        bool drawn;
    } cases[] = {
        { "on screen", 100, 100, 10, { 0, 0, 0, 0 }, 0, 0, true },
        { "partly left of the screen", -5, 100, 10, { 0, 0, 0, 0 }, 0, 0, true },
        { "partly below the screen", 100, 595, 10, { 0, 0, 0, 0 }, 0, 0, true },
        { "touching the right edge", 800, 100, 10, { 0, 0, 0, 0 }, 0, 0, true },
        { "larger than the screen", -100, -100, 1000, { 0, 0, 0, 0 }, 0, 0, true },
        { "right of the screen", 810, 100, 10, { 0, 0, 0, 0 }, 0, 0, false },
        { "above the screen", 100, -20, 10, { 0, 0, 0, 0 }, 0, 0, false },
        { "below the screen", 100, 700, 10, { 0, 0, 0, 0 }, 0, 0, false },
        { "outside the clip rectangle", 100, 100, 10, { 200, 200, 100, 100 }, 0, 0, false },
        { "inside the clip rectangle", 250, 250, 10, { 200, 200, 100, 100 }, 0, 0, true },
        { "moved on screen by the view", 900, 100, 10, { 0, 0, 0, 0 }, -500, 0, true },
        { "moved off screen by the view", 100, 100, 10, { 0, 0, 0, 0 }, 800, 0, false },
        { "turned off screen by the view", 100, 100, 10, { 0, 0, 0, 0 }, 0, 3.14159265f, false },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(core->Gfx_BeginScene());
        core->Gfx_SetClipRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        core->Gfx_SetViewTransform(0, 0, c.viewDx, 0, c.viewRotation, 1, 1);
        fake.ClearRecording();
        GfxQuad q = Quad(a);
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = c.x + (i == 1 || i == 2 ? c.size : 0);
            q.v[i].y = c.y + (i >= 2 ? c.size : 0);
        }
        core->Gfx_DrawQuad(&q);
        core->Gfx_PresentScene();
        ASSERT_EQ(fake.draws.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            EXPECT_EQ(fake.draws[0].vertices[0].x, c.x) << c.name << ": drawn as given";
        }
        ASSERT_TRUE(core->Gfx_BeginScene());
        // The default arguments bring back the whole target and no view, so the last row's half
        // turn cannot reach the quads drawn after the loop.
        core->Gfx_SetClipRect();
        core->Gfx_SetViewTransform();
        core->Gfx_PresentScene();
    }
    // A quad left out changes no state: the quads around it stay one run, in order.
    ASSERT_TRUE(core->Gfx_BeginScene());
    fake.ClearRecording();
    ZEK_Texture* b = core->Tex_New(8, 8);
    // The hidden quad has another texture. Had it been left out only after the batch key was
    // compared, it would have forced out the first quad and the counts would be 1, 1.
    GfxQuad first = Quad(a), hidden = Quad(b), last = Quad(a);
    for (int i = 0; i < 4; ++i) {
        hidden.v[i].x += 2000;
        last.v[i].x += 20;
    }
    for (const GfxQuad* q : { &first, &hidden, &last })
        core->Gfx_DrawQuad(q);
    core->Gfx_PresentScene();
    ASSERT_EQ(DrawCounts(), std::vector<int> { 2 });
    EXPECT_EQ(fake.draws[0].texture, a->native);
    EXPECT_EQ(fake.draws[0].vertices[4].x, 20);
    core->Tex_Delete(a);
    core->Tex_Delete(b);
}

TEST_F(CoreGraphicsTest, ProjectionAndViewTransformMaths)
{
    Start();
    core->SetProjection(800, 600);
    float out[4];
    fake.projection.Transform(0, 0, 0, out);
    EXPECT_FLOAT_EQ(out[0], -1);
    EXPECT_FLOAT_EQ(out[1], 1);
    EXPECT_FLOAT_EQ(out[2], 0);
    fake.projection.Transform(800, 600, 1, out);
    EXPECT_FLOAT_EQ(out[0], 1);
    EXPECT_FLOAT_EQ(out[1], -1);
    EXPECT_FLOAT_EQ(out[2], 1);

    // Scale 2 and a quarter turn about (100, 100), then moved by (10, 0).
    core->Gfx_SetViewTransform(100, 100, 10, 0, float(M_PI / 2), 2, 2);
    // (101, 100) lies 1 right of the centre, which scaling makes 2; the turn points that upwards
    // and the move adds 10 to x, giving (110, 98). A positive angle therefore takes +x towards -y.
    fake.view.Transform(101, 100, 0, out);
    EXPECT_NEAR(out[0], 110, 1e-4);
    EXPECT_NEAR(out[1], 98, 1e-4);
    fake.view.Transform(100, 100, 0, out);
    EXPECT_NEAR(out[0], 110, 1e-4);
    EXPECT_NEAR(out[1], 100, 1e-4);
    // A vertical scale of 0 gives the identity: the centre, shift, angle and horizontal scale
    // passed with it are ignored.
    core->Gfx_SetViewTransform(100, 100, 10, 0, 1, 2, 0);
    EXPECT_EQ(fake.view, GfxMatrix::Identity());
}

} // namespace
