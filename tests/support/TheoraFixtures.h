#pragma once

// Ogg Theora movies for tests, encoded with libtheoraenc and libogg. Header
// only: the test programs that use it link both through the framework.

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// What a test movie holds. Pictures are smooth ramps so a wrong offset or a
// wrong chroma position shows: see MovieLuma, MovieCb, MovieCr.
struct MovieShape {
    // Picture size; the coded frame is rounded up to 16 and the picture
    // centred in it (even offsets), as encoders do.
    int width = 35;
    int height = 21;
    uint32_t fpsNumerator = 25;
    uint32_t fpsDenominator = 1;
    int frames = 30;
    th_pixel_fmt format = TH_PF_420;
    // A beginning page of another stream before the Theora one, and pages of
    // that stream among the video pages.
    bool junkStreamFirst = false;
    // A second beginning stream after the Theora one.
    bool junkStreamAfter = false;
    // Frames (by picture number) sent twice: each adds one duplicate packet.
    std::set<int> duplicated;
    // Changes the identification header packet before it is paged.
    std::function<void(std::vector<unsigned char>&)> patchInfoHeader;
};

// Writes a big-endian field of the identification header: the coded frame
// in macroblocks at 10 and 12 (2 bytes each), the picture size at 14 and 17
// (3 bytes), its offset from the left at 20 and from the bottom at 21 (1 byte).
inline void SetInfoField(std::vector<unsigned char>& header, size_t at, int bytes, uint32_t value)
{
    for (int i = 0; i < bytes; ++i)
        header[at + size_t(i)] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// The luma of the picture's pixel (x, y) in picture k (as encoded).
inline int MovieLuma(int k, int x, int y)
{
    return 30 + 12 * (k % 8) + 3 * x + y;
}
inline int MovieCb(int x, int)
{
    return 60 + 2 * x;
}
inline int MovieCr(int, int y)
{
    return 200 - 2 * y;
}

namespace detail {

inline void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

inline void AppendJunkPacket(ogg_stream_state& stream, std::string& out, bool first, int64_t number)
{
    unsigned char bytes[] = "\x01junkstream header that no decoder knows";
    ogg_packet packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.packet = bytes;
    packet.bytes = long(sizeof(bytes) - 1);
    packet.b_o_s = first ? 1 : 0;
    packet.packetno = number;
    packet.granulepos = number;
    ogg_stream_packetin(&stream, &packet);
    AppendPages(stream, out, true);
}

} // namespace detail

// The whole file; empty when the encoder refuses the settings.
inline std::string MakeTheoraMovie(const MovieShape& shape)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = uint32_t((shape.width + 15) & ~15);
    info.frame_height = uint32_t((shape.height + 15) & ~15);
    info.pic_width = uint32_t(shape.width);
    info.pic_height = uint32_t(shape.height);
    info.pic_x = ((info.frame_width - info.pic_width) / 2) & ~1u;
    info.pic_y = ((info.frame_height - info.pic_height) / 2) & ~1u;
    info.fps_numerator = shape.fpsNumerator;
    info.fps_denominator = shape.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = shape.format;
    info.target_bitrate = 0;
    info.quality = 63;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return std::string();
    }
    // Every picture a keyframe, so each stands on its own; the encoder
    // refuses duplicates as long as the keyframe distance.
    ogg_uint32_t keyframeEvery = shape.duplicated.empty() ? 1 : 8;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframeEvery, sizeof(keyframeEvery));

    std::string out;
    ogg_stream_state video, junk;
    ogg_stream_init(&video, 0x7e0);
    ogg_stream_init(&junk, 0x5a5);
    int64_t junkNumber = 0;
    if (shape.junkStreamFirst)
        detail::AppendJunkPacket(junk, out, true, junkNumber++);

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        std::vector<unsigned char> copy(packet.packet, packet.packet + packet.bytes);
        if (first && shape.patchInfoHeader)
            shape.patchInfoHeader(copy);
        packet.packet = copy.data();
        packet.bytes = long(copy.size());
        ogg_stream_packetin(&video, &packet);
        if (first) {
            detail::AppendPages(video, out, true);
            if (shape.junkStreamAfter)
                detail::AppendJunkPacket(junk, out, true, junkNumber++);
        }
        first = false;
    }
    detail::AppendPages(video, out, true);
    th_comment_clear(&comment);

    const int xShift = shape.format == TH_PF_444 ? 0 : 1;
    const int yShift = shape.format == TH_PF_420 ? 1 : 0;
    const int fw = int(info.frame_width), fh = int(info.frame_height);
    const int cw = fw >> xShift, ch = fh >> yShift;
    const int left = int(info.pic_x), top = int(info.pic_y);
    std::vector<unsigned char> y(size_t(fw) * fh), cb(size_t(cw) * ch), cr(size_t(cw) * ch);
    auto inside = [](int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); };
    for (int k = 0; k < shape.frames; ++k) {
        for (int row = 0; row < fh; ++row)
            for (int col = 0; col < fw; ++col)
                y[size_t(row) * fw + col] = static_cast<unsigned char>(
                    MovieLuma(k, inside(col - left, shape.width), inside(row - top, shape.height)));
        for (int row = 0; row < ch; ++row)
            for (int col = 0; col < cw; ++col) {
                const int px = inside((col << xShift) - left, shape.width);
                const int py = inside((row << yShift) - top, shape.height);
                cb[size_t(row) * cw + col] = static_cast<unsigned char>(MovieCb(px, py));
                cr[size_t(row) * cw + col] = static_cast<unsigned char>(MovieCr(px, py));
            }
        th_ycbcr_buffer buffer;
        buffer[0] = { fw, fh, fw, y.data() };
        buffer[1] = { cw, ch, cw, cb.data() };
        buffer[2] = { cw, ch, cw, cr.data() };
        if (shape.duplicated.count(k)) {
            int count = 1;
            th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &count, sizeof(count));
        }
        th_encode_ycbcr_in(encoder, buffer);
        while (th_encode_packetout(encoder, k == shape.frames - 1, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        detail::AppendPages(video, out, false);
        if (shape.junkStreamFirst && k % 4 == 0)
            detail::AppendJunkPacket(junk, out, false, junkNumber++);
    }
    detail::AppendPages(video, out, true);
    ogg_stream_clear(&video);
    ogg_stream_clear(&junk);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

// Offsets of the pages ("OggS" capture patterns) in a file.
inline std::vector<size_t> OggPageOffsets(const std::string& file)
{
    std::vector<size_t> offsets;
    for (size_t at = file.find("OggS"); at != std::string::npos; at = file.find("OggS", at + 4))
        offsets.push_back(at);
    return offsets;
}

} // namespace testing_support
