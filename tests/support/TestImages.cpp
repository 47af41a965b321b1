/*
 * Builds PNG, JPEG and DDS files in memory and decodes BMP files to plain pixels. The PNG makers
 * compress their rows with zlib and wrap the result through PutChunk, the DDS makers append pixels
 * or blocks to DdsHeader, and MakeJPEG drives libjpeg row by row. PNG integers are big-endian, DDS
 * and BMP ones little-endian, hence the separate integer helpers.
 */
#include "support/TestImages.h"

#include <zlib.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

void PutU32BE(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(char((v >> shift) & 0xFF));
}

void PutU32LE(std::string& s, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        s.push_back(char((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk such
// as IEND has length 0 but still a checksum over its four type bytes.
void PutChunk(std::string& png, const char* type, const std::string& data)
{
    PutU32BE(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    PutU32BE(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

uint32_t GetU32LE(const std::string& s, size_t at)
{
    // Unsigned bytes matter here: a plain char of 0x80 or more can be negative and would spread
    // its sign over the higher bits.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The magic plus 31 words make 128 bytes, and the pixel data follows directly. With bits at 32 the
// channel masks are written; with 0 they stay zero and fourCC names the format.
std::string DdsHeader(int width, int height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits)
{
    std::string s = "DDS ";
    PutU32LE(s, 124);
    PutU32LE(s, 0x1007); // caps, height, width, pixel format
    PutU32LE(s, uint32_t(height));
    PutU32LE(s, uint32_t(width));
    PutU32LE(s, 0);
    PutU32LE(s, 0);
    PutU32LE(s, 1);
    for (int i = 0; i < 11; ++i)
        PutU32LE(s, 0);
    PutU32LE(s, 32);
    PutU32LE(s, pfFlags);
    PutU32LE(s, fourCC);
    PutU32LE(s, bits);
    PutU32LE(s, bits ? 0x00FF0000u : 0);
    PutU32LE(s, bits ? 0x0000FF00u : 0);
    PutU32LE(s, bits ? 0x000000FFu : 0);
    PutU32LE(s, bits ? 0xFF000000u : 0);
    PutU32LE(s, 0x1000);
    for (int i = 0; i < 4; ++i)
        PutU32LE(s, 0);
    return s;
}

} // namespace

std::string MakePNG(int width, int height, const std::vector<uint32_t>& argb)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored unfiltered.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // PNG wants R, G, B, A, so 0x80112233 becomes 11 22 33 80.
            const uint32_t c = argb[size_t(y) * width + x];
            raw.push_back(char((c >> 16) & 0xFF));
            raw.push_back(char((c >> 8) & 0xFF));
            raw.push_back(char(c & 0xFF));
            raw.push_back(char(c >> 24));
        }
    }
    // compressBound gives the worst case; compress then sets packedSize to the real length, and
    // the resize cuts off the unused tail.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
        uLong(raw.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32BE(header, uint32_t(width));
    PutU32BE(header, uint32_t(height));
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace 0. The explicit
    // length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::string MakeRawPNG(int width, int height, int bitDepth, int colorType, bool interlaced,
    const std::string& filteredRows, const std::vector<std::pair<std::string, std::string>>& chunks)
{
    uLongf packedSize = compressBound(uLong(filteredRows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(filteredRows.data()),
        uLong(filteredRows.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32BE(header, uint32_t(width));
    PutU32BE(header, uint32_t(height));
    header.push_back(char(bitDepth));
    header.push_back(char(colorType));
    header.push_back(0);
    header.push_back(0);
    header.push_back(interlaced ? 1 : 0);
    PutChunk(png, "IHDR", header);
    for (const auto& chunk : chunks)
        PutChunk(png, chunk.first.c_str(), chunk.second);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::string MakeJPEG(int width, int height, const std::vector<uint32_t>& argb, JpegKind kind, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal error, so no call below checks for failure.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer with malloc; buffer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    const int components = kind == JpegKind::Grey ? 1 : kind == JpegKind::AdobeCmyk ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : kind == JpegKind::AdobeCmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so it must be set before; quality and progression
    // come after, or this call would reset them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb[size_t(cinfo.next_scanline) * width + x];
            unsigned char* p = &row[size_t(x) * components];
            if (kind == JpegKind::Grey) {
                p[0] = c & 0xFF;
            } else if (kind == JpegKind::AdobeCmyk) {
                p[0] = (c >> 24) & 0xFF;
                p[1] = (c >> 16) & 0xFF;
                p[2] = (c >> 8) & 0xFF;
                p[3] = c & 0xFF;
            } else {
                p[0] = (c >> 16) & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = c & 0xFF;
            }
        }
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string jpeg(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return jpeg;
}

std::string MakeDDS(int width, int height, const std::vector<uint32_t>& argb)
{
    // 0x41 flags RGB with alpha. Writing 0xAARRGGBB low byte first gives B, G, R, A, which matches
    // the masks.
    std::string s = DdsHeader(width, height, 0x41, 0, 32);
    for (uint32_t c : argb)
        PutU32LE(s, c);
    return s;
}

std::string MakeDXT1(int width, int height, uint16_t rgb565)
{
    std::string s = DdsHeader(width, height, 0x4, 0x31545844, 0); // "DXT1"
    // Partial blocks count as whole ones: 5 x 3 pixels take 2 * 1 = 2 blocks of 8 bytes.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    for (int i = 0; i < blocks; ++i) {
        s.push_back(char(rgb565 & 0xFF));
        s.push_back(char(rgb565 >> 8));
        s.push_back(char(rgb565 & 0xFF));
        s.push_back(char(rgb565 >> 8));
        // Index 0 for all 16 pixels selects the first endpoint, which makes the block one solid
        // colour.
        PutU32LE(s, 0);
    }
    return s;
}

bool ReadBMP(const std::string& bytes, BmpImage& out)
{
    // 54 bytes cover the 14-byte file header and the 40-byte info header, so the fixed offsets
    // read below exist.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return false;
    const uint32_t offset = GetU32LE(bytes, 10);
    const int32_t width = int32_t(GetU32LE(bytes, 18));
    int32_t height = int32_t(GetU32LE(bytes, 22));
    const int bits = int(uint8_t(bytes[28])) | int(uint8_t(bytes[29])) << 8;
    if (width <= 0 || height == 0 || (bits != 24 && bits != 32))
        return false;
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    const size_t bpp = size_t(bits / 8);
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 9 bytes, so the pitch is
    // 12.
    const size_t pitch = (size_t(width) * bpp + 3) & ~size_t(3);
    if (bytes.size() < offset + pitch * size_t(height))
        return false;
    out.width = width;
    out.height = height;
    out.argb.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row comes first: with height 4, output row 0 is read
        // from file row 3.
        const size_t row = offset + pitch * size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + row + size_t(x) * bpp;
            const uint32_t a = bpp == 4 ? p[3] : 255;
            out.argb[size_t(y) * width + x] = a << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return true;
}

} // namespace testing_support
