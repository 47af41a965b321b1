/*
 * Tests how a resource cache turns a requested name into a texture or font, and what stays alive
 * when it is cleared. The tests write small pictures below the file system's base folder, ask the
 * cache for them and compare widths, pixels, pointers and reference counts. A texture that was
 * found comes back as the same object, a missing one is searched for again, and a missing font is
 * kept. The last test calls the alpha merge directly on two textures.
 */
#include "RenderFixture.h"

#include "base/Log.h"
#include "base/Pointer.h"
#include "render/Font.h"
#include "render/ResourceCache.h"
#include "render/Sprite.h"
#include "support/LogCapture.h"

#include <vector>

namespace {

using ResourceCacheTest = RenderTest;

// Image files told apart by their width.
std::string Picture(int width, uint32_t argb = 0xFFFFFFFF)
{
    // The height is fixed at 2, so the picture needs width * 2 pixels.
    return testing_support::MakePNG(width, 2, std::vector<uint32_t>(size_t(width) * 2, argb));
}

TEST_F(ResourceCacheTest, SearchTable)
{
    struct Case {
        const char* name;
        // Each file name comes with the width of the picture to write; a negative width writes
        // text that cannot be decoded.
        std::vector<std::pair<const char*, int>> files;
        const char* request;
        int width; // 0: not found
    } cases[] = {
        { "png and jpg: jpg wins", { { "tex/bg.png", 3 }, { "tex/bg.jpg", 5 } }, "tex/bg", 5 },
        { "jpeg wins over all", { { "tex/bg.png", 3 }, { "tex/bg.rgb.jpg", 7 }, { "tex/bg.jpeg", 9 } }, "tex/bg", 9 },
        { "extension dropped", { { "tex/bg.jpg", 5 } }, "tex/bg.png", 5 },
        { "existing name taken as is", { { "tex/bg.png", 3 }, { "tex/bg.jpg", 5 } }, "tex/bg.png", 3 },
        { "backslashes", { { "tex/bg.png", 3 } }, "tex\\bg", 3 },
        { "no directory, exists", { { "bg.png", 3 } }, "bg.png", 3 },
        { "no directory, not searched", { { "bg.png", 3 } }, "bg", 0 },
        { "nothing there", {}, "tex/bg", 0 },
        { "not an image", { { "tex/bg.png", -1 } }, "tex/bg", 0 },
    };
    for (const Case& c : cases) {
        // Each row gets its own folder and cache, so no file or texture from an earlier row can
        // answer its request.
        testing_support::TempDir folder;
        ph::FileSystem::Instance()->base = folder.Path();
        for (const auto& f : c.files)
            folder.Write(f.first, f.second < 0 ? std::string("not a picture") : Picture(f.second));
        ResourceCache cache;
        pr::Texture* texture = cache.GetTexture(c.request);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->GetImageWidth(), c.width) << c.name;
        // The second request must be served from the cache, which shows as the same pointer.
        EXPECT_EQ(cache.GetTexture(c.request), texture) << c.name;
    }
}

