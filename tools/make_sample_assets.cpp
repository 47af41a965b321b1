// Makes the binary assets of the sample game under <sample>/data: the three
// preloaded fonts ("[ZEKFONT]" tables sharing one glyph picture), a few
// textures (the cursors, the spark of the dust particles), the dust particle
// description, the "cursor_change" sound (Ogg Vorbis) and the intro movie (Ogg
// Theora, with its soundtrack in a separate Ogg Vorbis file). Run through
// make_sample_assets.sh.
//
//   make_sample_assets <sans.ttf> <serif.ttf> <sample folder>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <ogg/ogg.h>
#include <sndfile.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Draws pictures, sounds and a short movie from formulas, and rasterises glyphs from two font
// files. Pictures are built pixel by pixel in an RGBA buffer and saved as PNG; both sounds go
// through one Vorbis writer, and the movie is encoded frame by frame into Ogg pages. The fonts
// share one picture and one packer, so they are rendered in sequence, each table being written at
// once and the picture only after the last font has been checked to fit. main keeps going after a
// failed write and reports the failure at the end.
struct Image {
    int width;
    int height;
    // Four bytes per pixel in the order R, G, B, A, rows from the top without padding, which is
    // the layout Save hands to the PNG writer.
    std::vector<uint8_t> rgba;

    // Starts with all bytes zero, so pixels that are not drawn stay fully transparent.
    Image(int w, int h)
        : width(w)
        , height(h)
        , rgba(static_cast<size_t>(w) * h * 4, 0)
    {
    }
    // Takes a colour packed as 0xAARRGGBB and stores it in RGBA order: 0xFFE0A030 becomes the
    // bytes E0, A0, 30, FF. It overwrites the pixel and does not blend.
    void Set(int x, int y, uint32_t argb)
    {
        // Pixels outside the picture are dropped silently. Glyphs packed below the bottom edge
        // rely on this until main compares the packer's position with the picture height.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = (argb >> 16) & 0xFF;
        p[1] = (argb >> 8) & 0xFF;
        p[2] = argb & 0xFF;
        p[3] = argb >> 24;
    }
    bool Save(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    }
};

// A file that cannot be opened gives an empty vector, which main tests before parsing the font.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One font to produce: file is the table's name without folder or extension, and serif selects
// which of the two loaded fonts is used. The top byte of rgb must be zero, because the glyph
// coverage is OR-ed in there as alpha.
struct FontStyle {
    const char* file;
    int pixelHeight;
    uint32_t rgb;
    bool serif;
};

// Shelf packing into the shared picture, left to right, row by row.
struct Packer {
    int x = 1;
    int y = 1;
    // Height of the tallest cell on the current row; it decides how far down the next row starts.
    int rowHeight = 0;
    int width;

