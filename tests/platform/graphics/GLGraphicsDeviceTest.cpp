#include "platform/graphics/GLGraphicsDevice.h"

#include "support/TempDir.h"
#include "support/TestImages.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <memory>

using namespace platform;

namespace {

constexpr int kSize = 64;

// A hidden window with a device whose back buffer is kSize x kSize, set up
// as the engine does: pixel projection, alpha blending, alpha test, point sampling.
class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One GL window lives as long as the process, so the GL driver stays
        // loaded and its own allocations stay attributable at exit.
        // Mesa's shader-cache writer thread racing the leak checker at exit
        // crashes the checker; the cache is of no use to a test anyway.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        static void* keepDriverLoaded = GLGraphicsDevice::CreateHiddenWindow(1, 1);
        (void)keepDriverLoaded;
        MakeDevice(kSize, kSize);
        if (HasFatalFailure())
            return;
        device->SetBlendFactors(5, 6);
    }
    void TearDown() override
    {
        device.reset();
        GLGraphicsDevice::DestroyHiddenWindow(window);
    }

    // Pixel projection of the area (x, y, w, h): pixel centres on integer
    // coordinates plus one half, (x, y) the top-left corner.
    static GfxMatrix PixelProjection(float x, float y, float w, float h)
    {
        return GfxMatrix::Scaling(1, -1, 1) * GfxMatrix::OrthoOffCenterLH(x, x + w, -(y + h), -y, 0, 1);
    }

    void Quad(float x, float y, float w, float h, uint32_t color, float u1 = 0, float v1 = 0)
    {
        GfxVertex* v = device->Vertices();
        const float xs[4] = { x, x + w, x + w, x };
        const float ys[4] = { y, y, y + h, y + h };
        const float us[4] = { 0, u1, u1, 0 };
        const float vs[4] = { 0, 0, v1, v1 };
        for (int i = 0; i < 4; ++i)
            v[i] = GfxVertex { xs[i], ys[i], 0.5f, color, us[i], vs[i], 0, 0 };
        device->Draw(PrimitiveType::Quads, 1);
    }

    uint32_t Pixel(int x, int y)
    {
        std::vector<uint8_t> bgra;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadBackBuffer(bgra, w, h));
        const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    GfxTexture* SolidTexture(uint32_t argb, int w = 4, int h = 4)
    {
        GfxTexture* t = device->CreateTexture(w, h, 1, PixelFormat::A8R8G8B8);
        uint8_t* p = device->LockTexture(t, 0, 0, w, h, false);
        for (int i = 0; i < w * h; ++i)
            std::memcpy(p + i * 4, &argb, 4);
        device->UnlockTexture(t);
        return t;
    }

    // Replaces the device by one whose window is width x height.
    void OpenWindow(int width, int height)
    {
        TearDown();
        MakeDevice(width, height);
    }

    // A device with a kSize x kSize back buffer in a hidden window of width x height.
    void MakeDevice(int width, int height)
    {
        window = GLGraphicsDevice::CreateHiddenWindow(width, height);
        ASSERT_NE(window, nullptr);
        device = std::make_unique<GLGraphicsDevice>();
        PresentParams params;
        params.window = window;
        params.width = kSize;
        params.height = kSize;
        params.format = PixelFormat::X8R8G8B8;
        ASSERT_TRUE(device->CreateDevice(params));
        device->SetProjectionMatrix(PixelProjection(0, 0, kSize, kSize));
        device->SetViewMatrix(GfxMatrix::Identity());
        device->SetAlphaTest(true);
        device->SetSampler(0, false, true);
        device->SetColorOp(0, ColorOp::Modulate);
    }

    // What the window shows at (x, y), counted from its top; the device's
    // next framebuffer bind undoes the read binding.
    static uint32_t WindowPixel(int x, int y, int windowHeight)
    {
        uint8_t p[4] = { 0, 0, 0, 0 };
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, p);
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    void* window = nullptr;
    std::unique_ptr<GLGraphicsDevice> device;
};