TEST_F(ResourceCacheTest, RgbJpgTakesItsAlphaFromTheCompanion)
{
    // Colour 4 x 2, alpha picture 2 x 1 with reds 0x40 and 0xC0 (the
    // decoder reads PNG bytes whatever the file is called).
    dir.Write("tex/bg.rgb.jpg", testing_support::MakePNG(4, 2, std::vector<uint32_t>(8, 0xFF123456)));
    dir.Write("tex/bg.alpha.jpg", testing_support::MakePNG(2, 1, { 0xFF400000, 0xFFC00000 }));
    ResourceCache cache;
    pr::Texture* texture = cache.GetTexture("tex/bg");
    ASSERT_NE(texture, nullptr);
    const uint8_t* pixels = texture->Lock(0, 0, 0, 0, 1);
    ASSERT_NE(pixels, nullptr);
    // Locked rows are as long as the texture, which need not equal the image width, so the step
    // between rows comes from GetTextureWidth.
    const int pitch = texture->GetTextureWidth() * 4;
    // The alpha picture is stretched from 2 columns to 4: columns 0 and 1 read its column 0
    // (0x40), columns 2 and 3 read its column 1 (0xC0). Its single row serves both colour rows.
    const uint8_t want[4] = { 0x40, 0x40, 0xC0, 0xC0 };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* px = pixels + y * pitch + x * 4;
            EXPECT_EQ(px[3], want[x]) << x << "," << y;
            // Bytes lie in the order blue, green, red, alpha, so 0x123456 reads back as 0x12 at
            // index 2 and 0x56 at index 0. The merge must leave these three alone.
            EXPECT_EQ(px[2], 0x12);
            EXPECT_EQ(px[1], 0x34);
            EXPECT_EQ(px[0], 0x56);
        }
    }
    texture->Unlock();

    // Named in full it is a plain jpg: no merge.
    pr::Texture* full = cache.GetTexture("tex/bg.rgb.jpg");
    ASSERT_NE(full, nullptr);
    // The picture's own alpha of 0xFF is still there. After a merge this pixel would hold 0x40 and
    // the hit test would fail.
    EXPECT_TRUE(full->HitTestAlpha(0, 0, 0xFF));
}

TEST_F(ResourceCacheTest, MissingCompanionKeepsTheColourPicture)
{
    dir.Write("tex/bg.rgb.jpg", testing_support::MakePNG(2, 2, std::vector<uint32_t>(4, 0x80123456)));
    ResourceCache cache;
    pr::Texture* texture = cache.GetTexture("tex/bg");
    ASSERT_NE(texture, nullptr);
    // Passing at 0x80 and failing at 0x81 pins the alpha to exactly 0x80, the picture's own value.
    EXPECT_TRUE(texture->HitTestAlpha(1, 1, 0x80));
    EXPECT_FALSE(texture->HitTestAlpha(1, 1, 0x81));
}

TEST_F(ResourceCacheTest, EveryMissIsTriedAndLogged)
{
    ResourceCache cache;
    testing_support::LogCapture log;
    ph::logVerbosity = 2;
    EXPECT_EQ(cache.GetTexture("tex/none"), nullptr);
    EXPECT_EQ(cache.GetTexture("tex/none"), nullptr);
    int misses = 0;
    for (const std::string& line : log.Lines())
        misses += line == "INFO: Texture not found: tex/none";
    // Two requests give two log lines, so a miss is not remembered. That is also why a file
    // written afterwards can be found by the same cache.
    EXPECT_EQ(misses, 2);
    // Appearing later, it is found.
    dir.Write("tex/none.png", Picture(3));
    EXPECT_NE(cache.GetTexture("tex/none"), nullptr);
    log.Clear();
    ph::logVerbosity = 1;
    EXPECT_EQ(cache.GetTexture("tex/other"), nullptr);
    EXPECT_FALSE(log.Contains("Texture not found: "));
    // The verbosity is global and would otherwise carry over into later tests.
    ph::logVerbosity = 0;
}

TEST_F(ResourceCacheTest, SlashesMakeDifferentEntries)
{
    dir.Write("data/a.png", Picture(3));
    ResourceCache cache;
    pr::Texture* forward = cache.GetTexture("data/a.png");
    pr::Texture* backward = cache.GetTexture("data\\a.png");
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(backward, nullptr);
    // Both spellings open the same file, but the entry goes by the name as requested, so the
    // picture is loaded twice.
    EXPECT_NE(forward, backward);
}

