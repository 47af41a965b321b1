/*
 * Exercises textures and their renderer on a fake graphics device that records calls and counts
 * live textures. The renderer's factories hand back owning pointers, or null on failure, and the
 * tests read results through the texture, the native behind it or the device's call list. One test
 * needs no device and checks the video colour conversion by itself.
 */
#include "render/DX8Texture.h"
#include "render/DX8Renderer.h"

#include "enginecore/ZEK_Graphics.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets up a renderer on the fake device and points the file system at a temporary folder, so that
// bare file names resolve there. Smart pointers inside a test body go before TearDown, and so
// before the renderer they came from.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 4;
        oldBase = ph::FileSystem::Instance()->base;
        ph::FileSystem::Instance()->base = dir.Path();
        renderer.Adopt(new pr::DX8Renderer(&fake));
    }
    void TearDown() override
    {
        // Drops the renderer while the fake device it was built on still exists.
        renderer.Reset();
        ph::FileSystem::Instance()->base = oldBase;
    }

    platform::FakeGraphicsDevice fake;
    testing_support::TempDir dir;
    ph::Pointer<pr::Renderer> renderer;
    std::string oldBase;
};

TEST_F(TextureTest, FactoriesKeepOnlyValidTextures)
{
    dir.Write("pic.png", testing_support::MakePNG(100, 50, std::vector<uint32_t>(5000, 0xFF336699)));
    // Begins like a PNG but holds no image, so it fails in decoding, whereas the missing file
    // fails in reading.
    dir.Write("broken.png", "\x89PNG broken");
    ph::Pointer<pr::Texture> file(renderer->CreateTextureFromFile("pic.png", false), ph::adopt);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetCount(), 1);
    EXPECT_EQ(file->GetImageWidth(), 100);
    EXPECT_EQ(file->GetImageHeight(), 50);
    EXPECT_EQ(file->GetTextureWidth(), 100);
    ASSERT_NE(file->GetNative(), nullptr);

    {
        testing_support::LogCapture log;
        EXPECT_EQ(renderer->CreateTextureFromFile("missing.png", false), nullptr);
        EXPECT_EQ(renderer->CreateTextureFromFile("broken.png", false), nullptr);
        EXPECT_TRUE(log.Has("INFO: Can't create texture."));
    }
    const std::string dds = testing_support::MakeDDS(2, 2, { 1, 2, 3, 4 });
    ph::Pointer<pr::Texture> memory(renderer->CreateTextureFromMemory(dds.data(), dds.size(), false), ph::adopt);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->GetImageWidth(), 2);
    ph::Pointer<pr::Texture> empty(renderer->CreateTexture(16, 4), ph::adopt);
    ASSERT_TRUE(empty);
    // From here on the device refuses new textures, and both kinds must come back as null.
    fake.failCreateTexture = true;
    EXPECT_EQ(renderer->CreateTexture(16, 4), nullptr);
    EXPECT_EQ(renderer->CreateVideoTexture(16, 4), nullptr);
    // The three are file, memory and empty, which are still held at this point.
    EXPECT_EQ(fake.LiveTextures(), 3) << "nothing of the failures stays alive";
    file.Reset();
    memory.Reset();
    empty.Reset();
    EXPECT_EQ(fake.LiveTextures(), 0);
}

TEST_F(TextureTest, CompressedTexturesKeepTheirFormatAndCannotBeLocked)
{
    const std::string dxt = testing_support::MakeDXT1(8, 8, 0xFFFF);
    ph::Pointer<pr::Texture> t(renderer->CreateTextureFromMemory(dxt.data(), dxt.size(), false), ph::adopt);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNative()->native->format, platform::PixelFormat::DXT1);
    // DXT1 packs pixels in blocks of 4 x 4, so no single pixel has an address to return or an
    // alpha byte to test.
    EXPECT_EQ(t->Lock(0, 0, 0, 0, 1), nullptr);
    EXPECT_FALSE(t->HitTestAlpha(0, 0, 0));
}