TEST_F(GLDeviceTest, OneToOneQuadReproducesEveryTexel)
{
    // Distinct texels, odd sizes: a half-pixel shift, a flipped row order or a
    // clipped z range all change some pixel.
    const int w = 13, h = 7;
    std::vector<uint32_t> texels;
    for (int i = 0; i < w * h; ++i)
        texels.push_back(
            0xFF000000u | uint32_t(i * 37 % 256) << 16 | uint32_t(i * 91 % 256) << 8 | uint32_t(i * 13 % 256));
    const std::string png = testing_support::MakePNG(w, h, texels);
    ImageInfo info;
    GfxTexture* t = device->CreateTextureFromImage(png.data(), png.size(), false, PixelFormat::Unknown, &info);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, w);
    EXPECT_EQ(t->height, h);
    device->Clear(0xFF000000, false);
    device->SetTexture(0, t);
    Quad(10, 20, float(w), float(h), 0xFFFFFFFF, 1, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(Pixel(10 + x, 20 + y), texels[size_t(y) * w + x] & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(Pixel(9, 20), 0u);
    EXPECT_EQ(Pixel(10, 19), 0u);
    EXPECT_EQ(Pixel(10 + w, 20 + h - 1), 0u);
    EXPECT_EQ(Pixel(10, 20 + h), 0u);
}

TEST_F(GLDeviceTest, SecondStageSamplesItsCoordinatesThroughTheTransformWhileBound)
{
    GfxTexture* white = SolidTexture(0xFFFFFFFF);
    // Left texel red, right texel green.
    GfxTexture* halves = device->CreateTexture(2, 1, 1, PixelFormat::A8R8G8B8);
    uint8_t* p = device->LockTexture(halves, 0, 0, 2, 1, false);
    const uint32_t texels[2] = { 0xFFFF0000, 0xFF00FF00 };
    std::memcpy(p, texels, sizeof texels);
    device->UnlockTexture(halves);
    device->SetSampler(1, false, true);
    device->SetColorOp(1, ColorOp::Modulate);
    auto layered = [&](float x, float y) {
        GfxVertex* v = device->Vertices();
        const float us[4] = { 0, 1, 1, 0 }, vs[4] = { 0, 0, 1, 1 };
        for (int i = 0; i < 4; ++i)
            v[i] = GfxVertex { x + 16 * us[i], y + 16 * vs[i], 0.5f, 0xFFFFFFFF, us[i], vs[i], us[i], vs[i] };
        device->Draw(PrimitiveType::Quads, 1);
    };
    GfxMatrix shifted = GfxMatrix::Identity();
    shifted.m[2][0] = 0.5f;
    device->Clear(0xFF000000, false);
    device->SetTexture(0, white);
    device->SetTexture(1, halves);
    layered(0, 0);
    device->SetTextureTransform(shifted);
    layered(20, 0);
    device->SetTexture(1, nullptr);
    layered(40, 0);
    device->SetTextureTransform(GfxMatrix::Identity());
    device->SetTexture(1, halves);
    layered(0, 20);
    const struct {
        int x, y;
        uint32_t rgb;
    } expected[] = { { 3, 8, 0xFF0000 }, { 12, 8, 0x00FF00 }, { 23, 8, 0x00FF00 }, { 32, 8, 0x00FF00 },
        { 43, 8, 0xFFFFFF }, { 52, 8, 0xFFFFFF }, { 3, 28, 0xFF0000 }, { 12, 28, 0x00FF00 } };
    for (const auto& e : expected)
        EXPECT_EQ(Pixel(e.x, e.y), e.rgb) << e.x << "," << e.y;
    device->ReleaseTexture(white);
    device->ReleaseTexture(halves);
}

TEST_F(GLDeviceTest, BlendFactorsAndColourOperations)
{
    // Destination 0x404040, texel 0x80 grey at half alpha, vertex colour 0x202020.
    struct Case {
        const char* name;
        BlendFactor source, destination;
        ColorOp op;
        uint32_t expected;
        int tolerance;
    } cases[] = {
        // mode 2: modulate, alpha blend: 0x10 * 0.5 + 0x40 * 0.5
        { "alpha blend modulate", 5, 6, ColorOp::Modulate, 0x282828, 1 },
        // mode 3: add, alpha blend: (0x80 + 0x20) * 0.5 + 0x40 * 0.5
        { "alpha blend add", 5, 6, ColorOp::Add, 0x707070, 1 },
        // mode 0: modulate, additive: 0x10 * 0.5 + 0x40
        { "additive modulate", 5, 2, ColorOp::Modulate, 0x484848, 1 },
        // explicit destination colour x zero: 0x10 * 0x40 / 255
        { "explicit multiply", 9, 1, ColorOp::Modulate, 0x040404, 1 },
    };
    GfxTexture* t = SolidTexture(0x80808080);
    for (const Case& c : cases) {
        device->Clear(0xFF404040, false);
        device->SetTexture(0, t);
        device->SetBlendFactors(c.source, c.destination);
        device->SetColorOp(0, c.op);
        Quad(0, 0, kSize, kSize, 0xFF202020, 1, 1);
        const uint32_t got = Pixel(5, 5);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), c.tolerance)
                << c.name << " got " << std::hex << got;
    }
}