    explicit Packer(int w)
        : width(w)
    {
    }
    // Reserves a w by h cell and returns its top left corner, leaving a free pixel after it. Only
    // the width is limited here; y may grow past the picture, so the caller has to check the
    // height.
    void Place(int w, int h, int* outX, int* outY)
    {
        // With a width of 512 and x at 500, a cell 11 wide still fits (500 + 11 + 1 = 512), while
        // one 12 wide starts a new row at x = 1.
        if (x + w + 1 > width) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        *outX = x;
        *outY = y;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
};

// Builds one table line: code, cell position and size, then the spacing before and after the
// glyph. 'A' is written as "A" in quotes and a space as 20.
std::string CharLine(int code, int x, int y, int w, int h, int pre, int post)
{
    char head[32];
    // Only letters and digits are quoted. Punctuation goes out in hexadecimal, so a quote or comma
    // never appears as a character in the comma-separated line.
    bool quoted = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    if (quoted)
        std::snprintf(head, sizeof(head), "Char = \"%c\"", code);
    else
        std::snprintf(head, sizeof(head), "Char = %02X", code);
    char line[128];
    std::snprintf(line, sizeof(line), "%s, %d, %d, %d, %d, %d, %d\n", head, x, y, w, h, pre, post);
    return line;
}

// Renders codes 32-126 of the font into the picture; returns the table.
std::string RenderFont(
    const stbtt_fontinfo& info, const FontStyle& style, Image& picture, Packer& packer, const std::string& pictureName)
{
    // This scale makes ascent minus descent equal pixelHeight, so lineHeight below comes out as
    // the requested height.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(style.pixelHeight));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Rows from the top of the cell down to the baseline. Glyph boxes are relative to the
    // baseline, with negative y above it.
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    // The font's descent is negative, so subtracting it adds the part below the baseline.
    const int lineHeight = static_cast<int>(std::lround((ascent - descent) * scale));

    std::ostringstream table;
    table << "[ZEKFONT]\n";
    table << "Bitmap = " << pictureName << "\n";
    for (int code = 32; code < 127; ++code) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&info, code, scale, scale, &x0, &y0, &x1, &y1);
        // A space has an empty box; it still gets a cell one pixel wide, so every code has a valid
        // rectangle in the table.
        int w = std::max(1, x1 - x0);
        int cellX, cellY;
        packer.Place(w, lineHeight, &cellX, &cellY);
        if (x1 > x0 && y1 > y0) {
            std::vector<unsigned char> coverage(static_cast<size_t>(x1 - x0) * (y1 - y0));
            stbtt_MakeCodepointBitmap(&info, coverage.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, code);
            for (int gy = 0; gy < y1 - y0; ++gy)
                for (int gx = 0; gx < x1 - x0; ++gx) {
                    // For a baseline of 13 and a y0 of -10, the first glyph row lands 3 pixels
                    // below the top of the cell.
                    const int py = cellY + baseline + y0 + gy;
                    // Rows reaching above or below the cell are cut, since they would spill into
                    // the neighbouring packer rows. Columns need no such test because the cell is
                    // as wide as the glyph box.
                    if (py < cellY || py >= cellY + lineHeight)
                        continue;
                    const uint8_t a = coverage[static_cast<size_t>(gy) * (x1 - x0) + gx];
                    if (a)
                        picture.Set(cellX + gx, py, (static_cast<uint32_t>(a) << 24) | style.rgb);
                }
        }
        const int advancePixels = static_cast<int>(std::lround(advance * scale));
        const int pre = x0;
        // Chosen so that pre + w + post equals the rounded advance. With an advance of 9, x0 = 1
        // and w = 7, both pre and post are 1. A glyph wider than its advance gets a negative
        // value.
        const int post = advancePixels - x0 - w;
        table << CharLine(code, cellX, cellY, w, lineHeight, pre, post);
    }
    return table.str();
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Blends two packed colours channel by channel, alpha included; t = 0 gives a and t = 1 gives b.
// Keep t between 0 and 1, or a channel can leave its 8 bits and disturb its neighbours. Halfway
// from 0x1A to 0x5A is 0x3A.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto channel = [&](int shift) {
        float ca = static_cast<float>((a >> shift) & 0xFF);
        float cb = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// The room: a dusk sky over a wooden floor.
Image MakeBackground()
{
    Image image(512, 384);
    for (int y = 0; y < image.height; ++y) {
        // The floor starts at row 280 and has 104 rows, so both gradients keep t below 1. Every
        // 64th floor column is darker, as a seam between boards.
        uint32_t colour
            = y < 280 ? Mix(0xFF1A1F4A, 0xFF5A3E6E, y / 280.0f) : Mix(0xFF5C3B22, 0xFF2E1D10, (y - 280) / 104.0f);
        for (int x = 0; x < image.width; ++x)
            image.Set(x, y, (y >= 280 && x % 64 == 0) ? 0xFF24160C : colour);
    }
    return image;
}

// The clickable object: a lamp with a glowing shade.
Image MakeLamp()
{
    Image image(96, 160);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float dx = (x - 48) / 44.0f;
            const float dy = (y - 40) / 36.0f;
            // Squared distance from the shade's centre, scaled so that 1 is the rim of the
            // ellipse. The shade is tested first and therefore covers the top of the stand, which
            // begins at row 70 while the shade reaches row 75 in the middle.
            const float r = dx * dx + dy * dy;
            if (r < 1.0f)
                image.Set(x, y, Mix(0xFFFFF2A0, 0xFFE0A030, r));
            else if (x >= 44 && x < 52 && y >= 70 && y < 150)
                image.Set(x, y, 0xFF3A2A1A);
            else if (y >= 150 && x >= 24 && x < 72)
                image.Set(x, y, 0xFF3A2A1A);
        }
    return image;
}

// The pointer: a white arrow with a black outline, hot spot at 0, 0.
Image MakeCursor()
{
    Image image(32, 32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x <= y * 2 / 3 && x < 16; ++x) {
            bool edge = x == 0 || x == y * 2 / 3 || y == 23;
            image.Set(x, y, edge ? 0xFF000000 : 0xFFFFFFFF);
        }
    return image;
}

