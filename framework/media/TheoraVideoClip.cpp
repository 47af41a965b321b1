/*
 * Decodes the first Theora stream of an Ogg input into a short queue of packed YCbCr frames and
 * hands them out by playback time. The constructor does the whole start: it finds the stream,
 * reads and checks the headers, allocates the decoder and fills the queue; a non-null decoder
 * marks success from then on. Data runs from NextPage through FeedPage and NextVideoPacket to
 * DecodePacket and PackPicture. FrameAt and DecodeTo both draw on ChooseFrame, so they share the
 * queue and lastIndex, and a frame taken through one is gone for the other.
 */
#include "framework/media/TheoraVideoClip.h"

#include "base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace wf {

namespace {

const uint32_t chunkSize = 8192;
// Counts pictures, not packets. Ten frames of 1280 x 720 at 4 bytes a pixel take about 37 MB, so
// raising this costs memory quickly.
const size_t queueLength = 10;

// entry[c] = (int)(k x 64 x (c - 128) + 0.5), truncated toward zero.
struct ColourTable {
    // The entries carry 6 fractional bits, which the reader shifts away. For k = 1.402 and c = 255
    // the entry is 11395, and 11395 >> 6 adds 178 to the luma.
    explicit ColourTable(double k)
    {
        for (int c = 0; c < 256; ++c)
            entry[c] = static_cast<int16_t>(k * 64.0 * (c - 128) + 0.5);
    }
    int16_t entry[256];
};

uint8_t Clamp(int32_t v)
{
    return static_cast<uint8_t>(std::min(255, std::max(0, v)));
}

} // namespace

TheoraVideoClip::TheoraVideoClip(ph::IInputStream* input_, bool hasSeparateAudio, int32_t maxSide_)
    : input(input_)
    , maxSide(std::min(maxSide_, maxPictureSide))
    , separateAudio(hasSeparateAudio)
{
    std::memset(picture, 0, sizeof(picture));
    // These three are set up before anything can fail, because the destructor clears them whether
    // or not a stream was found.
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
    if (input)
        FindVideoStream();
    if (videoStream && !StartDecoding()) {
        th_decode_free(decoder);
        decoder = nullptr;
    }
    // Without video there is nothing more to come.
    if (!decoder)
        finished = true;
}

TheoraVideoClip::~TheoraVideoClip()
{
    // Both this and th_setup_free accept null, so a clip that never got as far as a decoder takes
    // the same path.
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    videoStream = nullptr;
    streams.clear();
    ogg_sync_clear(&sync);
    queue.clear();
    input.Reset();
}

TheoraVideoClip* TheoraVideoClip::Create(ph::IInputStream* input, bool hasSeparateAudio, int32_t maxSide)
{
    return new TheoraVideoClip(input, hasSeparateAudio, maxSide);
}

void TheoraVideoClip::GetSize(int32_t& width, int32_t& height) const
{
    width = pictureWidth;
    height = pictureHeight;
}

void TheoraVideoClip::GetFrameRate(uint32_t& numerator, uint32_t& denominator) const
{
    numerator = decoder ? info.fps_numerator : 0;
    denominator = decoder ? info.fps_denominator : 0;
}

// The page points into the sync buffer and lasts until the next call here, so a caller must feed
// it to its stream before asking for another.
bool TheoraVideoClip::NextPage(ogg_page* page)
{
    for (;;) {
        // -1: bytes skipped to regain sync; the buffer may hold more pages.
        int result;
        while ((result = ogg_sync_pageout(&sync, page)) != 0)
            if (result == 1)
                return true;
        // Never ask for more than remains: a pack entry refuses such reads.
        const uint32_t size = input->GetSize(), at = input->Tell();
        // With 10000 bytes of input the reads are 8192, then 1808, and then 0, which ends the
        // stream.
        const uint32_t wanted = at < size ? std::min(chunkSize, size - at) : 0;
        if (wanted == 0)
            return false;
        char* buffer = ogg_sync_buffer(&sync, wanted);
        if (!buffer)
            return false;
        const uint32_t got = input->Read(buffer, wanted);
        if (got == 0)
            return false;
        ogg_sync_wrote(&sync, static_cast<long>(got));
    }
}

