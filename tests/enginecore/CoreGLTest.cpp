// The batcher end to end on the real GL context (offscreen driver).
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each test acquires the core, gives it a 640 by 480 window and starts graphics, then draws a
// scene, presents it and compares the pixels read back. TearDown runs even when an ASSERT in SetUp
// fails, so the reference is returned in that case too.
class CoreGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One GL window lives as long as the process, so the GL driver stays
        // loaded and its own allocations stay attributable at exit.
        // Mesa's shader-cache writer thread racing the leak checker at exit
        // crashes the checker; the cache is of no use to a test anyway.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        // Being a static local, this is created by the first SetUp in the process and left alone
        // by later ones.
        static void* keepDriverLoaded = platform::GLGraphicsDevice::CreateHiddenWindow(1, 1);
        (void)keepDriverLoaded;
        ZEK_SetGraphicsBackend(nullptr);
        core = ZEK_Impl::AcquireInstance();
        // Settings and window have to be in place before StartGraphics, which sets the device up
        // from them.
        core->System_SetFlag(Flag_Windowed, true);
        core->System_SetNumber(Number_ScreenWidth, 640);
        core->System_SetNumber(Number_ScreenHeight, 480);
        core->window = platform::Window::Create("gl", 640, 480, nullptr);
        ASSERT_NE(core->window, nullptr);
        ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
    }
    void TearDown() override { core->System_Release(); }

    // Turns the bytes stored as blue, green, red into 0xRRGGBB and drops alpha. Every call reads
    // back the whole frame, so a test that needs many pixels should read once and index the buffer
    // itself. Coordinates aren't checked and must lie inside the frame.
    uint32_t Pixel(int x, int y)
    {
        std::vector<uint8_t> bgra;
        int w = 0, h = 0;
        EXPECT_TRUE(ZEK_GraphicsDevice(*core)->ReadBackBuffer(bgra, w, h));
        const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    static GfxQuad Quad(float x, float y, float w, float h, ZEK_Texture* texture, int32_t blend, uint32_t colour)
    {
        GfxQuad q;
        ClearQuad(q);
        q.texture = texture;
        q.blend = blend;
        // Corners go round from the top left: (x, y), (x + w, y), (x + w, y + h), (x, y + h). The
        // tu and tv rules below follow this order, giving corner 2 the texture's far corner (1,
        // 1), so the texture spans the quad exactly once.
        const float xs[4] = { x, x + w, x + w, x }, ys[4] = { y, y, y + h, y + h };
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = xs[i];
            q.v[i].y = ys[i];
            q.v[i].z = 0.5f;
            q.v[i].colour = colour;
            q.v[i].tu = (i == 1 || i == 2) ? 1.0f : 0.0f;
            q.v[i].tv = i >= 2 ? 1.0f : 0.0f;
        }
        return q;
    }

    ZEK_Impl* core = nullptr;
};

TEST_F(CoreGLTest, TexelsBlendModesAlphaAndClip)
{
    const int w = 13, h = 7;
    std::vector<uint32_t> texels;
    // The three channels step at different rates, so a swapped channel or a shift by one texel
    // changes the result. Texel 1, for example, is 0xFF351D07: red 53, green 29, blue 7.
    for (int i = 0; i < w * h; ++i)
        texels.push_back(
            0xFF000000u | uint32_t(i * 53 % 256) << 16 | uint32_t(i * 29 % 256) << 8 | uint32_t(i * 7 % 256));
    texels[0] = 0x00FFFFFF; // transparent: discarded
    const std::string png = testing_support::MakePNG(w, h, texels);
    ZEK_Texture* picture = core->Tex_LoadImage(png.data(), uint32_t(png.size()));
    ASSERT_NE(picture, nullptr);
    const std::string grey = testing_support::MakePNG(1, 1, { 0x80808080 });
    ZEK_Texture* half = core->Tex_LoadImage(grey.data(), uint32_t(grey.size()));
    ASSERT_NE(half, nullptr);
    // The picture is drawn at one pixel per texel and compared exactly, so neighbouring texels
    // must not be mixed in.
    core->System_SetFlag(Flag_TextureFilter, false);

    ASSERT_TRUE(core->Gfx_BeginScene());
    core->Gfx_FillColor(0xFF404040);
    GfxQuad q = Quad(10, 20, w, h, picture, BLEND_DEFAULT, 0xFFFFFFFF);
    core->Gfx_DrawQuad(&q);
    // Texel 0x80 at half alpha over 0x40, vertex colour 0x20.
    const int32_t modes[]
        = { BLEND_DEFAULT, BLEND_COLORADD | BLEND_ALPHABLEND, BLEND_ALPHAADD, BLEND_EXPLICIT | 0x1000 | 0x4000 };
    for (int i = 0; i < 4; ++i) {
        // The four quads stand 20 pixels apart and are 10 wide, so the samples taken at 105 + 20i
        // lie well inside them, away from the edges.
        GfxQuad m = Quad(100 + 20 * i, 100, 10, 10, half, modes[i], 0xFF202020);
        core->Gfx_DrawQuad(&m);
    }
    // Untextured quads show their vertex colour in every mode.
    GfxQuad plain = Quad(300, 10, 10, 10, nullptr, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF12AB34);
    core->Gfx_DrawQuad(&plain);
    // Lets through columns and rows 400 to 404. The red quad covers the whole screen and is drawn
    // last, so a clip that failed would wipe out the other results as well.
    core->Gfx_SetClipRect(400, 400, 5, 5);
    GfxQuad big = Quad(0, 0, 640, 480, nullptr, BLEND_DEFAULT, 0xFFFF0000);
    core->Gfx_DrawQuad(&big);
    core->Gfx_SetClipRect();
    core->Gfx_PresentScene();

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(Pixel(10 + x, 20 + y), (x || y) ? texels[size_t(y) * w + x] & 0xFFFFFF : 0x404040u)
                << x << "," << y;
    // Worked for one channel: multiplying texel and vertex colour gives 0x80 * 0x20 / 255, about
    // 0x10. The default mode mixes that half and half with 0x40: 0x08 + 0x20 = 0x28. Adding
    // instead gives 0x80 + 0x20 = 0xA0, and 0x50 + 0x20 = 0x70. The third mode adds half of 0x10
    // to the full background: 0x08 + 0x40 = 0x48.
    const uint32_t expected[] = { 0x282828, 0x707070, 0x484848, 0x040404 };
    for (int i = 0; i < 4; ++i) {
        const uint32_t got = Pixel(105 + 20 * i, 105);
        // Compares channel by channel with a tolerance of 1, as drivers may round the blend
        // differently.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((expected[i] >> shift) & 0xFF), 1)
                << "mode " << modes[i] << " got " << std::hex << got;
    }
    EXPECT_EQ(Pixel(305, 15), 0x12AB34u);
    EXPECT_EQ(Pixel(400, 400), 0xFF0000u);
    EXPECT_EQ(Pixel(404, 404), 0xFF0000u);
    EXPECT_EQ(Pixel(405, 404), 0x404040u);
    EXPECT_EQ(Pixel(399, 400), 0x404040u);
}