TEST_F(GLDeviceTest, AlphaZeroIsDiscardedAndUntexturedQuadShowsVertexColour)
{
    GfxTexture* clear = SolidTexture(0x00FF0000);
    device->Clear(0xFF0000FF, false);
    // Source one, destination zero would overwrite everything drawn.
    device->SetBlendFactors(2, 1);
    device->SetTexture(0, clear);
    Quad(0, 0, 32, 32, 0xFFFFFFFF, 1, 1);
    EXPECT_EQ(Pixel(4, 4), 0x0000FFu);

    device->SetTexture(0, nullptr);
    device->SetColorOp(0, ColorOp::Add);
    Quad(32, 32, 32, 32, 0xFF12AB34);
    EXPECT_EQ(Pixel(40, 40), 0x12AB34u);
}

TEST_F(GLDeviceTest, ViewportLimitsClearAndDrawing)
{
    device->Clear(0xFF000000, false);
    device->SetViewport(8, 4, 16, 10);
    device->SetProjectionMatrix(PixelProjection(8, 4, 16, 10));
    device->Clear(0xFF00FF00, false);
    device->SetTexture(0, nullptr);
    device->SetBlendFactors(2, 1);
    // Covers the whole target; only the viewport may change.
    Quad(-100, -100, 300, 300, 0xFFFF0000);
    EXPECT_EQ(Pixel(8, 4), 0xFF0000u);
    EXPECT_EQ(Pixel(23, 13), 0xFF0000u);
    EXPECT_EQ(Pixel(7, 4), 0u);
    EXPECT_EQ(Pixel(8, 3), 0u);
    EXPECT_EQ(Pixel(24, 13), 0u);
    EXPECT_EQ(Pixel(23, 14), 0u);
}

TEST_F(GLDeviceTest, ScreenshotOfClearedBackBufferReadsBack)
{
    device->Clear(0xFF3366CC, false);
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "shot000.bmp";
    ASSERT_TRUE(device->SaveBackBuffer(path));
    testing_support::BmpImage image;
    ASSERT_TRUE(testing_support::ReadBMP(testing_support::TempDir::Read(path), image));
    EXPECT_EQ(image.width, kSize);
    EXPECT_EQ(image.height, kSize);
    for (uint32_t pixel : image.argb)
        ASSERT_EQ(pixel & 0xFFFFFF, 0x3366CCu);
}

