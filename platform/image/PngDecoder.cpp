#include "platform/image/PngDecoder.h"

#include "base/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Largest ancillary chunk libpng keeps in memory (text, profiles).
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// The file in memory and the first error libpng reported.
struct PngInput {
    const uint8_t* bytes;
    size_t size;
    size_t at;
    char error[256];
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count)
{
    PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at)
        png_error(png, "data truncated");
    std::memcpy(out, input->bytes + input->at, count);
    input->at += count;
}

// libpng's errors jump back to the setjmp of the reading step running; they
// pass only frames that own nothing with a destructor.
void OnPngError(png_structp png, png_const_charp message)
{
    PngInput* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->error, sizeof(input->error), "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
}

// The reading steps: each sets libpng's jump target in a frame that holds
// only plain values, so a jump skips no destructor; the caller owns every
// resource and releases it whatever the result.
bool ReadPngInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, png_bytep* rows, size_t rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Every colour type and depth to 8-bit B,G,R,A; 16-bit samples keep their high byte.
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row size after conversion");
    png_read_image(png, rows);
    return true;
}

// Owns libpng's reader for one decode.
class PngReader {
public:
    explicit PngReader(PngInput* input)
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, input, &OnPngError, &OnPngWarning);
        if (png)
            info = png_create_info_struct(png);
        if (info) {
            png_set_read_fn(png, input, &ReadPngBytes);
            // Our own size check decides, with its own log line.
            png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
            png_set_chunk_malloc_max(png, kMaxChunkBytes);
            // Checksums are not checked, as the decoder before did not: files
            // that loaded keep loading; damaged data still fails to parse.
            png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
            png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

} // namespace

bool DecodePNG(const uint8_t* bytes, size_t size, int maxSide, DecodedImage& out)
{
    PngInput input = { bytes, size, 0, "" };
    PngReader reader(&input);
    if (!reader.info) {
        PH_LOG(1, "image decoding failed: out of memory");
        return false;
    }
    if (!ReadPngInfo(reader.png, reader.info)) {
        PH_LOG(1, "image decoding failed: " << input.error);
        return false;
    }
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (!ImageSideFits(width, height, maxSide))
        return false;
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    const bool alpha = (png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_ALPHA)
        || png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    if (!ReadPngRows(reader.png, reader.info, rows.data(), rowBytes)) {
        PH_LOG(1, "image decoding failed: " << input.error);
        return false;
    }
    out.info.width = int(width);
    out.info.height = int(height);
    out.info.format = alpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
    out.data = std::move(pixels);
    return true;
}

} // namespace platform