// A pointing hand: the fingertip at (10, 0) is its hot spot.
Image MakeHand()
{
    Image image(32, 32);
    // Fills a white rectangle with a black outline; both corners are inclusive. Later calls paint
    // over earlier ones, so neighbouring fingers share one outline column, and the palm, drawn
    // last, covers their lower ends.
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
                image.Set(x, y, edge ? 0xFF000000 : 0xFFFFFFFF);
            }
    };
    fill(8, 0, 12, 16); // the pointing finger
    fill(12, 8, 16, 16); // the folded fingers
    fill(16, 9, 20, 16);
    fill(20, 10, 24, 17);
    fill(4, 12, 8, 18); // the thumb
    fill(6, 16, 24, 28); // the palm
    return image;
}

// A soft round spark, white, for particles to tint.
Image MakeSpark()
{
    Image image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // 7.5 is the middle of pixels 0 to 15, which keeps the spark symmetrical.
            const float dx = x - 7.5f, dy = y - 7.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 8.0f;
            // Alpha falls with the square of the distance left to the rim: 255 at the exact
            // centre, 63 halfway out, 0 at a radius of 8. The colour stays white throughout.
            if (d < 1.0f)
                image.Set(x, y, (static_cast<uint32_t>(255 * (1 - d) * (1 - d)) << 24) | 0xFFFFFF);
        }
    return image;
}

// Dust drifting in the lamp's light: the 128-byte particle description.
bool MakeDust(const std::string& path)
{
    // Offsets that are not written below stay zero.
    unsigned char record[128] = {};
    // Copies exactly four bytes in the byte order of the machine running the tool, so value must
    // point to a 32-bit integer or a float.
    auto put = [&](int offset, const void* value) { std::memcpy(record + offset, value, 4); };
    auto putFloat = [&](int offset, float value) { put(offset, &value); };
    const int32_t emission = 12;
    put(4, &emission);
    putFloat(8, -1.0f); // endless
    putFloat(12, 2.0f); // each mote lives 2 to 4 s
    putFloat(16, 4.0f);
    putFloat(20, 0.0f); // drifting up
    putFloat(24, 6.2831853f); // in every direction
    putFloat(32, 5.0f); // slowly
    putFloat(36, 15.0f);
    putFloat(40, -4.0f); // rising a little
    putFloat(44, -1.0f);
    putFloat(64, 0.6f); // small, shrinking
    putFloat(68, 0.2f);
    putFloat(72, 0.5f);
    const float start[4] = { 1.0f, 0.9f, 0.6f, 0.8f };
    const float end[4] = { 1.0f, 0.8f, 0.4f, 0.0f };
    // The two colours lie back to back: start fills bytes 88 to 103 and end fills 104 to 119. The
    // fourth component falls from 0.8 to 0.
    for (int i = 0; i < 4; ++i) {
        putFloat(88 + 4 * i, start[i]);
        putFloat(104 + 4 * i, end[i]);
    }
    putFloat(124, 0.5f);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(record), sizeof(record));
    return static_cast<bool>(out);
}

Image MakeButton()
{
    Image image(200, 48);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool border = x < 2 || y < 2 || x >= image.width - 2 || y >= image.height - 2;
            // Both gradient colours carry alpha 0xE0, so the face is evenly translucent inside an
            // opaque border two pixels wide.
            image.Set(x, y, border ? 0xFFE8D8A0 : Mix(0xE0403060, 0xE0201838, y / 48.0f));
        }
    return image;
}

// Interleaved float samples as an Ogg Vorbis file.
bool WriteVorbis(const std::string& path, int rate, int channels, const std::vector<float>& samples)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // A frame is one sample for each channel, so six stereo floats make three frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    // sf_close comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && ok;
}

// A short rising chirp.
bool MakeCursorSound(const std::string& path)
{
    const int rate = 22050;
    // 0.12 seconds, or 2646 frames.
    const int frames = rate * 12 / 100;
    std::vector<float> samples(frames);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        const double frequency = 880.0 + 660.0 * t;
        // The phase is summed step by step because the pitch changes, from 880 to nearly 1540 Hz.
        // Computing sin(2 * pi * frequency * time) directly would make the pitch rise too fast.
        phase += 2.0 * M_PI * frequency / rate;
        // Ramps up over the first twentieth of the sound and fades towards zero at the end, which
        // avoids clicks at both ends.
        const double envelope = std::min(1.0, t * 20.0) * (1.0 - t);
        samples[i] = static_cast<float>(0.5 * envelope * std::sin(phase));
    }
    return WriteVorbis(path, rate, 1, samples);
}