TEST_F(TextureTest, LockAndAlphaHitTests)
{
    // Row by row, the alpha values are 0 and 1, then 0x80 and 0xFF; the colours play no part.
    std::vector<uint32_t> pixels = { 0x00000000, 0x01000000, 0x80000000, 0xFF000000 };
    const std::string png = testing_support::MakePNG(2, 2, pixels);
    ph::Pointer<pr::Texture> t(renderer->CreateTextureFromMemory(png.data(), png.size(), false), ph::adopt);
    ASSERT_TRUE(t);
    struct Case {
        int x, y;
        uint32_t threshold;
        bool hit;
    } cases[] = {
        { 0, 0, 0, true },
        { 0, 0, 1, false },
        { 1, 0, 1, true },
        { 0, 1, 0x80, true },
        { 0, 1, 0x81, false },
        { 1, 1, 255, true },
        { 1, 1, 256, false },
        { 2, 0, 0, false },
        { -1, 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(t->HitTestAlpha(c.x, c.y, c.threshold), c.hit) << c.x << "," << c.y << " >= " << c.threshold;

    auto* dx8 = static_cast<pr::DX8Texture*>(t.Get());
    uint8_t* whole = t->Lock(0, 0, 0, 10, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(dx8->IsLocked());
    EXPECT_EQ(t->Lock(0, 0, 0, 0, 0), nullptr) << "already locked";
    t->Unlock();
    EXPECT_FALSE(dx8->IsLocked());
    uint8_t* area = t->Lock(1, 1, 1, 1, 0);
    // The pointer is to the first pixel of the area: one row of two pixels down and one pixel
    // across is 3 pixels, or 12 bytes. Comparing it with the earlier pointer relies on both locks
    // using the same storage.
    EXPECT_EQ(area - whole, (2 + 1) * 4) << "rows are texture width x 4 bytes apart";
    t->Unlock();
}

TEST(YCbCr, StudioRangeConversion)
{
    struct Case {
        int y, cb, cr;
        uint8_t r, g, b;
    } cases[] = {
        { 16, 128, 128, 0, 0, 0 },
        { 235, 128, 128, 255, 255, 255 },
        { 81, 90, 240, 255, 0, 0 },
        { 0, 0, 0, 0, 135, 0 },
        { 255, 255, 255, 255, 125, 255 },
    };
    for (const Case& c : cases) {
        // The bytes come out as blue, green, red, so red is checked at index 2.
        uint8_t bgr[3];
        pr::DX8Texture::ConvertYCbCr(c.y, c.cb, c.cr, bgr);
        EXPECT_EQ(int(bgr[2]), c.r) << c.y << "," << c.cb << "," << c.cr;
        EXPECT_EQ(int(bgr[1]), c.g) << c.y << "," << c.cb << "," << c.cr;
        EXPECT_EQ(int(bgr[0]), c.b) << c.y << "," << c.cb << "," << c.cr;
    }
}

TEST_F(TextureTest, VideoTextureStartsWhiteAndFramesKeepAlpha)
{
    ph::Pointer<pr::VideoTexture> video(renderer->CreateVideoTexture(3, 2), ph::adopt);
    ASSERT_TRUE(video);
    const auto* dx8 = static_cast<pr::DX8Texture*>(video.Get());
    (void)dx8;
    // A reference to the device's own bytes, so the upload below shows through it without fetching
    // them again.
    const std::vector<uint8_t>& texels = video->GetNative()->native->pixels;
    for (uint8_t b : texels)
        ASSERT_EQ(b, 0xFF);
    // Cr, Cb, Y, unused per pixel.
    std::vector<uint8_t> frame;
    // Even pixels are red and odd ones black, using the same values as the conversion table. The
    // unused 7 must not end up in the alpha byte, which stays at 255.
    for (int i = 0; i < 6; ++i)
        frame.insert(
            frame.end(), { uint8_t(i % 2 ? 128 : 240), uint8_t(i % 2 ? 128 : 90), uint8_t(i % 2 ? 16 : 81), 7 });
    video->UploadVideoFrame(frame.data());
    for (int i = 0; i < 6; ++i) {
        const uint8_t* p = &texels[size_t(i) * 4];
        if (i % 2)
            EXPECT_EQ((std::vector<int> { p[0], p[1], p[2], p[3] }), (std::vector<int> { 0, 0, 0, 255 })) << i;
        else
            EXPECT_EQ((std::vector<int> { p[0], p[1], p[2], p[3] }), (std::vector<int> { 0, 0, 255, 255 })) << i;
    }
    EXPECT_FALSE(fake.CallsStartingWith("UnlockTexture").empty());
}

TEST_F(TextureTest, RendererIsCurrentUntilDestroyed)
{
    EXPECT_EQ(pr::Renderer::Current(), renderer.Get());
    renderer->SetBlendMode(3);
    EXPECT_EQ(static_cast<pr::DX8Renderer*>(renderer.Get())->GetBlendMode(), 3);
    EXPECT_TRUE(fake.calls.empty()) << "the blend mode is only stored";
    EXPECT_FALSE(renderer->BeginScene());
    renderer->UnbindTexture();
    // The whole call list is compared, so this also shows that the BeginScene above reached no
    // device call.
    EXPECT_EQ(fake.calls, (std::vector<std::string> { "SetTexture 0 null" }));
    testing_support::LogCapture log;
    // Lets go of the renderer early; the Reset in TearDown then finds the pointer already empty.
    renderer.Reset();
    EXPECT_TRUE(log.Has("INFO: renderer destroyed."));
    EXPECT_EQ(pr::Renderer::Current(), nullptr);
}

TEST_F(TextureTest, TexturesOutlivingTheirDeviceAreSafe)
{
    ph::Pointer<pr::Texture> t(renderer->CreateTexture(4, 4), ph::adopt);
    ASSERT_TRUE(t);
    // The core empties every handle when its own device goes.
    ZEK_ForgetNativeTextures();
    EXPECT_FALSE(t->IsValid());
    EXPECT_EQ(t->Lock(0, 0, 0, 0, 0), nullptr);
    // With the handle emptied, both calls must return without doing anything; the null frame must
    // not be read.
    t->Bind();
    t->UploadVideoFrame(nullptr);
    // Frees the texture object but must not release the native, so the fake still counts one.
    t.Reset();
    EXPECT_EQ(fake.LiveTextures(), 1) << "the native went with the device, not with the handle";
}

} // namespace
