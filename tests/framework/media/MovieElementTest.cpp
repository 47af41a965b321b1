/*
 * Checks that a movie element starts, plays, pauses and stops its picture and its soundtrack
 * together. The fixture tests write a generated movie, and where needed a constant-level WAV,
 * below the data root, start them with PlayMovie and then drive two clocks by hand: the device's
 * Mix moves the sound and the tree's Update moves the picture. Results are read from the element's
 * getters, the mixed samples, the recorded drawing or the texture. The last test does without the
 * fixture and compares pixels read back from a GL context with the same frame decoded separately.
 */
#include "render/RenderFixture.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/MemoryReader.h"
#include "framework/audio/AudioManager.h"
#include "framework/media/MovieElement.h"
#include "framework/media/TheoraVideoClip.h"
#include "framework/tree/CompositeObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"
#include "render/Animation.h"
#include "render/DX8Texture.h"
#include "support/AudioFixtures.h"
#include "support/GLCoreRig.h"
#include "support/LogCapture.h"
#include "support/TheoraFixtures.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using testing_support::MakeTheoraMovie;
using testing_support::MovieShape;
using wf::MovieElement;

// Turns seconds into sample frames in WriteSoundtrack and MixSeconds, so both clocks agree only
// while the device runs at this rate; SetUp asserts that it does.
const int rate = 48000;

// The converted colour (B, G, R) of a frame's pixel, as the texture makes it.
std::vector<int> Converted(unsigned int pixel)
{
    // The packed pixel holds Y in bits 16 to 23, Cb in 8 to 15 and Cr in 0 to 7: 0x508060 is
    // passed on as Y 80, Cb 128, Cr 96.
    uint8_t bgr[3];
    pr::DX8Texture::ConvertYCbCr(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), bgr);
    return { bgr[0], bgr[1], bgr[2] };
}

// The packed pixel (x, y) of frame 1 of the movie, decoded on its own.
unsigned int FrameOnePixel(const std::string& movie, int x, int y, int width)
{
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(uint32_t(movie.size())), ph::adopt);
    std::copy(movie.begin(), movie.end(), data->buffer);
    ph::Pointer<ph::IInputStream> input(new ph::MemoryReader(data), ph::adopt);
    ph::Pointer<wf::TheoraVideoClip> clip(new wf::TheoraVideoClip(input, false), ph::adopt);
    // The test movies run at 25 frames a second, so 0.05 s falls into frame 1 (0.05 x 25 = 1.25).
    // Frame 0 can't be asked for this way, as the clip never hands it out.
    ph::Pointer<wf::VideoFrame> frame = clip->FrameAt(0.05f);
    // The width must be the picture's own, since it is the row length of the buffer. Without a
    // frame the result has all bits set, which differs from a decoded pixel because those leave
    // the top byte 0.
    return frame ? frame->buffer[y * width + x] : 0xFFFFFFFFu;
}

