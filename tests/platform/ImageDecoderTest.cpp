/*
 * Feeds DecodeImage small PNG and DDS files built in memory and checks the pixels, format and size
 * it returns. The damaged inputs are valid files with a header field overwritten or the end cut
 * off, and each must be refused with a log line giving the reason. SaveBMP is checked by a round
 * trip, its file read back and decoded again. Expected bytes are in blue, green, red, alpha order.
 */
#include "platform/ImageDecoder.h"

#include "base/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace platform;

namespace {

// Overwrites four bytes with the value in little-endian order, as DDS stores its fields:
// 0x7FFFFFFF becomes FF FF FF 7F. The string is taken by value, so the caller's file stays intact
// and calls can be nested. The offset must leave four bytes to replace, or the string would grow.
std::string WithU32(std::string bytes, size_t at, uint32_t value)
{
    std::string word;
    for (int i = 0; i < 4; ++i)
        word.push_back(char((value >> (8 * i)) & 0xFF));
    return bytes.replace(at, 4, word);
}

// The same for PNG, whose integers are big-endian: 1000000 becomes 00 0F 42 40.
std::string WithU32BE(std::string bytes, size_t at, uint32_t value)
{
    std::string word;
    for (int i = 0; i < 4; ++i)
        word.push_back(char((value >> (24 - 8 * i)) & 0xFF));
    return bytes.replace(at, 4, word);
}

TEST(ImageDecoder, DecodesToBgraInFileSize)
{
    // As a little-endian word 0x80112233 lies in memory as 33 22 11 80, which is blue, green, red,
    // alpha. That lets the loop compare whole words.
    const std::vector<uint32_t> argb = { 0x80112233, 0xFF445566, 0x00778899, 0xFFAABBCC, 0x01020304, 0xFFFFFFFF };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "png", testing_support::MakePNG(3, 2, argb) },
        { "dds", testing_support::MakeDDS(3, 2, argb) },
    };
    for (const Case& c : cases) {
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(c.bytes.data(), c.bytes.size(), 4096, image)) << c.name;
        EXPECT_EQ(image.info.width, 3) << c.name;
        EXPECT_EQ(image.info.height, 2) << c.name;
        EXPECT_EQ(image.info.format, PixelFormat::A8R8G8B8) << c.name;
        // 3 * 2 pixels of 4 bytes, with no padding between rows.
        ASSERT_EQ(image.data.size(), 24u);
        for (size_t i = 0; i < argb.size(); ++i) {
            uint32_t got;
            std::memcpy(&got, &image.data[i * 4], 4);
            EXPECT_EQ(got, argb[i]) << c.name << " pixel " << i;
        }
    }
}

TEST(ImageDecoder, KeepsCompressedBlocks)
{
    const std::string dds = testing_support::MakeDXT1(8, 4, 0xF800);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), 4096, image));
    EXPECT_EQ(image.info.format, PixelFormat::DXT1);
    // DXT1 packs each 4 x 4 block into 8 bytes, and 8 x 4 pixels make two blocks; decoded pixels
    // would take 128 bytes.
    EXPECT_EQ(image.data.size(), 16u);
}

TEST(ImageDecoder, HostileFilesFailSoftWithALogLine)
{
    const std::string png = testing_support::MakePNG(2, 2, { 0, 0, 0, 0 });
    const std::string dds = testing_support::MakeDDS(2, 2, { 0, 0, 0, 0 });
    // The patched offsets are header fields: 16 is the width in a PNG, while a DDS has its height
    // at 12 and its width at 16. A DDS header ends at byte 128, so 100 bytes cut it short, and 140
    // leave 12 of the 32 bytes that an 8 x 8 DXT1 image needs.
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        { "empty", "", "image data empty" },
        { "garbage", "not an image at all", "image not recognised" },
        { "png claiming 1e6 x 1e6", WithU32BE(png, 16, 1000000), "image size 1000000 x 2 outside 1..4096" },
        { "png truncated", png.substr(0, png.size() - 20), "image decoding failed" },
        { "dds header cut", dds.substr(0, 100), "DDS header truncated" },
        { "dds huge", WithU32(WithU32(dds, 12, 0x7FFFFFFF), 16, 0x7FFFFFFF), "outside 1..4096" },
        { "dds zero width", WithU32(dds, 16, 0), "image size 0 x 2" },
        { "dds pixels cut", dds.substr(0, dds.size() - 1), "DDS data truncated" },
        { "dxt cut", testing_support::MakeDXT1(8, 8, 0).substr(0, 140), "DDS data truncated" },
    };
    ph::logVerbosity = 4;
    for (const Case& c : cases) {
        // A new capture for each row, so a line logged for one file cannot satisfy the next.
        testing_support::LogCapture log;
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), 4096, image)) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
    }
}

} // namespace

// Screenshots are saved by the engine's file-name rules and put in place
// whole: "\\" and a differently cased folder reach the existing folder, and
// nothing but the finished file is left there.
TEST(ImageDecoder, SavesBmpByFileNameRules)
{
    testing_support::TempDir dir;
    dir.Write("Shots/old.bmp", "old");
    const uint8_t pixels[2 * 2 * 4] = { 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255 };
    ASSERT_TRUE(SaveBMP(dir.Path() + "SHOTS\\old.bmp", pixels, 2, 2));

    // Read under the original spelling. Had the save made a separate SHOTS folder, this would
    // still be the text "old" and fail to decode.
    const std::string bytes = testing_support::TempDir::Read(dir.Path() + "Shots/old.bmp");
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), 64, image));
    EXPECT_EQ(image.info.width, 2);
    EXPECT_EQ(image.info.height, 2);
    // The last pixel of the last row, bytes 10, 11, 12. Rows saved upside down would put 4, 5, 6
    // here.
    EXPECT_EQ(image.data[4 * 3 + 0], 10);
    EXPECT_EQ(image.data[4 * 3 + 2], 12);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "Shots"))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// Channel masks as wide as the pixel scale without overflowing.
TEST(ImageDecoder, WideDdsMasksScaleToFullRange)
{
    // Bytes 92 and 96 hold the red and green masks. The green one has 31 bits, so its largest
    // value is 0x7FFFFFFF, and multiplying that by 255 does not fit in 32 bits.
    std::string dds = testing_support::MakeDDS(1, 1, { 0xFFFFFFFFu });
    dds = WithU32(dds, 92, 0xFFFFFFFFu);
    dds = WithU32(dds, 96, 0xFFFFFFFEu);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), 64, image));
    EXPECT_EQ(image.data[2], 255);
    EXPECT_EQ(image.data[1], 255);
}