// Theora needs frame sizes that are multiples of 16, and the half-size chroma planes need even
// ones.
const int introWidth = 256;
const int introHeight = 192;
const int introFps = 25;
// 60 frames at 25 per second last 2.4 seconds. MakeIntroSound derives its length from the same
// constants, so picture and sound end together.
const int introFrames = 60;

// The intro's picture k in BT.601 Y, Cb, Cr: a warm light that swells in a
// dark room and a floor line, all drawn in the luma and chroma planes.
void DrawIntroFrame(int k, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr)
{
    // Runs from 0 on the first frame to exactly 1 on the last.
    const float t = static_cast<float>(k) / (introFrames - 1);
    const float cx = introWidth * 0.5f, cy = introHeight * 0.42f;
    const float radius = 20.0f + 70.0f * t;
    for (int row = 0; row < introHeight; ++row)
        for (int col = 0; col < introWidth; ++col) {
            const float dx = col - cx, dy = row - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Brightest at the centre and zero at the radius; the overall strength climbs from 0.3
            // to its full value at t = 0.7.
            float light = std::max(0.0f, 1.0f - d / radius) * std::min(1.0f, 0.3f + t);
            // The floor, rows 145 and below, gets 60% of the light but never less than 0.08, so it
            // stays visible outside the glow.
            if (row > introHeight * 0.75f)
                light = std::max(light * 0.6f, 0.08f);
            // Gives luma from 24 to 224, inside the video range of 16 to 235.
            y[static_cast<size_t>(row) * introWidth + col] = static_cast<uint8_t>(24 + 200 * light);
        }
    for (int row = 0; row < introHeight / 2; ++row)
        for (int col = 0; col < introWidth / 2; ++col) {
            // Chroma positions are doubled to match luma coordinates, so the tint stays centred on
            // the light.
            const float dx = col * 2 - cx, dy = row * 2 - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float warm = std::max(0.0f, 1.0f - d / (radius * 1.3f));
            // 128 is neutral. Lowering Cb and raising Cr shifts the light towards orange, up to 88
            // and 158 at the centre.
            cb[static_cast<size_t>(row) * (introWidth / 2) + col] = static_cast<uint8_t>(128 - 40 * warm);
            cr[static_cast<size_t>(row) * (introWidth / 2) + col] = static_cast<uint8_t>(128 + 30 * warm);
        }
}

// Without flush only pages that libogg considers full are written; with it the remaining packets
// are forced out too. A page points into the stream's own buffers, so it is written before the
// next call on the stream.
void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