// A movie element on the recording device, with the audio manager on the
// dummy driver, advanced only by Mix.
class MovieElementTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        testing_support::UseDummyAudioDriver();
        // With the output held, sound positions move only when a test calls Mix, which makes them
        // exact and independent of real time. This is set before the manager starts and the device
        // is opened.
        platform::AudioDevice::HoldOutput(true);
        manager = wf::AudioManager::GetInstance();
        manager->SetMusicVolume(1);
        ASSERT_TRUE(manager->Init());
        device = ph::AdoptPointer(platform::AudioDevice::Open());
        ASSERT_EQ(device->GetSampleRate(), rate);
        root = ph::Pointer<wf::CompositeObject>(new wf::CompositeObject, ph::adopt);
    }
    void TearDown() override
    {
        // The tree goes first, so that its elements are released while the audio manager they play
        // through is still running.
        root.Reset();
        manager->RemoveAll();
        manager->Shutdown();
        ph::FileSystem::Instance()->DetachPack();
        // FailedStartsLeaveTheElementIdle raises the verbosity; it is a global and would carry
        // over into later tests.
        ph::logVerbosity = 0;
        RenderTest::TearDown();
    }

    // A movie of the shape at the name below the data root.
    std::string WriteMovie(const std::string& name, const MovieShape& shape = MovieShape())
    {
        const std::string bytes = MakeTheoraMovie(shape);
        EXPECT_FALSE(bytes.empty());
        dir.Write(name, bytes);
        return bytes;
    }
    // A stereo soundtrack of constant level.
    void WriteSoundtrack(const std::string& name, float seconds, float level)
    {
        const int frames = int(seconds * rate);
        ASSERT_TRUE(
            testing_support::WriteWav(dir.Path() + name, rate, 2, testing_support::ConstantSamples(frames, 2, level)));
    }
    MovieElement* NewMovie()
    {
        // After Add the creator's reference is dropped, which leaves the tree as the owner. The
        // returned pointer is borrowed and good only while the tree, or a pool after Destroy,
        // still holds the element.
        MovieElement* movie = new MovieElement;
        root->Add(movie);
        movie->Release();
        return movie;
    }
    // Audio time and the tree advance together by dt.
    void Advance(float dt)
    {
        // Sound first: the following Update then compares the picture's new time with a sound
        // position that has already moved by the same dt.
        MixSeconds(dt);
        root->Update(dt);
    }
    void MixSeconds(float seconds)
    {
        // Rounding instead of truncating keeps a step such as 0.04 s at 1920 frames even if the
        // float product falls just below it; the loss would otherwise add up over many steps. The
        // buffer takes two floats per frame for stereo.
        const int frames = int(std::lround(seconds * rate));
        std::vector<float> out(size_t(frames) * 2);
        device->Mix(out.data(), frames);
    }
    float Level()
    {
        // Reading the level costs one sample frame of audio time, and only the left channel is
        // returned. That is enough here, as the soundtracks have the same constant level on both
        // channels.
        float out[2];
        device->Mix(out, 1);
        return out[0];
    }

    wf::AudioManager* manager = nullptr;
    ph::Pointer<platform::AudioDevice> device;
    // Owner of every element made by NewMovie; resetting it ends their life.
    ph::Pointer<wf::CompositeObject> root;
};

TEST_F(MovieElementTest, StartsIdleWithVolumeZeroAndBoundsHit)
{
    // The zero volume matters later: a movie started without setVolume plays its soundtrack
    // silently. Update returns true even when there is nothing to play.
    MovieElement* movie = NewMovie();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetVolume(), 0.0f);
    EXPECT_TRUE(movie->GetHitTestBoundsOnly());
    movie->SetRepeat(true);
    EXPECT_TRUE(movie->GetRepeat());
    EXPECT_TRUE(movie->Update(1.0f));
    EXPECT_TRUE(Drawn([&] { root->RenderTree(1); }).empty());
}

TEST_F(MovieElementTest, FailedStartsLeaveTheElementIdle)
{
    struct Case {
        const char* name;
        std::string file;
        bool failTexture;
        const char* line;
        int maxTexture = 4096;
    };
    dir.Write("noise.ogv", testing_support::RandomBytes(30000, 5));
    WriteMovie("good.ogv");
    // The header fields count macroblocks of 16 pixels, so 20 and 65295 declare a coded frame of
    // 320 x 1044720, while the picture size stays small.
    MovieShape huge;
    huge.patchInfoHeader = [](std::vector<unsigned char>& h) {
        testing_support::SetInfoField(h, 10, 2, 20);
        testing_support::SetInfoField(h, 12, 2, 65295);
    };
    WriteMovie("huge.ogv", huge);
    const Case cases[] = {
        { "missing file", "none.ogv", false, "Can't open movie file: none.ogv" },
        { "not a movie", "noise.ogv", false, "Theora stream not found in file: noise.ogv" },
        { "no video texture", "good.ogv", true, "Can't create video texture for movie: good.ogv" },
        { "coded frame too large", "huge.ogv", false,
            "Theora stream refused in file: huge.ogv: Theora coded frame size not supported: 320 x 1044720" },
        { "frame over the texture limit", "good.ogv", false,
            "Theora stream refused in file: good.ogv: Theora coded frame size not supported: 48 x 32 (largest side "
            "40)",
            40 },
        { "picture over the texture limit", "good.ogv", false,
            "Theora stream refused in file: good.ogv: Theora picture size not supported: 35 x 21 (largest side 32)",
            32 },
    };
    // Each case gets a new element and sets both device switches again, so no case inherits the
    // previous one's. With limit 40 the 35 x 21 picture fits and the 48 x 32 frame is refused;
    // with 32 both are too large and the picture is the one reported, so its check comes first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::logVerbosity = 1;
        fake.failCreateTexture = c.failTexture;
        fake.maxTextureSize = c.maxTexture;
        testing_support::LogCapture log;
        MovieElement* movie = NewMovie();
        movie->PlayMovie(c.file, "");
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(movie->IsPlaying());
        // The name is kept although the start failed, while clip, texture and soundtrack are all
        // left null.
        EXPECT_EQ(movie->GetMovieFile(), c.file);
        EXPECT_EQ(movie->GetVideoTexture(), nullptr);
        EXPECT_EQ(movie->GetClip(), nullptr);
        EXPECT_EQ(movie->GetSoundtrack(), nullptr);
        // Drops what the failed start recorded, so that only drawing done from here on could show
        // up.
        fake.ClearRecording();
        EXPECT_TRUE(movie->Update(0.5f));
        EXPECT_TRUE(Drawn([&] { root->RenderTree(2); }).empty());
    }
    fake.failCreateTexture = false;
    fake.maxTextureSize = 4096;
}

