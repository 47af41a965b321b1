/*
 * Plays short generated WAV and Ogg files through AudioDevice, AudioStream and AudioChannel and
 * checks samples and positions. Most tests hold the output and call the mixer themselves, so the
 * number of frames played is exact; the last one lets SDL's audio thread do it. Output is 48000 Hz
 * stereo, while positions count frames of the source file, so many expected values are a
 * conversion between the two rates. Device and streams are reference counted, and the device tests
 * check who keeps the device open.
 */
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "support/AudioFixtures.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace {

using platform::AudioDevice;
using platform::AudioStream;
using testing_support::TempDir;

// Opens a held device for each test. SetUp's assertions on rate and channels guard the arithmetic
// in the tests, which relies on 48000 frames per second and two samples per frame.
class AudioStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The driver and the hold must both be set before Open. Without the hold, SDL's thread
        // would also advance the streams and the positions could not be predicted.
        testing_support::UseDummyAudioDriver();
        AudioDevice::HoldOutput(true);
        // Open already returns a counted reference, and AdoptPointer takes it over without adding
        // another.
        device = ph::AdoptPointer(AudioDevice::Open());
        ASSERT_TRUE(device) << "the dummy audio driver should open";
        ASSERT_EQ(device->GetSampleRate(), 48000);
        ASSERT_EQ(device->GetChannels(), 2);
    }

    // Writes the samples to a file and opens it without streaming. A function that returns a value
    // cannot use ASSERT, so a failure here yields a null pointer and callers must check it before
    // use.
    ph::Pointer<AudioStream> OpenWav(const std::string& name, int rate, int channels, const std::vector<float>& samples)
    {
        std::string path = dir.Path() + name;
        EXPECT_TRUE(testing_support::WriteWav(path, rate, channels, samples));
        std::string error;
        ph::Pointer<AudioStream> stream = ph::AdoptPointer(AudioStream::Open(device, path, false, error));
        EXPECT_TRUE(stream) << error;
        return stream;
    }

    // Mixes frames of output and returns them (stereo interleaved).
    std::vector<float> Mix(int frames)
    {
        // Filled with a value no test expects, so a sample the mixer fails to write cannot pass
        // for silence.
        std::vector<float> out(static_cast<size_t>(frames * 2), -9.0f);
        device->Mix(out.data(), frames);
        return out;
    }

    // Declared before the device, so the folder outlives it when the fixture is destroyed.
    TempDir dir;
    ph::Pointer<AudioDevice> device;
};

TEST_F(AudioStreamTest, ResampledMonoAdvancesSourceFramesPerSecondOfOutput)
{
    ph::Pointer<AudioStream> stream
        = OpenWav("tone.wav", 22050, 1, testing_support::SineSamples(22050 * 3, 1, 22050, 440, 0.5f));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSampleRate(), 22050);
    EXPECT_EQ(stream->GetChannels(), 1);

    stream->Play();
    std::vector<float> out = Mix(48000);
    // One second of output uses up one second of source, 22050 frames; the half second below adds
    // 11025.
    EXPECT_EQ(stream->GetPosition(), 22050);
    out = Mix(24000);
    EXPECT_EQ(stream->GetPosition(), 22050 + 11025);

    // The mono source reaches both channels with sound in it.
    float peakLeft = 0, peakRight = 0;
    // Left and right alternate, so a step of two visits one frame at a time.
    for (size_t i = 0; i < out.size(); i += 2) {
        peakLeft = std::max(peakLeft, out[i]);
        peakRight = std::max(peakRight, out[i + 1]);
    }
    EXPECT_NEAR(peakLeft, 0.5f, 0.05f);
    EXPECT_NEAR(peakRight, 0.5f, 0.05f);
}

TEST_F(AudioStreamTest, RepeatLoopsWithoutAGap)
{
    // With a constant signal, a gap or click at the loop seam shows as a sample other than 0.5.
    ph::Pointer<AudioStream> same = OpenWav("same.wav", 48000, 1, testing_support::ConstantSamples(1000, 1, 0.5f));
    ASSERT_TRUE(same);
    same->SetRepeat(true);
    same->Play();
    std::vector<float> out = Mix(4800);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], 0.5f) << "sample " << i;
    // 4800 frames played from a 1000 frame file are four full loops and 800 frames.
    EXPECT_EQ(same->GetPosition(), 800);
    EXPECT_TRUE(same->IsPlaying());
    // Left playing, this stream would add its 0.5 to the mix checked next.
    same->Stop();

    // Through the resampler the loop seam is as continuous as the rest.
    ph::Pointer<AudioStream> resampled = OpenWav("low.wav", 22050, 1, testing_support::ConstantSamples(500, 1, 0.5f));
    ASSERT_TRUE(resampled);
    resampled->SetRepeat(true);
    resampled->Play();
    // 10000 output frames use about 4594 source frames, so the 500 frame file wraps nine times.
    out = Mix(10000);
    // The first 400 samples, 200 frames, are left out because the resampler's start is not what is
    // being tested.
    for (size_t i = 400; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.5f, 0.05f) << "sample " << i;
    EXPECT_TRUE(resampled->IsPlaying());
}