TEST_F(GLDeviceTest, LockedTexelsUploadOnUnlockAndReleaseAfterContextIsSafe)
{
    GfxTexture* t = SolidTexture(0xFF000000, 2, 2);
    EXPECT_EQ(device->LockTexture(t, 1, 1, 2, 1, false), nullptr) << "outside the level";
    uint8_t* p = device->LockTexture(t, 1, 0, 1, 1, false);
    ASSERT_NE(p, nullptr);
    p[2] = 0xFF; // red of texel (1, 0)
    device->UnlockTexture(t);
    device->Clear(0xFF000000, false);
    device->SetTexture(0, t);
    Quad(0, 0, 2, 2, 0xFFFFFFFF, 1, 1);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(0, 0), 0u);

    device->ReleaseDevice();
    EXPECT_EQ(device->CooperativeLevel(), DeviceState::NoDevice);
    device->ReleaseTexture(t);
}

TEST_F(GLDeviceTest, RenderTargetDrawsIntoItsTexture)
{
    GfxTexture* rt = device->CreateRenderTarget(16, 16);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(device->SetRenderTarget(rt));
    device->SetViewport(0, 0, 16, 16);
    device->Clear(0xFFFF00FF, false);
    ASSERT_TRUE(device->SetRenderTarget(nullptr));
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(0xFF000000, false);
    device->SetTexture(0, rt);
    device->SetBlendFactors(2, 1);
    Quad(0, 0, 16, 16, 0xFFFFFFFF, 1, 1);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FFu);
}

TEST_F(GLDeviceTest, MipmappedAndRenderTargetTexturesAreCompleteWhenMinified)
{
    const std::string png = testing_support::MakePNG(8, 8, std::vector<uint32_t>(64, 0xFF30A050));
    GfxTexture* t = device->CreateTextureFromImage(png.data(), png.size(), true, PixelFormat::Unknown, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levels, 4);
    device->SetSampler(0, true, false);
    device->Clear(0xFF000000, false);
    device->SetTexture(0, t);
    Quad(0, 0, 2, 2, 0xFFFFFFFF, 1, 1);
    EXPECT_EQ(Pixel(1, 1), 0x30A050u);
}

// Frames go straight to a window of the back buffer's size and through a
// scaled, letterboxed copy otherwise: the back buffer holds the same pixels.
TEST_F(GLDeviceTest, BackBufferPixelsAreTheSameInEveryWindowSize)
{
    struct Case {
        const char* name;
        int width, height;
        // The window grows after the frame is drawn, before it is presented.
        int grownWidth;
    };
    const Case cases[] = {
        { "layout size", kSize, kSize, 0 },
        { "wider window, letterboxed", 2 * kSize, kSize, 0 },
        { "smaller window, scaled down", kSize / 2, kSize / 2, 0 },
        { "grown under a frame", kSize, kSize, 2 * kSize },
    };
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // Clear, a plain quad, a quad weighted by the destination's alpha (1
    // without an alpha channel) and a render target drawn as a texture.
    const Probe probes[] = { { 0, 0, 0x204060 }, { 10, 10, 0xFF0000 }, { 40, 12, 0x00FF00 }, { 12, 44, 0xFF00FF },
        { 63, 63, 0x204060 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow(c.width, c.height);
        GfxTexture* rt = device->CreateRenderTarget(16, 16);
        ASSERT_NE(rt, nullptr);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(device->SetRenderTarget(rt));
            device->SetViewport(0, 0, 16, 16);
            device->Clear(0xFFFF00FF, false);
            ASSERT_TRUE(device->SetRenderTarget(nullptr));
            device->SetViewport(0, 0, kSize, kSize);
            device->Clear(0xFF204060, false);
            device->SetTexture(0, nullptr);
            device->SetBlendFactors(2, 1);
            Quad(8, 8, 16, 16, 0xFFFF0000);
            device->SetBlendFactors(7, 1);
            Quad(32, 8, 16, 16, 0xFF00FF00);
            device->SetBlendFactors(2, 1);
            device->SetTexture(0, rt);
            Quad(8, 40, 16, 16, 0xFFFFFFFF, 1, 1);
            device->SetTexture(0, nullptr);
            for (const Probe& p : probes)
                EXPECT_EQ(Pixel(p.x, p.y), p.rgb) << "drawn, at " << p.x << "," << p.y;
            if (c.grownWidth && frame == 0)
                SDL_SetWindowSize(static_cast<SDL_Window*>(window), c.grownWidth, c.height);
            device->WaitFrame();
            device->Present();
            for (const Probe& p : probes)
                EXPECT_EQ(Pixel(p.x, p.y), p.rgb) << "presented, at " << p.x << "," << p.y;
        }
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
        if (c.grownWidth)
            continue;
        // The window shows the picture centred, scaled by the smaller ratio, with black beside it.
        const double scale = std::min(double(w) / kSize, double(h) / kSize);
        const int left = (w - int(kSize * scale)) / 2;
        for (const Probe& p : probes)
            EXPECT_EQ(WindowPixel(left + int((p.x + 0.5) * scale), int((p.y + 0.5) * scale), h), p.rgb)
                << "shown, at " << p.x << "," << p.y;
        if (left > 0) {
            EXPECT_EQ(WindowPixel(left - 1, h / 2, h), 0u);
        }
    }
}

