/*
 * Checks how a clip finds a Theora stream in Ogg data, which headers it refuses, which frame it
 * hands out for a given time and what the pixels contain. Movies are generated in memory, altered
 * through header patches, cuts or inserted junk, and wrapped by StreamOf and ClipOf. Tests then
 * step the time through FrameAt or PlayAll and compare ids and pixels with the generator's
 * formulas. Time has to move forward within a clip: a frame is handed out once, and those skipped
 * are gone, so a test that needs a frame again opens a new clip.
 */
#include "framework/media/TheoraVideoClip.h"

#include "base/Log.h"
#include "base/MemoryReader.h"
#include "support/AudioFixtures.h"
#include "support/LogCapture.h"
#include "support/TheoraFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using testing_support::MakeTheoraMovie;
using testing_support::MovieShape;
using wf::TheoraVideoClip;
using wf::VideoFrame;

ph::Pointer<ph::IInputStream> StreamOf(const std::string& bytes)
{
    // The bytes are copied, so the stream doesn't depend on the caller's string. An empty string
    // gives an empty stream, with the copy left out.
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(uint32_t(bytes.size())), ph::adopt);
    if (!bytes.empty())
        std::memcpy(data->buffer, bytes.data(), bytes.size());
    return ph::Pointer<ph::IInputStream>(new ph::MemoryReader(data), ph::adopt);
}

// Without a limit of its own a test gets the largest side the class allows; a smaller maxSide
// stands for the texture limit of a device.
ph::Pointer<TheoraVideoClip> ClipOf(const std::string& bytes, int32_t maxSide = TheoraVideoClip::maxPictureSide)
{
    return ph::Pointer<TheoraVideoClip>(new TheoraVideoClip(StreamOf(bytes), true, maxSide), ph::adopt);
}

// Ids of every frame handed out while the time steps by one frame at a time.
std::vector<int> PlayAll(TheoraVideoClip& clip, float fps, int steps)
{
    std::vector<int> ids;
    // Asking half a frame into each interval keeps float rounding away from frame boundaries: at
    // 25 fps the times are 0.06, 0.10, 0.14 and so on. Starting at 1 passes over frame 0, which is
    // never handed out. Steps without a frame add nothing, so the result may be shorter than
    // steps.
    for (int i = 1; i <= steps; ++i)
        if (ph::Pointer<VideoFrame> frame = clip.FrameAt((float(i) + 0.5f) / fps))
            ids.push_back(frame->id);
    return ids;
}

// Luma, Cb and Cr take apart the packed pixel, one byte each from bit 16 downwards; the top byte
// is unused.
int Luma(unsigned int pixel)
{
    return int(pixel >> 16 & 0xFF);
}
int Cb(unsigned int pixel)
{
    return int(pixel >> 8 & 0xFF);
}
int Cr(unsigned int pixel)
{
    return int(pixel & 0xFF);
}

// Allowed difference per component between a generated value and the decoded one, since Theora
// coding is lossy.
const int tolerance = 5;