TEST_F(MovieElementTest, PlaysFromAPackToItsLastFrameAndStaysThere)
{
    MovieShape shape;
    shape.width = 120;
    shape.height = 90;
    shape.frames = 20;
    const std::string bytes = MakeTheoraMovie(shape);
    // Larger than one read, and not a whole number of reads.
    ASSERT_GT(bytes.size() % 8192, 0u);
    ASSERT_GT(bytes.size(), 8192u);
    {
        // The block ends the builder's life before the archive is attached.
        testing_support::ZipBuilder zip(dir.Path() + "data.zip");
        zip.Add("movies/intro.ogv", bytes);
    }
    ASSERT_TRUE(ph::FileSystem::Instance()->AttachPack("data.zip", "", false));
    MovieElement* movie = NewMovie();
    movie->PlayMovie("movies/intro.ogv", "");
    ASSERT_TRUE(movie->IsPlaying());
    EXPECT_EQ(movie->GetAnimation()->GetWidth(), 120.0f);
    EXPECT_EQ(movie->GetAnimation()->GetHeight(), 90.0f);
    // 40 steps of 0.04 s make 1.6 s, twice the length of 20 frames at 25 a second. The clip is
    // then finished, yet the element still counts as playing until StopMovie is called.
    for (int i = 0; i < 40; ++i)
        root->Update(0.04f);
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_TRUE(movie->GetClip()->IsFinished());
    // The last picture (19) stays in the texture.
    const uint8_t* texel = movie->GetVideoTexture()->Lock(0, 0, 1, 1, 1);
    ASSERT_NE(texel, nullptr);
    // Frame ids start at 0, so the last of 20 is 19. The expected colour comes from the
    // generator's formulas and not from decoding, hence the wide tolerance of 8 for the lossy
    // coding.
    const unsigned int last = unsigned(testing_support::MovieLuma(19, 0, 0)) << 16
        | unsigned(testing_support::MovieCb(0, 0)) << 8 | unsigned(testing_support::MovieCr(0, 0));
    const std::vector<int> expected = Converted(last);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(texel[i], expected[size_t(i)], 8) << i;
    movie->GetVideoTexture()->Unlock();

    // Stopping drops the texture but keeps the animation object; nothing is drawn any more.
    movie->StopMovie();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetVideoTexture(), nullptr);
    EXPECT_NE(movie->GetAnimation(), nullptr);
    EXPECT_TRUE(Drawn([&] { root->RenderTree(3); }).empty());
}