TEST_F(CoreGLTest, LongRunsAndQuadsAtTheEdgesKeepTheirPixelsAndOrder)
{
    ASSERT_TRUE(core->Gfx_BeginScene());
    core->Gfx_FillColor(0xFF404040);
    // Beyond one device array: every quad one pixel of its own colour.
    const int count = platform::kGfxQuadCapacity + 3000;
    // The shift binds tighter than the or, so a colour is the top 24 bits of the product under
    // full alpha: quad 1 gets 0xFF9E3779. Neighbouring quads get unlike colours, so a lost or
    // misplaced one shows.
    auto colourOf = [](int i) { return 0xFF000000u | uint32_t(i * 2654435761u) >> 8; };
    for (int i = 0; i < count; ++i) {
        // Quads fill rows of 640 from row 100 down; quad 641 lands at (1, 101).
        GfxQuad q = Quad(float(i % 640), float(100 + i / 640), 1, 1, nullptr, BLEND_DEFAULT, colourOf(i));
        core->Gfx_DrawQuad(&q);
    }
    // Partly off the left edge, then one wholly off screen, then one over the first.
    const GfxQuad quads[] = { Quad(-5, 10, 10, 10, nullptr, BLEND_DEFAULT, 0xFFFF0000),
        Quad(700, 10, 10, 10, nullptr, BLEND_DEFAULT, 0xFF0000FF),
        Quad(2, 10, 10, 10, nullptr, BLEND_DEFAULT, 0xFF00FF00) };
    for (const GfxQuad& q : quads)
        core->Gfx_DrawQuad(&q);
    core->Gfx_PresentScene();

    // One read-back serves the whole test; Pixel would fetch the frame again for every quad.
    std::vector<uint8_t> bgra;
    int w = 0, h = 0;
    ASSERT_TRUE(ZEK_GraphicsDevice(*core)->ReadBackBuffer(bgra, w, h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(at(i % 640, 100 + i / 640), colourOf(i) & 0xFFFFFF) << "quad " << i;
    // The first quad shows in columns 0 to 4 and the third covers 2 to 11. Red at 1 and green at 2
    // prove that the later quad lies on top and that the off-screen one between them upset
    // nothing.
    EXPECT_EQ(at(0, 15), 0xFF0000u);
    EXPECT_EQ(at(1, 15), 0xFF0000u);
    EXPECT_EQ(at(2, 15), 0x00FF00u);
    EXPECT_EQ(at(11, 15), 0x00FF00u);
    EXPECT_EQ(at(12, 15), 0x404040u);
    EXPECT_EQ(at(639, 15), 0x404040u);
}

TEST_F(CoreGLTest, ScreenshotOfAClearedFrame)
{
    testing_support::TempDir dir;
    core->System_SetText(Text_AppPath, dir.Path().c_str());
    ASSERT_TRUE(core->Gfx_BeginScene());
    core->Gfx_FillColor(0xFF3366CC);
    core->Gfx_PresentScene();
    // Taken after the scene was presented, so the presented frame must still be readable. The
    // folder is new, which makes the number 000.
    core->System_SaveScreenshot();
    testing_support::BmpImage image;
    ASSERT_TRUE(testing_support::ReadBMP(testing_support::TempDir::Read(dir.Path() + "shot000.bmp"), image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    for (uint32_t pixel : image.argb)
        ASSERT_EQ(pixel & 0xFFFFFF, 0x3366CCu);
}

} // namespace