// A few seconds of Theora, 4:2:0, at a modest quality (a small file).
bool MakeIntroMovie(const std::string& path)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = introWidth;
    info.frame_height = introHeight;
    info.pic_width = introWidth;
    info.pic_height = introHeight;
    info.fps_numerator = introFps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = 40;
    // Leaves six bits of the granule position for counting frames since the last keyframe, enough
    // for this movie's 60 frames.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder holds its own copy of the settings, so info can be released at once, also when
    // allocation failed.
    th_info_clear(&info);
    if (!encoder)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x1a7);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The Ogg mapping of Theora wants the first header packet alone on the first page, hence a
        // flush right after it.
        if (first)
            WritePages(stream, out, true);
        first = false;
    }
    // Ends the header pages here, so that the first video packet begins on a fresh page.
    WritePages(stream, out, true);
    th_comment_clear(&comment);
    std::vector<uint8_t> y(introWidth * introHeight), cb(introWidth * introHeight / 4), cr(cb.size());
    for (int k = 0; k < introFrames; ++k) {
        DrawIntroFrame(k, y, cb, cr);
        th_ycbcr_buffer buffer;
        // The third value is the stride; the planes are tightly packed, so it equals the plane's
        // width.
        buffer[0] = { introWidth, introHeight, introWidth, y.data() };
        buffer[1] = { introWidth / 2, introHeight / 2, introWidth / 2, cb.data() };
        buffer[2] = { introWidth / 2, introHeight / 2, introWidth / 2, cr.data() };
        th_encode_ycbcr_in(encoder, buffer);
        // The flag marks the last frame's packet as the end of the stream. Packets are drained
        // after each frame, before the next one is submitted.
        while (th_encode_packetout(encoder, k == introFrames - 1, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        WritePages(stream, out, false);
    }
    // Writes out whatever is left in a partly filled page; without it the end of the movie would
    // be lost.
    WritePages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return static_cast<bool>(out);
}

// The intro's soundtrack: a soft chord that swells with the light.
bool MakeIntroSound(const std::string& path)
{
    const int rate = 22050;
    // 22050 * 60 / 25 gives 52920 frames, the 2.4 seconds of the movie.
    const int frames = rate * introFrames / introFps;
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    const double notes[] = { 220.0, 277.18, 329.63 };
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = static_cast<double>(i) / frames;
        // Fades in over the first quarter and out over the last sixth. The factor 0.25, with the
        // sum of three notes divided by 3, keeps the peak within 0.25.
        const double envelope = std::min(1.0, u * 4.0) * std::min(1.0, (1.0 - u) * 6.0) * 0.25;
        double value = 0.0;
        for (double note : notes)
            value += std::sin(2.0 * M_PI * note * t);
        // Left and right get the same value, interleaved as WriteVorbis expects.
        samples[static_cast<size_t>(i) * 2] = static_cast<float>(envelope * value / 3.0);
        samples[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(envelope * value / 3.0);
    }
    return WriteVorbis(path, rate, 2, samples);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <sans.ttf> <serif.ttf> <sample folder>\n", argv[0]);
        return 2;
    }
    // The font info structures keep pointing into these bytes, so both vectors must live until the
    // last RenderFont call.
    const std::vector<unsigned char> sans = ReadFile(argv[1]);
    const std::vector<unsigned char> serif = ReadFile(argv[2]);
    stbtt_fontinfo sansInfo, serifInfo;
    if (sans.empty() || serif.empty() || !stbtt_InitFont(&sansInfo, sans.data(), 0)
        || !stbtt_InitFont(&serifInfo, serif.data(), 0)) {
        std::fprintf(stderr, "cannot read the fonts\n");
        return 1;
    }
    // The subfolders used below must already exist, since opening an output file does not create
    // them.
    const std::string data = std::string(argv[3]) + "/data/";

    const FontStyle fonts[] = {
        { "task_list_16", 16, 0xFFFFFF, false },
        { "Georgia_30_yellow", 30, 0xFFD840, true },
        { "Georgia_14_01", 14, 0xF0E8D8, true },
    };
    const std::string pictureName = "sample_fonts.png";
    Image picture(512, 256);
    Packer packer(picture.width);
    bool ok = true;
    for (const FontStyle& style : fonts) {
        packer.x = 1;
        // Each font starts on a new row below the previous one, because cell heights differ
        // between fonts. The first font begins at y = 1 + 0 + 2 = 3.
        packer.y += packer.rowHeight + 2;
        packer.rowHeight = 0;
        std::string table = RenderFont(style.serif ? serifInfo : sansInfo, style, picture, packer, pictureName);
        // The write stands before && ok, here and below, so that an earlier failure does not skip
        // the remaining assets.
        ok = WriteText(data + "fonts/" + style.file + ".fnt", table) && ok;
    }
    // The last row's bottom decides whether everything fitted. On failure the picture is not
    // saved, though the font tables have already been written.
    if (packer.y + packer.rowHeight > picture.height) {
        std::fprintf(stderr, "the glyphs do not fit the picture\n");
        return 1;
    }
    ok = picture.Save(data + "fonts/" + pictureName) && ok;
    ok = MakeBackground().Save(data + "textures/background.png") && ok;
    ok = MakeLamp().Save(data + "textures/lamp.png") && ok;
    ok = MakeCursor().Save(data + "textures/cursor.png") && ok;
    ok = MakeButton().Save(data + "textures/button.png") && ok;
    ok = MakeHand().Save(data + "textures/hand.png") && ok;
    ok = MakeSpark().Save(data + "textures/spark.png") && ok;
    ok = MakeDust(data + "particles/dust.psi") && ok;
    ok = MakeCursorSound(data + "sound/ui/cursor_change.ogg") && ok;
    ok = MakeIntroMovie(data + "movies/intro.ogv") && ok;
    ok = MakeIntroSound(data + "movies/intro.ogg") && ok;
    if (!ok) {
        std::fprintf(stderr, "writing the assets failed\n");
        return 1;
    }
    return 0;
}