TEST_F(MovieElementTest, SoundtrackLeadsThePictureTable)
{
    struct Case {
        const char* name;
        // Extra sound beyond the picture, in seconds.
        float lead;
        bool jumps;
    };
    const Case cases[] = {
        { "in step", 0.0f, false },
        { "sound 0.04 ahead", 0.04f, false },
        { "sound 0.10 ahead", 0.10f, true },
    };
    WriteMovie("m.ogv", MovieShape());
    WriteSoundtrack("m.wav", 3.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroy hands the tree's reference to the pool.
        ph::AutoreleasePool pool;
        MovieElement* movie = NewMovie();
        movie->setVolume(1.0f);
        movie->PlayMovie("m.ogv", "m.wav");
        ASSERT_NE(movie->GetSoundtrack(), nullptr);
        // 25 steps of 0.04 s bring picture and sound to 1.0 s. The extra mixing then moves the
        // sound alone, and Update(0) lets the element react without adding time of its own. A lead
        // of 0.04 s is tolerated and the picture stays at 1.0; at 0.10 s it jumps to the sound's
        // position, 1.1.
        for (int i = 0; i < 25; ++i)
            Advance(0.04f);
        ASSERT_NEAR(movie->GetMovieTime(), 1.0f, 1e-4);
        MixSeconds(c.lead);
        root->Update(0.0f);
        const float sound = movie->GetSoundtrack()->GetPosition();
        EXPECT_NEAR(sound, 1.0f + c.lead, 1e-3);
        EXPECT_NEAR(movie->GetMovieTime(), c.jumps ? sound : 1.0f, 1e-4);
        movie->StopMovie();
        movie->Destroy();
    }
}

TEST_F(MovieElementTest, VolumeIsSetBeforeTheStartAndActsAsCategory)
{
    struct Case {
        const char* name;
        float before, after;
        float heard;
    };
    // The volume counts twice: the value at the start stays as one factor and the current value is
    // the other. Set to 0.8 beforehand, a sample of 0.5 is heard as 0.5 x 0.8 x 0.8 = 0.32. In the
    // last case the factor from the start is 0, so raising the volume later changes nothing. A
    // value of -1 means that setVolume isn't called.
    const Case cases[] = {
        { "0.8 before: 0.8 x 0.8", 0.8f, -1, 0.5f * 0.64f },
        { "never set: silent", -1, -1, 0.0f },
        { "1 only after the start: 0 x 1", -1, 1.0f, 0.0f },
    };
    WriteMovie("m.ogv");
    WriteSoundtrack("v.wav", 2.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroy hands the tree's reference to the pool.
        ph::AutoreleasePool pool;
        MovieElement* movie = NewMovie();
        if (c.before >= 0)
            movie->setVolume(c.before);
        movie->PlayMovie("m.ogv", "v.wav");
        ASSERT_NE(movie->GetSoundtrack(), nullptr);
        EXPECT_FALSE(movie->GetSoundtrack()->GetRepeat());
        if (c.after >= 0)
            movie->setVolume(c.after);
        manager->Update(0.01f);
        root->Update(0.01f);
        EXPECT_NEAR(Level(), c.heard, 1e-5);
        movie->StopMovie();
        movie->Destroy();
    }
}

TEST_F(MovieElementTest, StopAndGoKeepSoundAndPictureInStep)
{
    WriteMovie("m.ogv");
    WriteSoundtrack("s.wav", 3.0f, 0.5f);
    MovieElement* movie = NewMovie();
    movie->setVolume(1.0f);
    movie->PlayMovie("m.ogv", "s.wav");
    ASSERT_NE(movie->GetSoundtrack(), nullptr);
    // 20 steps reach 0.8 s. The 10 steps during the pause must not count, so the 10 after Go end
    // at 0.8 + 0.4 = 1.2 s.
    for (int i = 0; i < 20; ++i)
        Advance(0.04f);
    movie->Stop();
    const float soundAtStop = movie->GetSoundtrack()->GetPosition();
    const float pictureAtStop = movie->GetMovieTime();
    // Paused: neither the tree nor the mixer moves them.
    for (int i = 0; i < 10; ++i)
        Advance(0.04f);
    EXPECT_FLOAT_EQ(movie->GetMovieTime(), pictureAtStop);
    EXPECT_NEAR(movie->GetSoundtrack()->GetPosition(), soundAtStop, 1e-3);
    movie->Go();
    // Go resumes at the stored position and doesn't restart the soundtrack.
    EXPECT_NEAR(movie->GetSoundtrack()->GetPosition(), soundAtStop, 1e-3);
    for (int i = 0; i < 10; ++i) {
        Advance(0.04f);
        EXPECT_NEAR(movie->GetSoundtrack()->GetPosition(), movie->GetMovieTime(), 0.05f) << i;
    }
    EXPECT_NEAR(movie->GetMovieTime(), 1.2f, 0.05f);
}

