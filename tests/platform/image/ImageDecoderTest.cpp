/*
 * Feeds in-memory PNG, DDS, DXT1 and JPEG files to DecodeImage and checks the reported size, the
 * format, the pixel bytes and, for damaged input, the log line; SaveBMP is checked by decoding
 * what it wrote. Good files come from the testing_support builders, and damaged ones are made by
 * patching header fields, cutting bytes off, building invalid PNGs or loading fixtures. The log
 * checks set ph::logVerbosity and then create a LogCapture before decoding, and that order has to
 * stay.
 */
#include "platform/image/ImageDecoder.h"

#include "base/Log.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace platform;

namespace {

// Overwrites four bytes at offset at, low byte first as DDS headers store numbers: 0x7FFFFFFF
// becomes FF FF FF 7F. The string is taken by value, so the caller's file stays intact and calls
// can be nested to patch two fields.
std::string WithU32(std::string bytes, size_t at, uint32_t value)
{
    std::string word;
    for (int i = 0; i < 4; ++i)
        word.push_back(char((value >> (8 * i)) & 0xFF));
    return bytes.replace(at, 4, word);
}

// High byte first, as PNG stores numbers: 1000000 becomes 00 0F 42 40. At offset 16, after the
// signature (8), chunk length (4) and chunk type (4), this is the IHDR width. The chunk's CRC is
// not recomputed.
std::string WithU32BE(std::string bytes, size_t at, uint32_t value)
{
    std::string word;
    for (int i = 0; i < 4; ++i)
        word.push_back(char((value >> (24 - 8 * i)) & 0xFF));
    return bytes.replace(at, 4, word);
}

// The first SOF0 marker's sides replaced.
std::string WithSofSize(std::string jpeg, int height, int width)
{
    // From the marker on, bytes 2 and 3 hold the segment length, byte 4 the sample precision, 5
    // and 6 the height, 7 and 8 the width, high byte first. A width of 60000 is written as EA 60.
    const size_t at = jpeg.find("\xFF\xC0");
    EXPECT_NE(at, std::string::npos);
    jpeg[at + 5] = char(height >> 8);
    jpeg[at + 6] = char(height & 0xFF);
    jpeg[at + 7] = char(width >> 8);
    jpeg[at + 8] = char(width & 0xFF);
    return jpeg;
}

TEST(ImageDecoder, DecodesToBgraInFileSize)
{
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
        // 3 x 2 pixels of 4 bytes, so rows follow each other without padding and pixel i starts at
        // byte i * 4.
        ASSERT_EQ(image.data.size(), 24u);
        for (size_t i = 0; i < argb.size(); ++i) {
            uint32_t got;
            std::memcpy(&got, &image.data[i * 4], 4);
            EXPECT_EQ(got, argb[i]) << c.name << " pixel " << i;
        }
    }
}

// Takes int values so that bytes above 0x7F need no casts, and keeps zero bytes, at which a string
// built from a plain literal would end.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// Copies with memcpy because the byte buffer promises no alignment for uint32_t. The index is not
// checked, so callers assert the size of image.data first.
uint32_t PixelAt(const DecodedImage& image, size_t i)
{
    uint32_t got;
    std::memcpy(&got, &image.data[i * 4], 4);
    return got;
}