void TheoraVideoClip::ResetHeaders()
{
    th_info_clear(&info);
    th_info_init(&info);
    th_comment_clear(&comment);
    th_comment_init(&comment);
    th_setup_free(setup);
    setup = nullptr;
}

void TheoraVideoClip::FindVideoStream()
{
    ogg_page page;
    while (NextPage(&page)) {
        // Ogg puts the beginning pages of all streams first, so any other page ends the search. It
        // may already carry the video stream's next header, so it is fed on and not dropped.
        if (!ogg_page_bos(&page)) {
            FeedPage(&page);
            return;
        }
        ph::Pointer<OggStream> stream(new OggStream(ogg_page_serialno(&page)), ph::adopt);
        // Once a Theora stream is chosen, further beginning pages are read past without being
        // tried.
        if (videoStream)
            continue;
        ogg_packet packet;
        if (!stream->PageIn(&page) || !stream->PacketOut(&packet))
            continue;
        // Each candidate starts from empty header structures, so a rejected stream leaves nothing
        // behind for the next one.
        ResetHeaders();
        if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
            stream->MarkTheora();
            videoStream = stream.Get();
            // The map's reference keeps the stream alive once the local pointer goes; videoStream
            // alone would dangle.
            streams[stream->GetSerial()] = stream;
        }
    }
}

bool TheoraVideoClip::Refuse(const ph::string& reason)
{
    PH_LOG(0, reason);
    refusal = reason;
    return false;
}

bool TheoraVideoClip::CheckInfo()
{
    auto size = [](uint32_t width, uint32_t height) { return std::to_string(width) + " x " + std::to_string(height); };
    if (info.fps_numerator == 0 || info.fps_denominator == 0)
        return Refuse("Theora stream has no frame rate: " + std::to_string(info.fps_numerator) + "/"
            + std::to_string(info.fps_denominator));
    // A negative maxSide becomes 0 here, which refuses every picture instead of wrapping to a huge
    // limit.
    const uint32_t limit = uint32_t(std::max(maxSide, 0));
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > limit || info.pic_height > limit)
        return Refuse("Theora picture size not supported: " + size(info.pic_width, info.pic_height) + " (largest side "
            + std::to_string(limit) + ")");
    // The picture's offset as the stream stores it: from the left and from
    // the bottom. An encoder codes the picture plus its offset rounded up to
    // 16; anything larger only makes the decoder allocate for nothing.
    const uint64_t frameWidth = info.frame_width, frameHeight = info.frame_height;
    // Summed in 64 bits, since an offset plus a size from the file could wrap in 32 and slip past
    // the test below.
    const uint64_t right = uint64_t(info.pic_x) + info.pic_width, below = uint64_t(info.pic_y) + info.pic_height;
    if (right > frameWidth || below > frameHeight)
        return Refuse("Theora picture outside its coded frame: " + size(info.pic_width, info.pic_height) + " at "
            + std::to_string(info.pic_x) + ", " + std::to_string(info.pic_y) + " in "
            + size(info.frame_width, info.frame_height));
    // libtheora reports pic_y from the top, so the offset from the bottom is worked out again; the
    // check above keeps this from going below zero. A 1080 line picture with bottom offset 0 needs
    // roundUp(1080) = 1088 coded lines: 1088 passes, 1104 is refused.
    const uint64_t bottom = frameHeight - below;
    auto roundUp = [](uint64_t v) { return (v + 15) / 16 * 16; };
    const uint64_t needWidth = roundUp(right), needHeight = roundUp(bottom + info.pic_height);
    if (frameWidth > needWidth || frameHeight > needHeight)
        return Refuse("Theora coded frame size not supported: " + size(info.frame_width, info.frame_height)
            + " (a picture of " + size(info.pic_width, info.pic_height) + " at " + std::to_string(info.pic_x)
            + " from the left and " + std::to_string(bottom) + " from the bottom needs "
            + size(uint32_t(needWidth), uint32_t(needHeight)) + ")");
    // A picture within the limit can still round up past it: with a limit of 1000, a side of 1000
    // is coded as 1008.
    if (frameWidth > limit || frameHeight > limit)
        return Refuse("Theora coded frame size not supported: " + size(info.frame_width, info.frame_height)
            + " (largest side " + std::to_string(limit) + ")");
    // PackPicture derives its chroma shifts from these three formats alone.
    if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444)
        return Refuse("Theora pixel format not supported: " + std::to_string(int(info.pixel_fmt)));
    return true;
}