TEST(TheoraVideoClipTest, FrameAtTable)
{
    struct Step {
        float time;
        // -1: no frame.
        int id;
    };
    struct Case {
        const char* name;
        uint32_t numerator, denominator;
        std::vector<Step> steps;
    };
    // The index is time x rate rounded down, and an index already handed out gives no frame. 0.04f
    // lies slightly below 0.04, so it still belongs to frame 0, and 0.08f likewise to frame 1.
    // Going back from 0.5 to 0.4 gives nothing. 1.5 s would be frame 37, but after frame 15 the
    // queue reaches only from 16 to 25, so 25 comes out. At 30000/1001, 0.3 s is 8.99 and gives
    // frame 8.
    const Case cases[] = {
        { "25 fps", 25, 1,
            { { 0.0f, -1 }, { 0.039f, -1 }, { 0.04f, -1 }, { 0.05f, 1 }, { 0.05f, -1 }, { 0.079f, -1 }, { 0.08f, -1 },
                { 0.081f, 2 }, { 0.2f, 5 }, { 0.5f, 12 }, { 0.5f, -1 }, { 0.4f, -1 }, { 0.6f, 15 },
                // A jump beyond the queue: the newest queued frame.
                { 1.5f, 25 } } },
        { "30000/1001", 30000, 1001,
            { { 0.02f, -1 }, { 0.034f, 1 }, { 0.3f, 8 }, { 0.6f, 17 }, { 0.9f, 26 }, { 1.0f, 29 }, { 1.0f, -1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieShape shape;
        shape.fpsNumerator = c.numerator;
        shape.fpsDenominator = c.denominator;
        shape.frames = 40;
        ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
        ASSERT_TRUE(clip->HasVideo());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.time);
            ph::Pointer<VideoFrame> frame = clip->FrameAt(s.time);
            if (s.id < 0) {
                EXPECT_FALSE(frame);
                continue;
            }
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->id, s.id);
            // The count is in pixels of the visible picture, 35 x 21, and not of the 48 x 32 coded
            // frame.
            EXPECT_EQ(frame->count, 35u * 21u);
        }
    }
}

TEST(TheoraVideoClipTest, FrameIndexFromSinglePrecisionTime)
{
    EXPECT_EQ(TheoraVideoClip::FrameIndex(0.04f, 25, 1), 0u);
    EXPECT_EQ(TheoraVideoClip::FrameIndex(0.05f, 25, 1), 1u);
    EXPECT_EQ(TheoraVideoClip::FrameIndex(1.0f, 30000, 1001), 29u);
    // A negative time and a zero denominator both give index 0 instead of wrapping round or
    // dividing by zero.
    EXPECT_EQ(TheoraVideoClip::FrameIndex(-1.0f, 25, 1), 0u);
    EXPECT_EQ(TheoraVideoClip::FrameIndex(1.0f, 25, 0), 0u);
}

TEST(TheoraVideoClipTest, QueueHoldsTenAndRefillsAfterAJump)
{
    MovieShape shape;
    shape.frames = 30;
    ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
    ASSERT_TRUE(clip->HasVideo());
    EXPECT_EQ(clip->QueuedFrames(), 10u);
    // A stalled playback: everything due is dropped but the newest.
    ph::Pointer<VideoFrame> frame = clip->FrameAt(0.33f);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->id, 8);
    EXPECT_EQ(clip->QueuedFrames(), 10u);
    EXPECT_FALSE(clip->IsFinished());
    // Past the end the queue drains and the clip is finished.
    // Past the end: each call hands out the newest queued and refills.
    const int expected[] = { 18, 28, 29 };
    for (int i = 0; i < 3; ++i) {
        frame = clip->FrameAt(5.0f + float(i));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->id, expected[i]);
    }
    EXPECT_TRUE(clip->IsFinished());
    EXPECT_EQ(clip->QueuedFrames(), 0u);
    EXPECT_FALSE(clip->FrameAt(9.0f));
}