TEST_F(MovieElementTest, PlayWhilePlayingOnlyStoresTheNames)
{
    WriteMovie("a.ogv");
    MovieElement* movie = NewMovie();
    movie->PlayMovie("a.ogv", "");
    ASSERT_TRUE(movie->IsPlaying());
    wf::VideoClip* clip = movie->GetClip();
    root->Update(0.5f);
    // Neither b.ogv nor b.wav exists. The unchanged clip pointer and the time of 0.5 s show that
    // the running movie wasn't reopened or rewound.
    movie->PlayMovie("b.ogv", "b.wav");
    EXPECT_EQ(movie->GetMovieFile(), "b.ogv");
    EXPECT_EQ(movie->GetAudioFile(), "b.wav");
    EXPECT_EQ(movie->GetClip(), clip);
    EXPECT_NEAR(movie->GetMovieTime(), 0.5f, 1e-6);
}

// The movie drawn on the real GL context (offscreen driver).
TEST(MovieElementGLTest, ShowsFrameOneAfterFiftyMilliseconds)
{
    testing_support::TempDir dir;
    MovieShape shape;
    shape.width = 64;
    shape.height = 48;
    const std::string bytes = MakeTheoraMovie(shape);
    dir.Write("intro.ogv", bytes);
    // There is no fixture here to set the data root, so the test sets it and clears it again at
    // the end.
    ph::FileSystem::Instance()->base = dir.Path();

    testing_support::GLCoreRig rig;
    ASSERT_TRUE(rig.Start("movie")) << rig.core->System_LastError();
    platform::GLGraphicsDevice& gl = rig.gl;
    ZEK_Impl* core = rig.core;
    {
        ph::AutoreleasePool pool;
        ph::Pointer<pr::DX8Renderer> renderer(new pr::DX8Renderer(&gl), ph::adopt);
        ph::Pointer<MovieElement> movie(new MovieElement, ph::adopt);
        movie->PlayMovie("intro.ogv", "");
        ASSERT_TRUE(movie->IsPlaying());
        // Hot spot in the middle: the picture covers (100, 50) to (164, 98).
        movie->SetXY(132, 74);
        auto pixelAt = [&](int x, int y) {
            // The checks in this lambda are EXPECT, because ASSERT needs a function returning
            // void. Each call draws a whole scene over opaque black and passes RenderTree a new
            // stamp.
            EXPECT_TRUE(core->Gfx_BeginScene());
            core->Gfx_FillColor(0xFF000000);
            static int stamp = 0;
            movie->RenderTree(++stamp);
            core->Gfx_PresentScene();
            std::vector<uint8_t> pixels;
            int w = 0, h = 0;
            EXPECT_TRUE(gl.ReadBackBuffer(pixels, w, h));
            const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            return std::vector<int> { p[0], p[1], p[2] };
        };
        // Opaque white before the first frame; frame 0 is never shown.
        EXPECT_EQ(pixelAt(100 + 10, 50 + 20), (std::vector<int> { 255, 255, 255 }));
        // 0.03 s is still within frame 0 (0.75 of a frame), so the picture stays white. The next
        // 0.02 s make 0.05 s, which is frame 1.
        movie->Update(0.03f);
        EXPECT_EQ(pixelAt(100 + 10, 50 + 20), (std::vector<int> { 255, 255, 255 }));
        movie->Update(0.02f);
        // One inner point and two opposite corners: the corners would show a picture shifted or
        // scaled by a pixel. The point (99, 49) below lies just outside and must keep the black
        // fill.
        for (const auto& at : { std::pair<int, int> { 10, 20 }, { 0, 0 }, { 63, 47 } }) {
            SCOPED_TRACE(testing::Message() << at.first << "," << at.second);
            const std::vector<int> expected = Converted(FrameOnePixel(bytes, at.first, at.second, 64));
            const std::vector<int> seen = pixelAt(100 + at.first, 50 + at.second);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(seen[size_t(i)], expected[size_t(i)], 2) << i;
        }
        EXPECT_EQ(pixelAt(99, 49), (std::vector<int> { 0, 0, 0 }));
        // Stopped while the renderer still exists.
        movie->StopMovie();
    }
    ph::FileSystem::Instance()->base.clear();
}

} // namespace