bool TheoraVideoClip::StartDecoding()
{
    ogg_packet packet;
    int result = 1;
    // th_decode_headerin returns a positive value for each header, 0 at the first picture packet
    // and a negative value on damage. The loop therefore ends with that first picture packet
    // already in hand.
    while (result > 0) {
        if (!NextVideoPacket(&packet))
            return Refuse("Theora stream ends inside its headers");
        result = th_decode_headerin(&info, &comment, &setup, &packet);
    }
    if (result < 0)
        return Refuse("Theora headers damaged: " + std::to_string(result));
    // Must come before the allocation, whose size follows from the frame dimensions in the
    // headers.
    if (!CheckInfo())
        return false;
    decoder = th_decode_alloc(&info, setup);
    if (!decoder)
        return Refuse("Theora headers rejected by the decoder");
    pictureWidth = static_cast<int32_t>(info.pic_width);
    pictureHeight = static_cast<int32_t>(info.pic_height);
    // Decodes the packet the header loop stopped on; fetching a new one instead would lose the
    // first picture, on which later ones build.
    DecodePacket(&packet);
    FillQueue();
    return true;
}

void TheoraVideoClip::FeedPage(ogg_page* page)
{
    auto found = streams.find(ogg_page_serialno(page));
    if (found != streams.end())
        found->second->PageIn(page);
}

bool TheoraVideoClip::NextVideoPacket(ogg_packet* packet)
{
    if (!videoStream)
        return false;
    for (;;) {
        // Tried before reading on, because one page can complete several packets; a packet that
        // spans pages needs further rounds.
        if (videoStream->PacketOut(packet))
            return true;
        ogg_page page;
        if (!NextPage(&page))
            return false;
        FeedPage(&page);
    }
}

void TheoraVideoClip::DecodePacket(ogg_packet* packet)
{
    const int result = th_decode_packetin(decoder, packet, nullptr);
    // A repeated frame takes its place in time without a new picture.
    if (result == TH_DUPFRAME) {
        // Packets new, repeat, new queue the ids 0 and 2, so later pictures keep their place in
        // time.
        ++nextFrameId;
        return;
    }
    if (result != 0 || th_decode_ycbcr_out(decoder, picture) != 0)
        return;
    ph::Pointer<VideoFrame> frame(
        new VideoFrame(uint32_t(pictureWidth) * uint32_t(pictureHeight), nextFrameId), ph::adopt);
    if (!frame->buffer)
        return;
    ++nextFrameId;
    // The planes belong to the decoder and may be overwritten by the next packet, so the pixels
    // are copied now.
    PackPicture(*frame);
    queue.push_back(frame);
}

void TheoraVideoClip::PackPicture(VideoFrame& frame) const
{
    // 4:2:0 halves the chroma in both directions, 4:2:2 only across, 4:4:4 not at all.
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int32_t left = static_cast<int32_t>(info.pic_x), top = static_cast<int32_t>(info.pic_y);
    const th_img_plane& luma = picture[0];
    const th_img_plane& blue = picture[1];
    const th_img_plane& red = picture[2];
    // The decoder's planes always hold the picture; refuse anything else.
    if (left + pictureWidth > luma.width || top + pictureHeight > luma.height
        || ((left + pictureWidth - 1) >> xShift) >= blue.width || ((top + pictureHeight - 1) >> yShift) >= blue.height
        || blue.width != red.width || blue.height != red.height) {
        std::fill(frame.buffer, frame.buffer + frame.count, 0u);
        return;
    }
    unsigned int* out = frame.buffer;
    for (int32_t y = 0; y < pictureHeight; ++y) {
        const unsigned char* yRow = luma.data + ptrdiff_t(top + y) * luma.stride + left;
        const ptrdiff_t chromaRow = ptrdiff_t((top + y) >> yShift);
        const unsigned char* cbRow = blue.data + chromaRow * blue.stride;
        const unsigned char* crRow = red.data + chromaRow * red.stride;
        for (int32_t x = 0; x < pictureWidth; ++x) {
            // The offset is added before the shift: with left 3 and x 1, halved chroma gives
            // column 2, where shifting each part alone would give 1.
            const int32_t cx = (left + x) >> xShift;
            *out++ = unsigned(yRow[x]) << 16 | unsigned(cbRow[cx]) << 8 | unsigned(crRow[cx]);
        }
    }
}