TEST(TheoraVideoClipTest, PixelsOfFrameKWithOffsetAndChromaFormats)
{
    struct Case {
        const char* name;
        th_pixel_fmt format;
        int xShift, yShift;
    };
    const Case cases[] = {
        { "4:2:0", TH_PF_420, 1, 1 },
        { "4:2:2", TH_PF_422, 1, 0 },
        { "4:4:4", TH_PF_444, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieShape shape;
        shape.format = c.format;
        shape.frames = 12;
        // 35 x 21 in a 48 x 32 frame: the picture starts at (6, 4).
        ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
        ASSERT_TRUE(clip->HasVideo());
        int32_t w = 0, h = 0;
        clip->GetSize(w, h);
        ASSERT_EQ(w, 35);
        ASSERT_EQ(h, 21);
        // Growing ids on one clip, as it can't go back; 11 is the last of the 12 frames. The gaps
        // stay within the queue of ten, so the exact frame is found each time.
        for (int k : { 1, 5, 11 }) {
            SCOPED_TRACE(k);
            ph::Pointer<VideoFrame> frame = clip->FrameAt((float(k) + 0.5f) / 25.0f);
            ASSERT_TRUE(frame);
            ASSERT_EQ(frame->id, k);
            const unsigned int* p = frame->buffer;
            EXPECT_NEAR(Luma(p[0]), testing_support::MovieLuma(k, 0, 0), tolerance);
            EXPECT_EQ(p[0] >> 24, 0u);
            // The odd last column and row are filled from the picture too.
            const struct {
                int x, y;
            } points[] = { { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 }, { 17, 9 } };
            for (const auto& at : points) {
                SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
                const unsigned int pixel = p[at.y * w + at.x];
                EXPECT_NEAR(Luma(pixel), testing_support::MovieLuma(k, at.x, at.y), tolerance);
                // The chroma sample covering the pixel, by the plane's decimation.
                const int cx = ((at.x + 6) >> c.xShift << c.xShift) - 6;
                const int cy = ((at.y + 4) >> c.yShift << c.yShift) - 4;
                // Cb is compared by column and Cr by row, so planes that were swapped or
                // subsampled along the wrong axis would show up.
                EXPECT_NEAR(Cb(pixel), testing_support::MovieCb(std::max(cx, 0), 0), tolerance);
                EXPECT_NEAR(Cr(pixel), testing_support::MovieCr(0, std::max(cy, 0)), tolerance);
            }
        }
    }
}

TEST(TheoraVideoClipTest, StreamSearchTable)
{
    struct Case {
        const char* name;
        bool junkFirst, junkAfter;
        // The video stream's first packet no longer names Theora.
        bool notTheora;
        bool hasVideo;
    };
    const Case cases[] = {
        { "video only", false, false, false, true },
        { "junk stream first", true, false, false, true },
        { "second beginning stream ignored", false, true, false, true },
        { "no Theora stream", true, false, true, false },
    };
    // 30 steps run past the 20 frames, which drains the queue and lets IsFinished hold for the
    // clips with video as well. A clip without a Theora stream is finished from the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieShape shape;
        shape.frames = 20;
        shape.junkStreamFirst = c.junkFirst;
        shape.junkStreamAfter = c.junkAfter;
        // The info header starts with a type byte followed by the codec's name, so changing byte 1
        // spoils the name.
        if (c.notTheora)
            shape.patchInfoHeader = [](std::vector<unsigned char>& header) { header[1] = 'x'; };
        ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
        ASSERT_EQ(clip->HasVideo(), c.hasVideo);
        // Frame 0 is never handed out.
        EXPECT_EQ(PlayAll(*clip, 25, 30).size(), c.hasVideo ? 19u : 0u);
        EXPECT_TRUE(clip->IsFinished());
    }
}

TEST(TheoraVideoClipTest, DuplicatedFramesKeepIdsInStepWithTime)
{
    MovieShape shape;
    shape.frames = 12;
    // A repeated picture takes up a frame number without giving a new frame, so 12 pictures cover
    // the ids 0 to 13.
    shape.duplicated = { 3, 7 };
    ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
    ASSERT_TRUE(clip->HasVideo());
    // Picture 3 is due at 3 and 4, picture 7 at 8 and 9: no frames 4 and 9.
    const std::vector<int> expected = { 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13 };
    std::vector<int> ids;
    for (int i = 1; i <= 14; ++i) {
        ph::Pointer<VideoFrame> frame = clip->FrameAt((float(i) + 0.5f) / 25.0f);
        if (!frame)
            continue;
        ids.push_back(frame->id);
        // Turns an id back into the number of the picture by subtracting the repeats before it: id
        // 5 is picture 4, id 8 is picture 7 and id 13 is picture 11.
        const int picture = frame->id - (frame->id > 3) - (frame->id > 8);
        EXPECT_NEAR(Luma(frame->buffer[0]), testing_support::MovieLuma(picture, 0, 0), tolerance) << frame->id;
    }
    EXPECT_EQ(ids, expected);
}