// Every PNG colour type and depth comes out as 8-bit B,G,R,A (ARGB values
// in memory); only files with alpha or a transparent colour have alpha.
TEST(ImageDecoder, PngOfEveryColourTypeAndDepthDecodesToBgra)
{
    const std::string palette = Bytes({ 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00 });
    struct Case {
        const char* name;
        int width, height, depth, type;
        bool interlaced;
        // Uncompressed scanlines, each led by its filter byte, 0 for none. With Adam7 each pass
        // has its own scanlines, hence three leading zeros in the 2 x 2 case.
        std::string rows;
        std::vector<std::pair<std::string, std::string>> chunks;
        PixelFormat format;
        // Low depths are stretched to 8 bits: the 4-bit pair 0x5A gives 5 * 17 = 0x55 and 10 * 17
        // = 0xAA. 16-bit samples keep their high byte, 0xABCD becoming 0xAB. The 2-bit row 0x1B is
        // 00 01 10 11, palette entries 0 to 3. A tRNS chunk shorter than the palette leaves the
        // remaining entries opaque.
        std::vector<uint32_t> argb;
    } cases[] = {
        { "grey 1-bit", 3, 1, 1, 0, false, Bytes({ 0, 0xA0 }), {}, PixelFormat::X8R8G8B8,
            { 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF } },
        { "grey 4-bit", 2, 1, 4, 0, false, Bytes({ 0, 0x5A }), {}, PixelFormat::X8R8G8B8, { 0xFF555555, 0xFFAAAAAA } },
        { "grey 8-bit", 2, 1, 8, 0, false, Bytes({ 0, 0x10, 0xFE }), {}, PixelFormat::X8R8G8B8,
            { 0xFF101010, 0xFFFEFEFE } },
        { "grey 16-bit", 2, 1, 16, 0, false, Bytes({ 0, 0x12, 0x34, 0xAB, 0xCD }), {}, PixelFormat::X8R8G8B8,
            { 0xFF121212, 0xFFABABAB } },
        { "grey with a transparent value", 2, 1, 8, 0, false, Bytes({ 0, 0x10, 0x20 }),
            { { "tRNS", Bytes({ 0, 0x10 }) } }, PixelFormat::A8R8G8B8, { 0x00101010, 0xFF202020 } },
        { "grey and alpha 8-bit", 2, 1, 8, 4, false, Bytes({ 0, 0x40, 0x80, 0x50, 0x00 }), {}, PixelFormat::A8R8G8B8,
            { 0x80404040, 0x00505050 } },
        { "grey and alpha 16-bit", 1, 1, 16, 4, false, Bytes({ 0, 0x40, 0x01, 0x80, 0xFF }), {}, PixelFormat::A8R8G8B8,
            { 0x80404040 } },
        { "rgb 8-bit", 2, 1, 8, 2, false, Bytes({ 0, 1, 2, 3, 4, 5, 6 }), {}, PixelFormat::X8R8G8B8,
            { 0xFF010203, 0xFF040506 } },
        { "rgb 16-bit", 1, 1, 16, 2, false, Bytes({ 0, 0x11, 0xFF, 0x22, 0x00, 0x33, 0x80 }), {}, PixelFormat::X8R8G8B8,
            { 0xFF112233 } },
        { "rgb with a transparent colour", 2, 1, 8, 2, false, Bytes({ 0, 1, 2, 3, 4, 5, 6 }),
            { { "tRNS", Bytes({ 0, 4, 0, 5, 0, 6 }) } }, PixelFormat::A8R8G8B8, { 0xFF010203, 0x00040506 } },
        { "rgba 16-bit", 1, 1, 16, 6, false, Bytes({ 0, 0x11, 0, 0x22, 0, 0x33, 0, 0x7F, 0xFF }), {},
            PixelFormat::A8R8G8B8, { 0x7F112233 } },
        { "palette 2-bit", 4, 1, 2, 3, false, Bytes({ 0, 0x1B }), { { "PLTE", palette } }, PixelFormat::X8R8G8B8,
            { 0xFF102030, 0xFFA0B0C0, 0xFFFF0000, 0xFF00FF00 } },
        { "palette 8-bit with alpha entries", 3, 1, 8, 3, false, Bytes({ 0, 0, 1, 2 }),
            { { "PLTE", palette }, { "tRNS", Bytes({ 0x00, 0x80 }) } }, PixelFormat::A8R8G8B8,
            { 0x00102030, 0x80A0B0C0, 0xFFFF0000 } },
        // Adam7 passes of a 2 x 2 image: (0,0) in the first, (1,0) in the sixth, the second row in the seventh.
        { "rgba interlaced", 2, 2, 8, 6, true,
            Bytes({ 0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16 }), {}, PixelFormat::A8R8G8B8,
            { 0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F } },
    };
    for (const Case& c : cases) {
        const std::string png
            = testing_support::MakeRawPNG(c.width, c.height, c.depth, c.type, c.interlaced, c.rows, c.chunks);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(png.data(), png.size(), 4096, image)) << c.name;
        EXPECT_EQ(image.info.width, c.width) << c.name;
        EXPECT_EQ(image.info.height, c.height) << c.name;
        EXPECT_EQ(image.info.format, c.format) << c.name;
        ASSERT_EQ(image.data.size(), c.argb.size() * 4) << c.name;
        for (size_t i = 0; i < c.argb.size(); ++i)
            EXPECT_EQ(PixelAt(image, i), c.argb[i]) << c.name << " pixel " << i;
    }
}