TEST_F(AudioStreamTest, EndWithoutRepeatStopsAndRewindsSoItPlaysAgain)
{
    ph::Pointer<AudioStream> stream = OpenWav("shot.wav", 48000, 1, testing_support::ConstantSamples(1000, 1, 0.5f));
    ASSERT_TRUE(stream);
    stream->Play();
    std::vector<float> out = Mix(2000);
    // Frame 999 is the file's last and frame 1000 must already be silent. The index is the frame
    // times two, plus one for the right channel.
    EXPECT_FLOAT_EQ(out[999 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[1000 * 2], 0.0f);
    EXPECT_FLOAT_EQ(out[1999 * 2 + 1], 0.0f);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);

    stream->Play();
    out = Mix(500);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_EQ(stream->GetPosition(), 500);
}

// One stream goes through each control in turn, every position following from the last. The file
// is 48000 frames long, so none of the mixes reaches its end.
TEST_F(AudioStreamTest, StopKeepsThePositionResetRewindsPlayWhilePlayingChangesNothing)
{
    ph::Pointer<AudioStream> stream = OpenWav("long.wav", 48000, 2, testing_support::ConstantSamples(48000, 2, 0.5f));
    ASSERT_TRUE(stream);
    stream->Play();
    Mix(300);
    stream->Play();
    // A second Play that restarted the stream would show 0 here.
    EXPECT_EQ(stream->GetPosition(), 300);
    Mix(200);
    EXPECT_EQ(stream->GetPosition(), 500);

    stream->Stop();
    std::vector<float> out = Mix(100);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // The 100 frames mixed while stopped are silent and do not move the position.
    EXPECT_EQ(stream->GetPosition(), 500);
    EXPECT_FALSE(stream->IsPlaying());

    stream->Play();
    Mix(100);
    EXPECT_EQ(stream->GetPosition(), 600);

    stream->Reset();
    EXPECT_EQ(stream->GetPosition(), 0);
    stream->SetPosition(1234);
    EXPECT_EQ(stream->GetPosition(), 1234);
    // Reset and SetPosition leave the stream playing, so these ten frames count on from 1234 to
    // 1244.
    Mix(10);
    EXPECT_EQ(stream->GetPosition(), 1244);
}

TEST_F(AudioStreamTest, VolumeScalesAndStreamsMix)
{
    ph::Pointer<AudioStream> a = OpenWav("a.wav", 48000, 1, testing_support::ConstantSamples(4800, 1, 0.5f));
    ph::Pointer<AudioStream> b = OpenWav("b.wav", 48000, 1, testing_support::ConstantSamples(4800, 1, 0.2f));
    ASSERT_TRUE(a && b);
    a->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(a->GetVolume(), 0.5f);
    b->SetVolume(7.0f);
    // Volume is limited to 1, so b adds its plain 0.2 to a's 0.5 * 0.5.
    EXPECT_FLOAT_EQ(b->GetVolume(), 1.0f);
    a->Play();
    b->Play();
    std::vector<float> out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.2f);

    // A stream released while the other plays leaves the mix at once.
    b = nullptr;
    out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST_F(AudioStreamTest, StreamedOggPlaysAndLoops)
{
    std::string path = dir.Path() + "music.ogg";
    ASSERT_TRUE(
        testing_support::WriteOggVorbis(path, 44100, 2, testing_support::SineSamples(44100, 2, 44100, 220, 0.4f)));
    std::string error;
    ph::Pointer<AudioStream> music = ph::AdoptPointer(AudioStream::Open(device, path, true, error));
    ASSERT_TRUE(music) << error;
    EXPECT_EQ(music->GetSampleRate(), 44100);
    music->SetRepeat(true);
    music->Play();
    Mix(24000);
    // Half a second of output is half of the 44100 frame file.
    EXPECT_EQ(music->GetPosition(), 22050);
    std::vector<float> out = Mix(48000);
    EXPECT_TRUE(music->IsPlaying());
    // Another full second goes once round the file and ends where it began. The two frames of
    // slack are for rounding in the resampler across the seam.
    EXPECT_NEAR(music->GetPosition(), 22050, 2);
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, s);
    // Vorbis is lossy, so the peak is only near the amplitude written.
    EXPECT_NEAR(peak, 0.4f, 0.05f);
}