TEST_F(ResourceCacheTest, ClearTexturesLeavesSpritesAndFontsAlone)
{
    dir.Write("tex/a.png", Picture(3));
    ResourceCache cache;
    pr::Font* font = cache.GetFont("SystemFont");
    // The sprite finds its picture by name through the cache above, so the cache has to be created
    // first.
    ph::Pointer<pr::Sprite> sprite(new pr::Sprite("tex/a.png"), ph::adopt);
    pr::Texture* old = sprite->GetTexture();
    ASSERT_EQ(old, cache.GetTexture("tex/a.png"));
    // One reference belongs to the cache and one to the sprite. Clearing drops the cache's, and
    // the sprite's keeps the texture alive.
    ASSERT_EQ(old->GetCount(), 2);

    cache.ClearTextures();
    EXPECT_EQ(old->GetCount(), 1);
    const auto quads = Drawn([&] { sprite->Draw(0, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, old->GetNative()->native);
    pr::Texture* fresh = cache.GetTexture("tex/a.png");
    ASSERT_NE(fresh, nullptr);
    // The sprite still holds the old texture, so its address cannot have been reused and different
    // pointers do mean a new load.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(cache.GetFont("SystemFont"), font);

    cache.Clear();
    EXPECT_EQ(sprite->GetTexture(), old);
}

TEST_F(ResourceCacheTest, SystemFontIsBuiltIn)
{
    ResourceCache cache;
    pr::Font* font = cache.GetFont("SystemFont");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetImageWidth(), 512);
    EXPECT_EQ(font->GetTexture()->GetImageHeight(), 512);
    EXPECT_FLOAT_EQ(font->height, 32);
    int glyphs = 0;
    for (int c = 0; c < 256; ++c)
        glyphs += font->GetLetter(static_cast<unsigned char>(c)) != nullptr;
    // 224 is 256 less the 32 codes below the space, which agrees with 31 having no glyph and 0xE9
    // having one.
    EXPECT_EQ(glyphs, 224);
    EXPECT_EQ(font->GetLetter(31), nullptr);
    EXPECT_NE(font->GetLetter(0xE9), nullptr);
    EXPECT_GT(font->MeasureWidth("W", false), font->MeasureWidth("i", false));
    // Held by the font and its glyphs only.
    EXPECT_EQ(font->GetTexture()->GetCount(), 1 + 224);
}

TEST_F(ResourceCacheTest, FontsLoadOnceAlsoWhenMissing)
{
    ResourceCache cache;
    pr::Font* missing = cache.GetFont("fonts/none.fnt");
    // A missing file still gives a font object, one of height 0 that measures text as 0 wide, so
    // the caller gets no null here. The cache keeps it, unlike a missing texture.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(cache.GetFont("fonts/none.fnt"), missing);
    EXPECT_EQ(missing->height, 0);
    EXPECT_EQ(missing->MeasureWidth("abc", true), 0);
}

} // namespace

namespace {

TEST_F(ResourceCacheTest, MergeUnlocksWhatItLockedWhenTheOtherLockFails)
{
    ph::Pointer<pr::Texture> colour(MakeTexture(2, 2, 0xFF000000), ph::adopt);
    ph::Pointer<pr::Texture> alpha(MakeTexture(2, 2, 0xFF400000), ph::adopt);
    // Already locked, so the merge cannot lock it.
    ASSERT_NE(alpha->Lock(0, 0, 0, 0, 1), nullptr);
    // The merge needs both textures locked. It cannot get the alpha one here, so it must give up,
    // release the colour texture if it locked it, and change no pixel.
    ResourceCache::MergeAlphaChannel(colour.Get(), alpha.Get());
    alpha->Unlock();
    const uint8_t* pixels = colour->Lock(0, 0, 0, 0, 1);
    ASSERT_NE(pixels, nullptr) << "the colour texture was left locked";
    // The alpha is still the original 0xFF; a merge would have made it 0x40.
    EXPECT_EQ(pixels[3], 0xFF);
    colour->Unlock();

    // With both textures unlocked the same call goes through, and the red of the alpha picture,
    // 0x40, becomes the alpha of the colour picture.
    ResourceCache::MergeAlphaChannel(colour.Get(), alpha.Get());
    EXPECT_TRUE(colour->HitTestAlpha(1, 1, 0x40));
    EXPECT_FALSE(colour->HitTestAlpha(1, 1, 0x41));
}

} // namespace