// JPEG is lossy: colours within a small tolerance, sizes exact, alpha 255.
TEST(ImageDecoder, JpegDecodesToBgraInFileSize)
{
    using testing_support::JpegKind;
    struct Case {
        const char* name;
        int width, height;
        JpegKind kind;
        // RRGGBB for the colour kinds, one level for grey, and C, M, Y, K from the top byte down
        // for CMYK. Since the inks are inverted, a channel is its ink times K over 255: FF, 00 and
        // 80 with K = FF give red FF, green 00, blue 80.
        uint32_t input;
        uint32_t argb;
    } cases[] = {
        { "colour", 16, 16, JpegKind::Colour, 0x2080E0, 0xFF2080E0 },
        { "odd size", 17, 5, JpegKind::Colour, 0xC04010, 0xFFC04010 },
        { "grey", 9, 3, JpegKind::Grey, 0x70, 0xFF707070 },
        { "progressive", 33, 20, JpegKind::Progressive, 0x10F040, 0xFF10F040 },
        // Adobe CMYK stores inks inverted: no cyan, full magenta, half yellow, no black.
        { "adobe cmyk", 8, 8, JpegKind::AdobeCmyk, 0xFF0080FF, 0xFFFF0080 },
    };
    for (const Case& c : cases) {
        // One flat colour per image leaves no edges for the compression to smear, so the small
        // tolerance below can hold for each pixel.
        const std::string jpeg = testing_support::MakeJPEG(
            c.width, c.height, std::vector<uint32_t>(size_t(c.width) * c.height, c.input), c.kind);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), 4096, image)) << c.name;
        EXPECT_EQ(image.info.width, c.width) << c.name;
        EXPECT_EQ(image.info.height, c.height) << c.name;
        EXPECT_EQ(image.info.format, PixelFormat::X8R8G8B8) << c.name;
        ASSERT_EQ(image.data.size(), size_t(c.width) * c.height * 4) << c.name;
        for (size_t i = 0; i < size_t(c.width) * c.height; ++i) {
            const uint32_t got = PixelAt(image, i);
            ASSERT_EQ(got >> 24, 0xFFu) << c.name << " pixel " << i;
            for (int shift : { 0, 8, 16 })
                ASSERT_NEAR(int((got >> shift) & 0xFF), int((c.argb >> shift) & 0xFF), 4)
                    << c.name << " pixel " << i << " channel " << shift / 8;
        }
    }
}

// A JPEG cut inside its scan decodes in full size, the missing part filled,
// and says so in the log.
TEST(ImageDecoder, JpegCutInItsScanDecodesWithALogLine)
{
    std::vector<uint32_t> argb(64 * 64);
    // The odd multiplier gives each of the 4096 pixels a different 24-bit colour. Such noise
    // compresses badly, so the scan makes up most of the file and a cut at half its length falls
    // behind the headers.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    const std::string jpeg = testing_support::MakeJPEG(64, 64, argb, testing_support::JpegKind::Colour);
    const std::string cut = jpeg.substr(0, jpeg.size() / 2);
    ph::logVerbosity = 4;
    testing_support::LogCapture log;
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(cut.data(), cut.size(), 4096, image));
    EXPECT_EQ(image.info.width, 64);
    EXPECT_EQ(image.info.height, 64);
    EXPECT_EQ(image.data.size(), 64u * 64u * 4u);
    EXPECT_TRUE(log.Contains("image decoded with damage: Premature end of JPEG file")) << log.Lines().back();
}

TEST(ImageDecoder, KeepsCompressedBlocks)
{
    const std::string dds = testing_support::MakeDXT1(8, 4, 0xF800);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), 4096, image));
    EXPECT_EQ(image.info.format, PixelFormat::DXT1);
    // DXT1 packs 4 x 4 pixels into 8 bytes, so 8 x 4 pixels are two blocks. Unpacked to 32 bits
    // they would take 128 bytes.
    EXPECT_EQ(image.data.size(), 16u);
}