TEST_F(AudioStreamTest, FilesThatCannotBeDecodedFailWithAReason)
{
    std::string ogg = dir.Path() + "cut.ogg";
    ASSERT_TRUE(
        testing_support::WriteOggVorbis(ogg, 44100, 1, testing_support::SineSamples(44100, 1, 44100, 220, 0.4f)));
    ASSERT_TRUE(testing_support::TruncateFile(ogg, 100));
    std::string wav = dir.Path() + "cut.wav";
    ASSERT_TRUE(testing_support::WriteWav(wav, 44100, 1, testing_support::ConstantSamples(100, 1, 0.1f)));
    // A WAV header takes at least 44 bytes, so 30 cut it before any sample data.
    ASSERT_TRUE(testing_support::TruncateFile(wav, 30));
    std::string fifo = dir.Path() + "pipe.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        { "missing", dir.Path() + "none.ogg" },
        { "random bytes", dir.Write("noise.ogg", testing_support::RandomBytes(4096, 7)) },
        { "truncated ogg", ogg },
        { "truncated wav", wav },
        { "directory", dir.Path() },
    };
    for (const auto& c : cases) {
        // Streamed and fully loaded files must both fail at Open, not later during playback.
        for (bool streaming : { false, true }) {
            std::string error;
            AudioStream* stream = AudioStream::Open(device, c.path, streaming, error);
            EXPECT_EQ(stream, nullptr) << c.name << " streaming " << streaming;
            EXPECT_FALSE(error.empty()) << c.name;
            // Reached only when a file opened against expectation; the reference is dropped so
            // that the remaining cases still run cleanly.
            if (stream)
                stream->Release();
        }
    }
}

TEST_F(AudioStreamTest, SampleRatesOutsideTheStatedRangeAreRefused)
{
    // The rows hold just paths, so the four generated files can be written after the table, as
    // long as that is before the loop that opens them. They sit on and right beside both limits,
    // 1000 and 384000.
    const struct {
        const char* name;
        std::string path;
        bool opens;
    } cases[] = {
        { "1 Hz file", testing_support::FixturePath("wav_lowrate_1.wav"), false },
        { "8 MHz file", testing_support::FixturePath("wav_rate_8000000.wav"), false },
        { "just below", dir.Path() + "999.wav", false },
        { "lowest", dir.Path() + "1000.wav", true },
        { "highest", dir.Path() + "384000.wav", true },
        { "just above", dir.Path() + "384001.wav", false },
    };
    for (int rate : { 999, 1000, 384000, 384001 })
        ASSERT_TRUE(testing_support::WriteWav(
            dir.Path() + std::to_string(rate) + ".wav", rate, 1, testing_support::ConstantSamples(2000, 1, 0.5f)));
    for (const auto& c : cases) {
        for (bool streaming : { false, true }) {
            std::string error;
            ph::Pointer<AudioStream> stream = ph::AdoptPointer(AudioStream::Open(device, c.path, streaming, error));
            EXPECT_EQ(static_cast<bool>(stream), c.opens) << c.name << " streaming " << streaming << ": " << error;
            if (!c.opens) {
                // The reason must name the sample rate, so a file refused for something else does
                // not pass.
                EXPECT_NE(error.find("sample rate"), std::string::npos) << c.name << ": " << error;
            }
        }
    }
}