TEST(TheoraVideoClipTest, DamagedFilesGiveNoVideoOrFewerFrames)
{
    MovieShape shape;
    // A larger picture than the default makes the file spread over more pages, so that it can be
    // cut between and inside them.
    shape.width = 200;
    shape.height = 150;
    const std::string whole = MakeTheoraMovie(shape);
    const std::vector<size_t> pages = testing_support::OggPageOffsets(whole);
    ASSERT_GT(pages.size(), 6u);
    const size_t middle = pages.size() / 2;
    // The cut falls halfway between the starts of two neighbouring pages, so the last page is
    // incomplete while all before it are whole. The first two pages hold the headers, and pages[2]
    // is where the frame data begins.
    const std::string cut = whole.substr(0, (pages[middle] + pages[middle + 1]) / 2);
    const std::string headersOnly = whole.substr(0, pages[2]);
    const std::string oneDataPage = whole.substr(0, pages[3]);

    struct Case {
        const char* name;
        std::string bytes;
        bool hasVideo;
    };
    const Case cases[] = {
        { "empty", "", false },
        { "random bytes", testing_support::RandomBytes(50000, 23), false },
        { "first page only", whole.substr(0, pages[1]), false },
        { "headers only", headersOnly, false },
        { "one data page", oneDataPage, true },
        { "cut in the middle of a page", cut, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<TheoraVideoClip> clip = ClipOf(c.bytes);
        EXPECT_EQ(clip->HasVideo(), c.hasVideo);
        const std::vector<int> ids = PlayAll(*clip, 25, 40);
        // An undamaged movie of 30 frames yields 29, so fewer means that frames were really lost.
        // Those that remain must still come in rising order without repeats.
        EXPECT_LT(ids.size(), 29u);
        for (size_t i = 1; i < ids.size(); ++i)
            EXPECT_GT(ids[i], ids[i - 1]);
    }
    // The cut keeps every frame before it.
    EXPECT_GT(PlayAll(*ClipOf(cut), 25, 40).size(), 5u);
}

TEST(TheoraVideoClipTest, JunkBetweenPagesIsSkippedInTheLastRead)
{
    // One read takes the whole file: the pages after the junk are already in.
    const std::string whole = MakeTheoraMovie(MovieShape());
    // The clip reads in blocks of 8192 bytes, and even with the 100 junk bytes the file stays
    // below that. After the junk the reader therefore has to go on searching the bytes it already
    // holds; waiting for another read would lose the whole data page. All 29 frames must arrive.
    ASSERT_LT(whole.size(), 8000u);
    const std::vector<size_t> pages = testing_support::OggPageOffsets(whole);
    ASSERT_EQ(pages.size(), 3u);
    const std::string bytes = whole.substr(0, pages[2]) + std::string(100, 'j') + whole.substr(pages[2]);
    ph::Pointer<TheoraVideoClip> clip = ClipOf(bytes);
    ASSERT_TRUE(clip->HasVideo());
    EXPECT_EQ(PlayAll(*clip, 25, 40).size(), 29u);
}

TEST(TheoraVideoClipTest, RefusedHeadersGiveNoVideoWithALine)
{
    const auto setField = testing_support::SetInfoField;
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> patch;
        int32_t maxSide;
        const char* line;
    };
    // The 5000 x 4000 case also enlarges the coded frame to 320 x 256 macroblocks, or 5120 x 4096,
    // so that the picture fits inside it and the side limit of 4096 is what refuses it. An empty
    // line means that the log isn't checked.
    const Case cases[] = {
        { "denominator 0", [&](std::vector<unsigned char>& h) { setField(h, 26, 4, 0); }, 4096, "" },
        { "numerator 0", [&](std::vector<unsigned char>& h) { setField(h, 22, 4, 0); }, 4096, "" },
        { "5000 x 4000 picture",
            [&](std::vector<unsigned char>& h) {
                setField(h, 10, 2, 320);
                setField(h, 12, 2, 256);
                setField(h, 14, 3, 5000);
                setField(h, 17, 3, 4000);
                setField(h, 20, 1, 0);
                setField(h, 21, 1, 0);
            },
            4096, "Theora picture size not supported: 5000 x 4000" },
        { "above the texture limit", nullptr, 32, "Theora picture size not supported: 35 x 21" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieShape shape;
        shape.patchInfoHeader = c.patch;
        const std::string bytes = MakeTheoraMovie(shape);
        ASSERT_FALSE(bytes.empty());
        testing_support::LogCapture log;
        ph::Pointer<TheoraVideoClip> clip = ClipOf(bytes, c.maxSide);
        EXPECT_FALSE(clip->HasVideo());
        EXPECT_FALSE(clip->FrameAt(1.0f));
        // DecodeTo on a clip without video must leave the caller's buffer as it was, so the filler
        // 7 has to survive.
        std::vector<unsigned char> pixels(35 * 21 * 4, 7);
        clip->DecodeTo(2.0f, pixels.data(), 35);
        EXPECT_EQ(pixels[0], 7);
        if (*c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

TEST(TheoraVideoClipTest, CodedFrameIsBoundByThePictureAndTheTextureLimit)
{
    // The test movie: a 35 x 21 picture at 6 from the left and 7 from the
    // bottom of a 48 x 32 coded frame (3 x 2 macroblocks).
    using testing_support::SetInfoField;
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> patch;
        int32_t maxSide;
        const char* refusal;
    };
    // The frame must be the smallest number of 16-pixel macroblocks that holds offset plus
    // picture. As encoded, 6 + 35 = 41 needs 48 and 7 + 21 = 28 needs 32. Offsets 13 and 11 fill
    // 48 x 32 exactly. An offset of 16 gives 51, which justifies a width of 64; the same width
    // with offset 6 is refused.
    const Case cases[] = {
        { "as encoded", nullptr, 4096, "" },
        { "picture at the far corner",
            [](std::vector<unsigned char>& h) {
                SetInfoField(h, 20, 1, 13);
                SetInfoField(h, 21, 1, 11);
            },
            4096, "" },
        { "offset reaching a further macroblock",
            [](std::vector<unsigned char>& h) {
                SetInfoField(h, 10, 2, 4);
                SetInfoField(h, 20, 1, 16);
            },
            4096, "" },
        { "one macroblock wider", [](std::vector<unsigned char>& h) { SetInfoField(h, 10, 2, 4); }, 4096,
            "Theora coded frame size not supported: 64 x 32 (a picture of 35 x 21 at 6 from the left and 7 from the "
            "bottom needs 48 x 32)" },
        { "one macroblock taller", [](std::vector<unsigned char>& h) { SetInfoField(h, 12, 2, 3); }, 4096,
            "Theora coded frame size not supported: 48 x 48 (a picture of 35 x 21 at 6 from the left and 7 from the "
            "bottom needs 48 x 32)" },
        { "a small picture in a huge frame",
            [](std::vector<unsigned char>& h) {
                SetInfoField(h, 10, 2, 20);
                SetInfoField(h, 12, 2, 65295);
            },
            4096, "Theora coded frame size not supported: 320 x 1044720" },
        { "frame over the texture limit", nullptr, 40,
            "Theora coded frame size not supported: 48 x 32 (largest side 40)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieShape shape;
        shape.patchInfoHeader = c.patch;
        testing_support::LogCapture log;
        ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape), c.maxSide);
        EXPECT_EQ(clip->HasVideo(), !*c.refusal);
        // Searching backwards from position 0 tests for a prefix. An empty refusal matches any
        // text, so the accepted cases check for an empty string separately below.
        EXPECT_EQ(clip->GetRefusal().rfind(c.refusal, 0), 0u) << clip->GetRefusal();
        // Both start at 1, so that the 0 expected after a refusal must have been written by
        // GetFrameRate.
        uint32_t numerator = 1, denominator = 1;
        clip->GetFrameRate(numerator, denominator);
        EXPECT_EQ(numerator, *c.refusal ? 0u : 25u);
        EXPECT_EQ(denominator, *c.refusal ? 0u : 1u);
        if (*c.refusal) {
            EXPECT_TRUE(log.Contains(c.refusal));
            EXPECT_TRUE(clip->IsFinished());
            EXPECT_FALSE(clip->FrameAt(1.0f));
        } else {
            EXPECT_TRUE(clip->GetRefusal().empty());
            int32_t width = 0, height = 0;
            clip->GetSize(width, height);
            EXPECT_EQ(width, 35);
            EXPECT_EQ(height, 21);
        }
    }
}

TEST(TheoraVideoClipTest, DecodeToWritesBlueGreenRedAndSkipsThePitch)
{
    MovieShape shape;
    shape.frames = 4;
    ph::Pointer<TheoraVideoClip> clip = ClipOf(MakeTheoraMovie(shape));
    ASSERT_TRUE(clip->HasVideo());
    // The pitch is counted in pixels, five more than the picture is wide. The filler 0xAB shows
    // which bytes DecodeTo leaves alone: the fourth byte of each pixel and the five extra pixels
    // at the end of a row.
    const int pitch = 40;
    std::vector<uint8_t> pixels(size_t(pitch) * 21 * 4, 0xAB);
    clip->DecodeTo(0.05f, pixels.data(), pitch);
    // The element of frame 1 at (0, 0) converted with the design's tables.
    ph::Pointer<TheoraVideoClip> again = ClipOf(MakeTheoraMovie(shape));
    // Frame 1 is taken from a second clip of the same movie, as one clip hands out a frame only
    // once.
    ph::Pointer<VideoFrame> frame = again->FrameAt(0.05f);
    ASSERT_TRUE(frame);
    for (int x : { 0, 34 }) {
        const unsigned int e = frame->buffer[x];
        const int y = Luma(e), cb = Cb(e), cr = Cr(e);
        // Coefficients are fixed-point with 6 fraction bits, rounded by adding 0.5 and cutting to
        // 16 bits. For Cr 228, 1.402 x 64 x 100 + 0.5 becomes 8973, and 8973 >> 6 adds 140 to red.
        // Green sums its two entries before the one shift; shifting each separately could differ
        // by 1.
        auto entry = [](double k, int c) { return int(int16_t(k * 64.0 * (c - 128) + 0.5)); };
        auto clamp = [](int v) { return std::min(255, std::max(0, v)); };
        EXPECT_EQ(pixels[size_t(x) * 4 + 0], clamp(y + (entry(1.772, cb) >> 6)));
        EXPECT_EQ(pixels[size_t(x) * 4 + 1], clamp(y + ((entry(-0.34414, cb) + entry(-0.71414, cr)) >> 6)));
        EXPECT_EQ(pixels[size_t(x) * 4 + 2], clamp(y + (entry(1.402, cr) >> 6)));
        EXPECT_EQ(pixels[size_t(x) * 4 + 3], 0xAB);
    }
    // Beyond the row's width the destination is untouched.
    EXPECT_EQ(pixels[35 * 4], 0xAB);
    // Row 1 starts at byte 160, after the full pitch and not after the 35 pixels of the picture,
    // so its first byte must have been written.
    EXPECT_NE(pixels[pitch * 4], 0xAB);
}

} // namespace
