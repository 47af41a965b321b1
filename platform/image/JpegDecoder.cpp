#include "platform/image/JpegDecoder.h"

#include "base/Log.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace platform {

namespace {

// Progressive files with more scans than this are refused: each scan
// costs a pass over the whole image.
constexpr int kMaxScans = 1000;

// libjpeg's error manager with our jump target and messages. The library
// sees only the first member; an error jumps back to the reading step
// running, a warning is kept for the log.
struct JpegErrors {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

JpegErrors* ErrorsOf(j_common_ptr cinfo)
{
    return reinterpret_cast<JpegErrors*>(cinfo->err);
}

void OnJpegError(j_common_ptr cinfo)
{
    JpegErrors* errors = ErrorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, errors->error);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning (damaged data decoded anyway); others are traces.
    JpegErrors* errors = ErrorsOf(cinfo);
    if (level < 0 && errors->warning[0] == '\0')
        (*cinfo->err->format_message)(cinfo, errors->warning);
}

void OnJpegOutput(j_common_ptr)
{
}

void OnJpegProgress(j_common_ptr cinfo)
{
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        JpegErrors* errors = ErrorsOf(cinfo);
        std::snprintf(errors->error, sizeof(errors->error), "more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

// The reading steps: each sets the jump target in a frame that holds only
// plain values, so a jump skips no destructor; the caller owns every
// resource and releases it whatever the result.
bool ReadJpegHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* bytes, size_t size)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(cinfo);
    cinfo->progress = &errors->progress;
    jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool ReadJpegRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t* pixels, size_t rowBytes)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4) {
        std::snprintf(errors->error, sizeof(errors->error), "%d components after conversion", cinfo->output_components);
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + size_t(cinfo->output_scanline) * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    return true;
}

// Owns libjpeg's decompressor for one decode; destroying one never created does nothing.
class JpegReader {
public:
    JpegReader()
    {
        errors = {};
        cinfo = {};
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = &OnJpegError;
        errors.manager.emit_message = &OnJpegMessage;
        errors.manager.output_message = &OnJpegOutput;
        errors.progress.progress_monitor = &OnJpegProgress;
    }
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    JpegErrors errors;
    jpeg_decompress_struct cinfo;
};

// Inverts CMYK in place to B,G,R with alpha 255; Adobe files store the inks inverted.
void CmykToBgra(uint8_t* pixels, size_t count, bool inverted)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        const unsigned k = inverted ? p[3] : 255u - p[3];
        const unsigned c = inverted ? p[0] : 255u - p[0];
        const unsigned m = inverted ? p[1] : 255u - p[1];
        const unsigned y = inverted ? p[2] : 255u - p[2];
        p[0] = uint8_t((y * k + 127) / 255);
        p[1] = uint8_t((m * k + 127) / 255);
        p[2] = uint8_t((c * k + 127) / 255);
        p[3] = 255;
    }
}

} // namespace

bool DecodeJPEG(const uint8_t* bytes, size_t size, int maxSide, DecodedImage& out)
{
    JpegReader reader;
    if (!ReadJpegHeader(&reader.cinfo, &reader.errors, bytes, size)) {
        PH_LOG(1, "image decoding failed: " << reader.errors.error);
        return false;
    }
    const int64_t width = reader.cinfo.image_width;
    const int64_t height = reader.cinfo.image_height;
    if (!ImageSideFits(width, height, maxSide))
        return false;
    bool cmyk = false;
    switch (reader.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr:
        reader.cinfo.out_color_space = JCS_EXT_BGRA;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        reader.cinfo.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
        PH_LOG(1, "image decoding failed: colour space " << int(reader.cinfo.jpeg_color_space) << " not supported");
        return false;
    }
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * size_t(height));
    if (!ReadJpegRows(&reader.cinfo, &reader.errors, pixels.data(), rowBytes)) {
        PH_LOG(1, "image decoding failed: " << reader.errors.error);
        return false;
    }
    if (cmyk)
        CmykToBgra(pixels.data(), size_t(width) * size_t(height), reader.cinfo.saw_Adobe_marker);
    if (reader.errors.warning[0] != '\0')
        PH_LOG(2, "image decoded with damage: " << reader.errors.warning);
    out.info.width = int(width);
    out.info.height = int(height);
    out.info.format = PixelFormat::X8R8G8B8;
    out.data = std::move(pixels);
    return true;
}

} // namespace platform
