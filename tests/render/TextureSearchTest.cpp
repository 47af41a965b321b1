/*
 * Tests two static helpers of the resource cache without a graphics device: the search for a
 * picture file by extension, and the copying of one picture's red channel into the alpha of
 * another. The search runs on files in a temporary folder, the copying on hand-made pixel buffers
 * whose rows may be longer than the image.
 */
#include "render/ResourceCache.h"

#include "base/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextureSearchTest, LastExistingExtensionWins)
{
    // Extensions rank png, jpg, rgb.jpg, jpeg, and the last one present wins. An alpha.jpg alone
    // is no match. A null path marks a row where nothing is found.
    struct Case {
        std::vector<const char*> files;
        const char* path;
        const char* extension;
    } cases[] = {
        { { "bg.png" }, "tex/bg.png", "png" },
        { { "bg.png", "bg.jpg" }, "tex/bg.jpg", "jpg" },
        { { "bg.jpg", "bg.rgb.jpg" }, "tex/bg.rgb.jpg", "rgb.jpg" },
        { { "bg.png", "bg.rgb.jpg", "bg.jpeg" }, "tex/bg.jpeg", "jpeg" },
        { { "bg.rgb.jpg", "bg.alpha.jpg" }, "tex/bg.rgb.jpg", "rgb.jpg" },
        { { "bg.alpha.jpg", "bg.gif", "BG.PNG.txt" }, nullptr, nullptr },
        { {}, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        ph::FileSystem::Instance()->base = dir.Path();
        for (const char* f : c.files)
            dir.Write(ph::string("tex/") + f, "x");
        // The starting text shows that a failed search leaves both outputs alone.
        ph::string path = "unchanged", extension = "unchanged";
        const bool found = ResourceCache::FindTextureFile("tex", "bg", path, extension);
        EXPECT_EQ(found, c.path != nullptr) << (c.files.empty() ? "none" : c.files.back());
        EXPECT_EQ(path, c.path ? c.path : "unchanged");
        EXPECT_EQ(extension, c.extension ? c.extension : "unchanged");
    }
}

TEST(TextureSearchTest, AlphaMergeStretchesByNearestSampling)
{
    // Colour image area 4 x 2 inside rows of 8 pixels; alpha 2 x 1 inside
    // rows of 4 with reds 10 and 20.
    std::vector<uint8_t> colour(8 * 4 * 2, 0x55);
    std::vector<uint8_t> alpha(4 * 4 * 1, 0);
    // Byte 2 of a pixel is its red, which supplies the alpha.
    alpha[0 * 4 + 2] = 10;
    alpha[1 * 4 + 2] = 20;
    alpha[2 * 4 + 2] = 99; // beyond the alpha image area
    ResourceCache::MergeAlphaPixels(colour.data(), 8 * 4, 4, 2, alpha.data(), 4 * 4, 2, 1);
    // Column x reads source column x * 2 / 4, which gives 0, 0, 1, 1.
    const int want[4] = { 10, 10, 20, 20 };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t* px = &colour[(y * 8 + x) * 4];
            EXPECT_EQ(px[0], 0x55);
            EXPECT_EQ(px[1], 0x55);
            EXPECT_EQ(px[2], 0x55);
            // Columns 4 to 7 are row padding outside the image and must keep their old bytes.
            EXPECT_EQ(px[3], x < 4 ? want[x] : 0x55) << x << "," << y;
        }
    }
}

TEST(TextureSearchTest, AlphaMergeOfASmallerColourPictureStaysInside)
{
    // 3 x 3 colour from 7 x 5 alpha: every source index within the alpha.
    std::vector<uint8_t> colour(3 * 3 * 4, 0);
    std::vector<uint8_t> alpha(7 * 5 * 4, 0);
    // Each alpha pixel holds its own index, 0 to 34, in red, so a result tells exactly which pixel
    // was read.
    for (int i = 0; i < 7 * 5; ++i)
        alpha[i * 4 + 2] = static_cast<uint8_t>(i);
    ResourceCache::MergeAlphaPixels(colour.data(), 3 * 4, 3, 3, alpha.data(), 7 * 4, 7, 5);
    // Integer division rounds down and keeps the source inside: x = 2, y = 2 reads column 2 * 7 /
    // 3 = 4 of row 2 * 5 / 3 = 3, so the value is 3 * 7 + 4 = 25.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(colour[(y * 3 + x) * 4 + 3], (y * 5 / 3) * 7 + x * 7 / 3);
}

} // namespace
