/*
 * Checks texture loading, sizes and pixel locks against the fixture's fake device, whose textures
 * keep their pixels in ordinary memory. Each test calls Start, works through core, and then looks
 * behind it into the native texture and the texture list. Loaded images join that list and go with
 * the device, while textures from Tex_New stay outside it and are deleted by the test.
 */
#include "support/CoreGraphicsFixture.h"

#include "support/TempDir.h"
#include "support/TestImages.h"

#include <cstring>

namespace {

std::vector<uint32_t> Pixels(int count, uint32_t argb)
{
    return std::vector<uint32_t>(size_t(count), argb);
}

TEST_F(CoreGraphicsTest, LoadedTexturesKeepTheirImageSize)
{
    testing_support::TempDir dir;
    core->System_SetText(Text_AppPath, dir.Path().c_str());
    dir.Write("wide.png", testing_support::MakePNG(300, 200, Pixels(300 * 200, 0xFF112233)));
    // The case table holds bare pointers into these strings, so they must outlive it. Image bytes
    // may contain zeros, so their size goes along; size 0 marks nameOrData as a file name, looked
    // up under Text_AppPath.
    const std::string dds = testing_support::MakeDDS(5, 3, Pixels(15, 0x80FFFFFF));
    const std::string dxt = testing_support::MakeDXT1(8, 8, 0x07E0);
    Start();
    struct Case {
        const char* name;
        const char* nameOrData;
        uint32_t size;
        int width, height;
        platform::PixelFormat format;
    } cases[] = {
        { "png from a file", "wide.png", 0, 300, 200, platform::PixelFormat::A8R8G8B8 },
        { "dds in memory", dds.data(), uint32_t(dds.size()), 5, 3, platform::PixelFormat::A8R8G8B8 },
        { "dxt keeps its format", dxt.data(), uint32_t(dxt.size()), 8, 8, platform::PixelFormat::DXT1 },
    };
    for (const Case& c : cases) {
        ZEK_Texture* t = core->Tex_LoadImage(c.nameOrData, c.size);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(core->Tex_Width(t, true), c.width) << c.name;
        EXPECT_EQ(core->Tex_Height(t, true), c.height) << c.name;
        // Exact sizes: the surface is the image.
        EXPECT_EQ(core->Tex_Width(t), c.width) << c.name;
        EXPECT_EQ(core->Tex_Height(t), c.height) << c.name;
        EXPECT_EQ(t->native->format, c.format) << c.name;
    }
    // Listed newest first.
    EXPECT_EQ(core->textures->next->next->width, 300);

    ZEK_Texture* made = core->Tex_New(16, 8);
    EXPECT_EQ(core->Tex_Width(made, true), 0) << "not listed";
    EXPECT_EQ(core->Tex_Width(made), 16);
    EXPECT_EQ(core->Tex_Width(nullptr), 0);
    EXPECT_EQ(core->Tex_Height(nullptr, true), 0);
    core->Tex_Delete(made);

    EXPECT_EQ(core->Tex_LoadImage("missing.png"), nullptr);
    const std::string junk = "DDS not really";
    EXPECT_EQ(core->Tex_LoadImage(junk.data(), uint32_t(junk.size())), nullptr);
    EXPECT_STREQ(core->System_LastError(), "Can't create texture");
    // The deleted texture and both failed loads leave nothing behind, so the three images of the
    // table remain.
    EXPECT_EQ(fake.LiveTextures(), 3);
    core->FinishGraphics();
    EXPECT_EQ(fake.LiveTextures(), 0) << "listed textures go with the device";
}

TEST_F(CoreGraphicsTest, LockTable)
{
    Start();
    ZEK_Texture* t = core->Tex_New(8, 4);
    ASSERT_NE(t, nullptr);
    const std::string dxt = testing_support::MakeDXT1(4, 4, 0);
    ZEK_Texture* compressed = core->Tex_LoadImage(dxt.data(), uint32_t(dxt.size()));
    // Rows are 8 pixels wide, so an area at (3, 2) starts at 2 * 8 + 3 = 19. A zero width makes
    // the lock ignore the origin and take the whole level. At x = 7 a width of 2 would need a
    // ninth column and fails with a text; the compressed and null cases fail without one.
    struct Case {
        const char* name;
        ZEK_Texture* texture;
        int x, y, w, h;
        ptrdiff_t offset; // pixels from the first, -1 for a failed lock
        const char* error;
    } cases[] = {
        { "whole level", t, 0, 0, 0, 0, 0, "" },
        { "0 x 10 locks the whole level", t, 3, 2, 0, 10, 0, "" },
        { "area", t, 3, 2, 2, 1, 2 * 8 + 3, "" },
        { "last pixel", t, 7, 3, 1, 1, 3 * 8 + 7, "" },
        { "outside the level", t, 7, 3, 2, 1, -1, "Can't lock texture" },
        { "negative origin", t, -1, 0, 2, 2, -1, "Can't lock texture" },
        { "compressed", compressed, 0, 0, 0, 0, -1, "" },
        { "null", nullptr, 0, 0, 0, 0, -1, "" },
    };
    for (const Case& c : cases) {
        // Cleared so that the text compared below can come from this lock alone.
        core->SetError("");
        uint32_t* p = core->Tex_Lock(c.texture, true, c.x, c.y, c.w, c.h);
        if (c.offset < 0) {
            EXPECT_EQ(p, nullptr) << c.name;
        } else {
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(p - reinterpret_cast<uint32_t*>(t->native->pixels.data()), c.offset) << c.name;
            core->Tex_Unlock(c.texture);
        }
        EXPECT_STREQ(core->System_LastError(), c.error) << c.name;
    }
    // Written pixels are the texture's.
    uint32_t* p = core->Tex_Lock(t, false, 1, 1, 1, 1);
    *p = 0x12345678;
    core->Tex_Unlock(t);
    uint32_t stored;
    // Pixel (1, 1) starts 9 pixels, or 36 bytes, into the level; memcpy reads it without regard to
    // alignment.
    std::memcpy(&stored, &t->native->pixels[(8 + 1) * 4], 4);
    EXPECT_EQ(stored, 0x12345678u);
    core->Tex_Delete(t);
}

} // namespace