// The mixer feeds the resampler only what it plays: whatever the source's
// rate, at most about half a second of output is converted ahead.
TEST_F(AudioStreamTest, MixingConvertsOnlyAboutWhatItPlays)
{
    for (int rate :
        { platform::AudioSource::minSampleRate, 8000, 22050, 96000, platform::AudioSource::maxSampleRate }) {
        for (bool streaming : { false, true }) {
            const std::string path = dir.Path() + "rate" + std::to_string(rate) + ".wav";
            ASSERT_TRUE(testing_support::WriteWav(path, rate, 2, testing_support::ConstantSamples(rate * 2, 2, 0.5f)));
            std::string error;
            std::unique_ptr<platform::AudioSource> source = platform::AudioSource::Open(path, streaming, error);
            ASSERT_TRUE(source) << error;
            // The channel is driven directly, without a device or a lock, because ConvertedAhead
            // is read from it after each mix. It takes ownership of the source, which is empty
            // from here on.
            platform::AudioChannel channel(std::move(source), 48000, 2);
            ASSERT_TRUE(channel.IsValid());
            channel.playing = true;
            std::vector<float> out(platform::AudioChannel::maxMixFrames * 2);
            // The file holds two seconds and does not repeat, so 47 * maxMixFrames must stay below
            // 96000 output frames or the signal would end inside the loop.
            for (int i = 0; i < 47; ++i) {
                // Cleared before each call, so the sample checked after the loop comes from the
                // last mix alone.
                std::fill(out.begin(), out.end(), 0.0f);
                channel.MixInto(out.data(), platform::AudioChannel::maxMixFrames);
                EXPECT_LE(channel.ConvertedAhead(), platform::AudioChannel::maxMixFrames + 48000 / 2)
                    << rate << " Hz, streaming " << streaming << ", mix " << i;
            }
            // What is played is still the whole signal at the right speed.
            EXPECT_NEAR(out.back(), 0.5f, 0.01f) << rate << " Hz";
            // The product needs 64 bits: at 384000 Hz it passes the 32-bit limit once maxMixFrames
            // exceeds 118. The division rounds down to whole source frames.
            EXPECT_EQ(channel.Position(), int64_t(47) * platform::AudioChannel::maxMixFrames * rate / 48000)
                << rate << " Hz";
        }
    }
}

TEST(AudioDeviceTest, OneDeviceSharedByItsHoldersAndReopenedAfterTheLast)
{
    testing_support::UseDummyAudioDriver();
    AudioDevice::HoldOutput(true);
    AudioDevice* first = AudioDevice::Open();
    ASSERT_NE(first, nullptr);
    AudioDevice* second = AudioDevice::Open();
    EXPECT_EQ(first, second);
    // Each Open adds a reference to the one shared device, so each needs its own Release.
    EXPECT_EQ(first->GetCount(), 2);
    second->Release();
    first->Release();

    ph::Pointer<AudioDevice> again = ph::AdoptPointer(AudioDevice::Open());
    ASSERT_TRUE(again);
    // A count of 1 shows that the new holder does not inherit references from before the last
    // Release.
    EXPECT_EQ(again->GetCount(), 1);
}

TEST(AudioDeviceTest, StreamKeepsTheDeviceOpenAfterItsOpenerLetsGo)
{
    testing_support::UseDummyAudioDriver();
    AudioDevice::HoldOutput(true);
    TempDir dir;
    std::string path = dir.Path() + "s.wav";
    ASSERT_TRUE(testing_support::WriteWav(path, 48000, 1, testing_support::ConstantSamples(100, 1, 0.5f)));
    AudioDevice* device = AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    std::string error;
    ph::Pointer<AudioStream> stream = ph::AdoptPointer(AudioStream::Open(device, path, false, error));
    ASSERT_TRUE(stream) << error;
    // Gives up the opener's reference; from here the stream's own keeps the device alive.
    device->Release();
    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
    // Dropping the stream while it plays also lets go of the last reference to the device, so both
    // are torn down here.
    stream = nullptr;
}

TEST(AudioDeviceTest, NoDriverMeansNoDevice)
{
    // The environment belongs to the whole process, so the dummy driver is put back below for the
    // tests that follow.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(AudioDevice::Open(), nullptr);
    testing_support::UseDummyAudioDriver();
}

TEST(AudioDeviceTest, LiveOutputRunsTheMixerOnSdlsThread)
{
    testing_support::UseDummyAudioDriver();
    // Must come before Open; the earlier tests leave the output held.
    AudioDevice::HoldOutput(false);
    TempDir dir;
    std::string path = dir.Path() + "loop.wav";
    ASSERT_TRUE(testing_support::WriteWav(path, 48000, 1, testing_support::ConstantSamples(480, 1, 0.5f)));
    ph::Pointer<AudioDevice> device = ph::AdoptPointer(AudioDevice::Open());
    ASSERT_TRUE(device);
    std::string error;
    ph::Pointer<AudioStream> stream = ph::AdoptPointer(AudioStream::Open(device, path, false, error));
    ASSERT_TRUE(stream) << error;
    stream->SetRepeat(true);
    stream->Play();
    // Control calls race the callback only through the device lock.
    for (int i = 0; i < 2000; ++i) {
        // The remainder keeps the position inside the 480 frame file while the callback loops over
        // it.
        stream->SetPosition(i % 480);
        stream->SetVolume((i % 10) / 10.0f);
        (void)stream->GetPosition();
    }
    EXPECT_TRUE(stream->IsPlaying());
}

} // namespace