void TheoraVideoClip::FillQueue()
{
    // A packet that queues no picture does not count, so the loop goes on until ten pictures wait
    // or the packets run out.
    while (queue.size() < queueLength && !finished) {
        ogg_packet packet;
        if (!NextVideoPacket(&packet)) {
            // Means no more packets; pictures may still be waiting in the queue.
            finished = true;
            return;
        }
        DecodePacket(&packet);
    }
}

uint32_t TheoraVideoClip::FrameIndex(float time, uint32_t numerator, uint32_t denominator)
{
    if (denominator == 0)
        return 0;
    // The product in double from the single-precision time: 25 x 0.04f stays below 1.
    const double product = std::trunc(double(numerator) * double(time));
    // Written as a negation so that NaN, like zero and negative times, gives index 0.
    if (!(product > 0.0))
        return 0;
    // Capped before the cast, as converting a larger double to uint32_t is undefined. At
    // 30000/1001 a time of 1.0 gives 30000 / 1001 = 29.
    return static_cast<uint32_t>(std::min(product, 4294967295.0)) / denominator;
}

ph::Pointer<VideoFrame> TheoraVideoClip::ChooseFrame(float time)
{
    ph::Pointer<VideoFrame> result;
    if (!decoder)
        return result;
    const uint32_t index = FrameIndex(time, info.fps_numerator, info.fps_denominator);
    // Calls within one frame interval get a picture at most once: at 25 frames a second, 0.081 and
    // 0.1 both have index 2.
    if (index == 0 || index == lastIndex)
        return result;
    lastIndex = index;
    // Late pictures are dropped in favour of the newest one due: with ids 5, 6, 7 and 8 waiting
    // and index 7, the result is 7 and 8 stays. After a long jump each new index catches up by at
    // most one full queue.
    while (!queue.empty() && uint32_t(queue.front()->id) <= index) {
        result = queue.front();
        queue.pop_front();
    }
    FillQueue();
    return result;
}

ph::Pointer<VideoFrame> TheoraVideoClip::FrameAt(float time)
{
    return ChooseFrame(time);
}

void TheoraVideoClip::DecodeTo(float time, uint8_t* pixels, int32_t pitch)
{
    ph::Pointer<VideoFrame> frame = ChooseFrame(time);
    if (!frame || !pixels)
        return;
    static const ColourTable rv(1.402), gu(-0.34414), gv(-0.71414), bu(1.772);
    const unsigned int* in = frame->buffer;
    for (int32_t y = 0; y < pictureHeight; ++y) {
        uint8_t* out = pixels + ptrdiff_t(y) * pitch * 4;
        for (int32_t x = 0; x < pictureWidth; ++x, ++in, out += 4) {
            const int32_t luma = int32_t(*in >> 16 & 0xFF), cb = int32_t(*in >> 8 & 0xFF), cr = int32_t(*in & 0xFF);
            // Y 128, Cb 128, Cr 255 writes 128, 37, 255: red reaches 306 and is clamped. Green
            // adds its two terms before the shift, so it is rounded once.
            out[0] = Clamp(luma + (bu.entry[cb] >> 6));
            out[1] = Clamp(luma + ((gu.entry[cb] + gv.entry[cr]) >> 6));
            out[2] = Clamp(luma + (rv.entry[cr] >> 6));
        }
    }
}

} // namespace wf