TEST_F(GLDeviceTest, LimitsAndModes)
{
    EXPECT_GE(device->MaxTextureUnits(), 2);
    EXPECT_GE(device->MaxTextureSize(), 1024);
    DisplayMode desktop;
    ASSERT_TRUE(device->GetDesktopMode(desktop));
    const auto modes = device->ListModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().width, desktop.width);
    EXPECT_EQ(modes.back().height, desktop.height);
    for (size_t i = 1; i < modes.size(); ++i)
        EXPECT_LE(modes[i - 1].width * 100000 + modes[i - 1].height, modes[i].width * 100000 + modes[i].height);
}

} // namespace

// Every draw of a frame reads its own vertices, however many full batches
// the frame holds, and a finished frame's store is written again from the start.
TEST_F(GLDeviceTest, EveryBatchOfManyFramesDrawsItsOwnVertices)
{
    device->SetTexture(0, nullptr);
    device->SetBlendFactors(2, 1);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        device->Clear(0xFF000000, false);
        for (int column = 0; column < kSize; ++column) {
            GfxVertex* v = device->Vertices();
            const uint32_t color = 0xFF000000u | (frame + 1) << 16 | uint32_t(column * 3) << 8 | 0x40;
            // Off-screen quads fill the batch; one of them covers the column.
            for (int q = 0; q < kGfxQuadCapacity; ++q) {
                const bool shown = q == (column * 37) % kGfxQuadCapacity;
                const float x = shown ? float(column) : -10.0f, w = shown ? 1.0f : 2.0f;
                const float xs[4] = { x, x + w, x + w, x };
                const float ys[4] = { 0, 0, kSize, kSize };
                for (int i = 0; i < 4; ++i)
                    v[q * 4 + i] = GfxVertex { xs[i], ys[i], 0.5f, color, 0, 0, 0, 0 };
            }
            device->Draw(PrimitiveType::Quads, kGfxQuadCapacity);
        }
        GfxVertex* v = device->Vertices();
        v[0] = GfxVertex { 0, 0, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0 };
        v[1] = GfxVertex { 8, 0, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0 };
        v[2] = GfxVertex { 0, 8, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0 };
        device->Draw(PrimitiveType::Triangles, 1);
        for (int column = 0; column < kSize; ++column) {
            const uint32_t color = (frame + 1) << 16 | uint32_t(column * 3) << 8 | 0x40;
            ASSERT_EQ(Pixel(column, kSize / 2), color) << "frame " << frame << " column " << column;
        }
        EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
        device->WaitFrame();
        device->Present();
    }
}