TEST(ImageDecoder, HostileFilesFailSoftWithALogLine)
{
    const std::string png = testing_support::MakePNG(2, 2, { 0, 0, 0, 0 });
    // A DDS file holds its height at offset 12 and its width at 16. With both patched to
    // 0x7FFFFFFF the pixel byte count no longer fits 32 bits, so the sides have to be checked
    // against the limit before a size is computed from them.
    const std::string dds = testing_support::MakeDDS(2, 2, { 0, 0, 0, 0 });
    const std::string jpeg
        = testing_support::MakeJPEG(8, 8, std::vector<uint32_t>(64, 0x808080), testing_support::JpegKind::Colour);
    struct Case {
        const char* name;
        // The cut lengths pick the stage that fails. A DDS header with its magic is 128 bytes, so
        // 100 bytes end inside it, while 140 bytes of the 8 x 8 DXT1 file leave 12 of the 32 block
        // bytes.
        std::string bytes;
        const char* log;
    } cases[] = {
        { "empty", "", "image data empty" },
        { "garbage", "not an image at all", "image not recognised" },
        { "png claiming 1e6 x 1e6", WithU32BE(png, 16, 1000000), "image size 1000000 x 2 outside 1..4096" },
        { "png truncated", png.substr(0, png.size() - 20), "image decoding failed" },
        { "png signature only", png.substr(0, 8), "image decoding failed" },
        { "png with a bad colour type", testing_support::MakeRawPNG(1, 1, 8, 5, false, Bytes({ 0, 1 })),
            "image decoding failed" },
        { "png palette missing", testing_support::MakeRawPNG(1, 1, 8, 3, false, Bytes({ 0, 0 })),
            "image decoding failed" },
        { "png of an odd file", testing_support::ReadFixture("png_getn_null_memcpy.png"), "image decoding failed" },
        { "jpeg claiming 60000 x 2", WithSofSize(jpeg, 2, 60000), "image size 60000 x 2 outside 1..4096" },
        { "jpeg header cut", jpeg.substr(0, 40), "image decoding failed" },
        { "jpeg with Huffman counts overflowing", testing_support::ReadFixture("jpeg_dht_overflow.jpg"),
            "image decoding failed: Bogus Huffman table definition" },
        { "dds header cut", dds.substr(0, 100), "DDS header truncated" },
        { "dds huge", WithU32(WithU32(dds, 12, 0x7FFFFFFF), 16, 0x7FFFFFFF), "outside 1..4096" },
        { "dds zero width", WithU32(dds, 16, 0), "image size 0 x 2" },
        { "dds pixels cut", dds.substr(0, dds.size() - 1), "DDS data truncated" },
        { "dxt cut", testing_support::MakeDXT1(8, 8, 0).substr(0, 140), "DDS data truncated" },
    };
    ph::logVerbosity = 4;
    for (const Case& c : cases) {
        // Created anew for each case, so that a line logged by an earlier case cannot satisfy this
        // one's check.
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
    // Each pixel has its own values, which makes the last one telling: its first byte is 10, but
    // would be 4 if the rows came back upside down and 12 if red and blue were swapped.
    const uint8_t pixels[2 * 2 * 4] = { 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255 };
    ASSERT_TRUE(SaveBMP(dir.Path() + "SHOTS\\old.bmp", pixels, 2, 2));

    const std::string bytes = testing_support::TempDir::Read(dir.Path() + "Shots/old.bmp");
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), 64, image));
    EXPECT_EQ(image.info.width, 2);
    EXPECT_EQ(image.info.height, 2);
    EXPECT_EQ(image.data[4 * 3 + 0], 10);
    EXPECT_EQ(image.data[4 * 3 + 2], 12);
    // A leftover temporary file, or a second file whose name differs in case, would raise the
    // count to 2.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "Shots"))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// Channel masks as wide as the pixel scale without overflowing.
TEST(ImageDecoder, WideDdsMasksScaleToFullRange)
{
    std::string dds = testing_support::MakeDDS(1, 1, { 0xFFFFFFFFu });
    // Offset 92 is the red mask and 96 the green one. Red's sample is then 0xFFFFFFFF, and
    // multiplying it by 255 in 32 bits would wrap to 0xFFFFFF01, which divided by the mask gives 0
    // instead of 255. Green covers 31 bits and also needs a shift by one.
    dds = WithU32(dds, 92, 0xFFFFFFFFu);
    dds = WithU32(dds, 96, 0xFFFFFFFEu);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(dds.data(), dds.size(), 64, image));
    EXPECT_EQ(image.data[2], 255);
    EXPECT_EQ(image.data[1], 255);
}
