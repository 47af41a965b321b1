/*
 * Tests wf::AudioManager and its tracks by pulling frames out of the audio device by hand and
 * comparing levels and positions with exact values. Constant-level WAV files make the heard sample
 * equal to the gain times a known number. Two clocks are involved: mixing frames moves track
 * positions, while Update moves fades and passes on category volumes. The manager lives for the
 * whole process, so SetUp and TearDown reset what one test could leave for the next. The test
 * without a device therefore runs in its own process.
 */
#include "framework/audio/AudioManager.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "platform/audio/AudioDevice.h"
#include "support/AudioFixtures.h"
#include "support/ChildProcess.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using testing_support::TempDir;
using wf::AudioManager;
using wf::AudioTrack;

// The expected positions follow from this rate: 4800 mixed frames are 0.1 seconds and 2400 are
// 0.05.
const int rate = 48000;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::UseDummyAudioDriver();
        // The exact positions checked below hold only if nothing but the tests' own Mix calls
        // takes frames from the device.
        platform::AudioDevice::HoldOutput(true);
        // Files are named by full paths: no data root an application left.
        ph::FileSystem::Instance()->base.clear();
        manager = AudioManager::GetInstance();
        // The manager lives for the process: earlier tests leave volumes and
        // a current music, which keeps its device and would be heard.
        manager->SetSoundVolume(1);
        manager->SetMusicVolume(1);
        manager->SetVoiceVolume(1);
        if (wf::AudioTrack* music = manager->GetCurrentMusic()) {
            // With fading on, Stop would only begin a fade that needs later updates to finish.
            // Turning it off first silences the track at once.
            music->SetFade(false);
            music->Stop();
        }
        ASSERT_TRUE(manager->Init());
        // The manager's tracks are heard through this pointer, so Open must give the same device
        // that Init opened.
        device = ph::AdoptPointer(platform::AudioDevice::Open());
        // A different rate or channel count would make the frame arithmetic and the two-sample
        // frames wrong, so the test ends here.
        ASSERT_EQ(device->GetSampleRate(), rate);
        ASSERT_EQ(device->GetChannels(), 2);
    }

    void TearDown() override
    {
        // Tracks are dropped before the shutdown. The volumes are put back because the manager
        // outlives the fixture.
        manager->RemoveAll();
        manager->Shutdown();
        manager->SetSoundVolume(1);
        manager->SetMusicVolume(1);
        manager->SetVoiceVolume(1);
        ph::FileSystem::Instance()->base.clear();
        ph::logVerbosity = 0;
    }

    // A stereo WAV of constant levels, one per channel.
    std::string Wav(const std::string& name, int frames, float left, float right)
    {
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            samples.push_back(left);
            samples.push_back(right);
        }
        // Writing an empty file first yields the full path, also for names with subfolders;
        // WriteWav then fills that file.
        std::string path = dir.Write(name, "");
        EXPECT_TRUE(testing_support::WriteWav(path, rate, 2, samples));
        return path;
    }

    void Mix(int frames)
    {
        // Two floats per frame, for left and right. The samples are thrown away, as the call
        // serves to move playing tracks forward.
        std::vector<float> out(static_cast<size_t>(frames * 2));
        device->Mix(out.data(), frames);
    }

    // The next output frame (left, right).
    std::pair<float, float> Level()
    {
        // Reading a level is not free of effects: it moves playing tracks on by one frame, 1/48000
        // of a second.
        float out[2];
        device->Mix(out, 1);
        return { out[0], out[1] };
    }

    TempDir dir;
    AudioManager* manager = nullptr;
    // Holds its own reference, which lasts until the fixture is destroyed, after the manager's
    // shutdown in TearDown.
    ph::Pointer<platform::AudioDevice> device;
};

// The track volume is limited to 0..1 before the multiplication: 1.5 with a category of 0.5 is
// heard as 1 * 0.5 = 0.5, where limiting only the product would give 0.75.
TEST_F(AudioManagerTest, VolumeIsTrackTimesCategory)
{
    const struct {
        const char* name;
        float track;
        float category;
        float heard;
    } cases[] = {
        { "both full", 1.0f, 1.0f, 1.0f },
        { "half of half", 0.5f, 0.5f, 0.25f },
        { "track only", 0.2f, 1.0f, 0.2f },
        { "category silent", 1.0f, 0.0f, 0.0f },
        { "track above one", 1.5f, 0.5f, 0.5f },
        { "track below zero", -1.0f, 1.0f, 0.0f },
    };
    // Samples at full level make the output equal to the combined volume.
    AudioTrack* track = manager->addSound("level", Wav("level.wav", rate * 2, 1.0f, 1.0f));
    ASSERT_NE(track, nullptr);
    for (const auto& c : cases) {
        manager->SetSoundVolume(c.category);
        track->SetVolume(c.track);
        manager->PlaySound("level", true);
        // The left sample is read before Update and the right one after it: the volume must be
        // right from the first frame and must not change with the update.
        EXPECT_FLOAT_EQ(Level().first, c.heard) << c.name;
        manager->Update(0.01f);
        EXPECT_FLOAT_EQ(Level().second, c.heard) << c.name;
    }
}

TEST_F(AudioManagerTest, CategorySettersClampAndReachPlayingTracksAtTheNextUpdate)
{
    const struct {
        float given;
        float stored;
    } cases[] = { { 1.5f, 1.0f }, { -0.2f, 0.0f }, { 0.3f, 0.3f } };
    for (const auto& c : cases) {
        manager->SetMusicVolume(c.given);
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), c.stored);
        manager->SetSoundVolume(c.given);
        EXPECT_FLOAT_EQ(manager->GetSoundVolume(), c.stored);
        manager->SetVoiceVolume(c.given);
        EXPECT_FLOAT_EQ(manager->GetVoiceVolume(), c.stored);
    }

    // The loop above left the voice volume at 0.3, which would scale the first level read below.
    manager->SetVoiceVolume(1.0f);
    AudioTrack* voice = manager->addVoice("line", Wav("line.wav", rate, 0.8f, 0.8f));
    ASSERT_NE(voice, nullptr);
    voice->Play();
    EXPECT_FLOAT_EQ(Level().first, 0.8f);
    manager->SetVoiceVolume(0.5f);
    // The setter alone does not touch a playing track. It stays at 0.8 until Update applies the
    // new category volume, giving 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Level().first, 0.8f);
    manager->Update(0.016f);
    EXPECT_FLOAT_EQ(Level().first, 0.4f);
}

TEST_F(AudioManagerTest, PlayMusicWithFadeCrossFadesOverOneSecond)
{
    // One file sounds only on the left and the other only on the right, so a single frame shows
    // both sides of the cross-fade separately.
    ASSERT_TRUE(manager->LoadMusic("a", Wav("a.wav", rate * 4, 0.5f, 0.0f)));
    ASSERT_TRUE(manager->LoadMusic("b", Wav("b.wav", rate * 4, 0.0f, 0.5f)));
    manager->PlayMusic("a", false);
    manager->Update(0.01f);
    // Moves "a" away from the start, so that its position of 0 after the fade proves a rewind.
    Mix(4800);
    EXPECT_FLOAT_EQ(Level().first, 0.5f);

    manager->PlayMusic("b", true);
    EXPECT_EQ(manager->GetCurrentMusic(), manager->GetMusic("b"));
    // Before any update the old music is still at full level and the new one silent, though it is
    // already the current music.
    std::pair<float, float> level = Level();
    EXPECT_FLOAT_EQ(level.first, 0.5f);
    EXPECT_FLOAT_EQ(level.second, 0.0f);
    // Eight steps of 0.125 make one second, and 0.125 is exact in binary, so no rounding builds
    // up. At step 4 both sides are at 0.25.
    for (int step = 1; step < 8; ++step) {
        manager->Update(0.125f);
        level = Level();
        EXPECT_FLOAT_EQ(level.first, 0.5f * (1.0f - 0.125f * step)) << "step " << step;
        EXPECT_FLOAT_EQ(level.second, 0.5f * 0.125f * step) << "step " << step;
        EXPECT_TRUE(manager->IsMusicPlaying("a"));
    }
    // The eighth step completes the second: the old track stops and rewinds, while the new one
    // plays on with repeat set.
    manager->Update(0.125f);
    level = Level();
    EXPECT_FLOAT_EQ(level.first, 0.0f);
    EXPECT_FLOAT_EQ(level.second, 0.5f);
    EXPECT_FALSE(manager->IsMusicPlaying("a"));
    EXPECT_FLOAT_EQ(manager->GetMusic("a")->GetPosition(), 0.0f);
    EXPECT_TRUE(manager->IsMusicPlaying("b"));
    EXPECT_TRUE(manager->GetMusic("b")->GetRepeat());
}

TEST_F(AudioManagerTest, PlayMusicWithoutFadeSwitchesAndRestartsTheCurrentOne)
{
    ASSERT_TRUE(manager->LoadMusic("a", Wav("a.wav", rate * 4, 0.5f, 0.0f)));
    ASSERT_TRUE(manager->LoadMusic("b", Wav("b.wav", rate * 4, 0.0f, 0.5f)));
    AudioTrack* a = manager->GetMusic("a");
    manager->PlayMusic("a", false);
    Mix(4800);
    // Playing the music that is already current starts it again from 0 instead of being ignored.
    manager->PlayMusic("a", false);
    EXPECT_FLOAT_EQ(a->GetPosition(), 0.0f);
    EXPECT_TRUE(a->IsPlaying());

    // A paused current music is not playing: switching leaves its position.
    Mix(4800);
    manager->pauseMusic("a");
    // Switching rewinds only a current music that is playing. The paused "a" keeps its 0.1
    // seconds, so resuming it and mixing 4800 frames leads to 0.2.
    manager->PlayMusic("b", false);
    EXPECT_TRUE(manager->IsMusicPlaying("b"));
    EXPECT_FALSE(manager->IsMusicPlaying("a"));
    EXPECT_FLOAT_EQ(a->GetPosition(), 0.1f);
    manager->resumeMusic("a");
    Mix(4800);
    EXPECT_FLOAT_EQ(a->GetPosition(), 0.2f);

    manager->PlayMusic("unknown", false);
    // An unknown name leaves the current music alone. It is still "b", although "a" was resumed by
    // name in between.
    EXPECT_EQ(manager->GetCurrentMusic(), manager->GetMusic("b"));
    EXPECT_FALSE(manager->IsMusicPlaying("unknown"));
}

// Each case starts a fade, lets a quarter of it pass and then plays or stops without fading. The
// level must return to 0.5 or drop to 0 at once, and no remainder of the old fade may act on it
// during later updates.
TEST_F(AudioManagerTest, PlayOrStopWithoutFadeEndsAPendingFade)
{
    ASSERT_TRUE(manager->LoadMusic("a", Wav("a.wav", rate * 4, 0.5f, 0.0f)));
    ASSERT_TRUE(manager->LoadSound("s", Wav("s.wav", rate * 4, 0.5f, 0.0f)));
    AudioTrack* a = manager->GetMusic("a");
    AudioTrack* s = manager->GetSound("s");
    // Looping keeps the sound from ending by itself; music gets its repeat from the manager.
    s->SetRepeat(true);
    struct Case {
        const char* name;
        // The lambdas capture the test's locals by reference, which works because they run before
        // the test function returns.
        std::function<void()> run;
        AudioTrack* track;
        bool playing;
    };
    const Case cases[] = {
        { "music fading out, played",
            [&] {
                manager->StopMusic("a", true);
                manager->Update(0.25f);
                manager->PlayMusic("a", false);
            },
            a, true },
        { "music fading in, played",
            [&] {
                manager->PlayMusic("a", true);
                manager->Update(0.25f);
                manager->PlayMusic("a", false);
            },
            a, true },
        { "music fading out, stopped",
            [&] {
                manager->StopMusic("a", true);
                manager->Update(0.25f);
                manager->StopMusic("a", false);
            },
            a, false },
        { "music fading in, stopped, played",
            [&] {
                manager->PlayMusic("a", true);
                manager->Update(0.25f);
                manager->StopMusic("a", false);
                manager->PlayMusic("a", false);
            },
            a, true },
        { "sound fading out, played",
            [&] {
                // StopMusic takes the fade as an argument, but for sounds it is a flag on the
                // track that Stop and PlaySound follow. It has to be cleared before the last call,
                // or that call would fade as well.
                s->SetFade(true);
                s->Stop();
                manager->Update(0.25f);
                s->SetFade(false);
                manager->PlaySound("s", true);
            },
            s, true },
        { "sound fading in, played",
            [&] {
                s->SetFade(true);
                manager->PlaySound("s", true);
                manager->Update(0.25f);
                s->SetFade(false);
                manager->PlaySound("s", true);
            },
            s, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its track playing at full volume.
        c.track->SetFade(false);
        c.track->Stop();
        c.track->Play();
        manager->Update(0.01f);
        ASSERT_FLOAT_EQ(Level().first, 0.5f);

        c.run();
        EXPECT_EQ(c.track->IsPlaying(), c.playing);
        // Well past the second a fade would take: the level holds.
        for (int step = 0; step < 12; ++step) {
            manager->Update(0.125f);
            EXPECT_EQ(c.track->IsPlaying(), c.playing) << "step " << step;
            EXPECT_FLOAT_EQ(Level().first, c.playing ? 0.5f : 0.0f) << "step " << step;
        }
        if (!c.playing) {
            EXPECT_FLOAT_EQ(c.track->GetPosition(), 0.0f);
        }
        // Silences the track before the next case, whose starting level of 0.5 must come from its
        // own track alone.
        c.track->SetFade(false);
        c.track->Stop();
    }
}

TEST_F(AudioManagerTest, StopMusicWithFadeFadesOutOverOneSecondAndRewinds)
{
    ASSERT_TRUE(manager->LoadMusic("a", Wav("a.wav", rate * 4, 0.5f, 0.0f)));
    AudioTrack* a = manager->GetMusic("a");
    manager->PlayMusic("a", false);
    manager->Update(0.01f);
    Mix(4800);

    manager->StopMusic("a", true);
    // StopMusic passes its argument on to the track's fade flag, and the track keeps playing until
    // the fade is over. Step 2, for example, gives 0.5 * 0.75 = 0.375.
    EXPECT_TRUE(a->GetFade());
    EXPECT_EQ(manager->GetCurrentMusic(), a);
    for (int step = 1; step < 8; ++step) {
        manager->Update(0.125f);
        EXPECT_TRUE(a->IsPlaying()) << "step " << step;
        EXPECT_FLOAT_EQ(Level().first, 0.5f * (1.0f - 0.125f * step)) << "step " << step;
    }
    manager->Update(0.125f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->GetPosition(), 0.0f);
    EXPECT_FLOAT_EQ(Level().first, 0.0f);
    EXPECT_TRUE(a->GetRepeat());
    // Stopping does not clear the current music, nor the repeat setting.
    EXPECT_EQ(manager->GetCurrentMusic(), a);

    // Stopping a stopped track, or an unknown name, changes nothing.
    manager->StopMusic("a", true);
    manager->StopMusic("unknown", true);
    manager->Update(0.125f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(manager->GetCurrentMusic(), a);
}

TEST_F(AudioManagerTest, RemoveErasesOnlyItsOwnCollection)
{
    using Remove = void (AudioManager::*)(const ph::string&);
    using Get = AudioTrack* (AudioManager::*)(const ph::string&);
    // Each row pairs the remove and get functions of one collection with the getters of the other
    // two. The same name is used in all three, so an erase that reached too far would show.
    const struct {
        const char* name;
        Remove remove;
        Get removed;
        Get kept1;
        Get kept2;
    } cases[] = {
        { "sound", &AudioManager::RemoveSound, &AudioManager::GetSound, &AudioManager::GetMusic,
            &AudioManager::GetVoice },
        { "music", &AudioManager::RemoveMusic, &AudioManager::GetMusic, &AudioManager::GetSound,
            &AudioManager::GetVoice },
        { "voice", &AudioManager::RemoveVoice, &AudioManager::GetVoice, &AudioManager::GetSound,
            &AudioManager::GetMusic },
    };
    const std::string file = Wav("x.wav", rate * 2, 0.25f, 0.25f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(manager->addSound("x", file), nullptr);
        ASSERT_NE(manager->addMusic("x", file), nullptr);
        ASSERT_NE(manager->addVoice("x", file), nullptr);
        AudioTrack* gone = (manager->*c.removed)("x");
        gone->SetRepeat(true);
        gone->Play();
        EXPECT_FLOAT_EQ(Level().first, 0.25f);

        (manager->*c.remove)("unknown");
        // Removing an unknown name must leave the entry in place. After the real removal the
        // pointer in gone is no longer valid and is not used again.
        EXPECT_EQ((manager->*c.removed)("x"), gone);
        // The manager held the only reference: the track stops as it goes.
        (manager->*c.remove)("x");
        EXPECT_EQ((manager->*c.removed)("x"), nullptr);
        EXPECT_FLOAT_EQ(Level().first, 0.0f);
        EXPECT_NE((manager->*c.kept1)("x"), nullptr);
        EXPECT_NE((manager->*c.kept2)("x"), nullptr);
        // An update after the removal must get by without the erased track.
        manager->Update(0.1f);
        // Empties the other collections too, since adding "x" again would otherwise return the old
        // tracks.
        manager->RemoveAll();
    }

    // The current music outlives its entry and keeps playing.
    ASSERT_TRUE(manager->LoadMusic("theme", file));
    // The manager holds its current music separately from the named entries, so erasing the name
    // neither stops the track nor clears GetCurrentMusic.
    manager->PlayMusic("theme", false);
    manager->RemoveMusic("theme");
    EXPECT_EQ(manager->GetMusic("theme"), nullptr);
    ASSERT_NE(manager->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(manager->GetCurrentMusic()->IsPlaying());
    EXPECT_FLOAT_EQ(Level().first, 0.25f);
    manager->Update(0.1f);
    EXPECT_FLOAT_EQ(Level().first, 0.25f);
}

TEST_F(AudioManagerTest, StateTable)
{
    AudioTrack* track = manager->addSound("long", Wav("long.wav", rate * 2, 0.5f, 0.5f));
    ASSERT_NE(track, nullptr);

    // Pause keeps the position; Play continues there.
    track->Play();
    Mix(4800);
    track->Pause();
    // Frames mixed during the pause must not count: the position stays at 0.1, and 4800 more after
    // Play make 0.2.
    Mix(4800);
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.1f);
    track->Play();
    Mix(4800);
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.2f);

    // Stop rewinds.
    track->Stop();
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.0f);

    // Stop on a paused track does nothing: the paused position survives.
    track->Play();
    Mix(2400);
    track->Pause();
    // Had Stop rewound the paused track, the position here would be 0 and not 0.05, and the next
    // 2400 frames would end at 0.05 instead of 0.1.
    track->Stop();
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.05f);
    track->Play();
    Mix(2400);
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.1f);

    // Looping sound stopped by name: rewound, and plays again from the start.
    manager->PlaySound("long", true);
    manager->StopSound("long");
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FLOAT_EQ(track->GetPosition(), 0.0f);
    EXPECT_TRUE(track->GetRepeat());

    // A one-shot sound that ended plays again from the beginning.
    AudioTrack* shot = manager->addSound("shot", Wav("shot.wav", 480, 0.25f, 0.25f));
    ASSERT_NE(shot, nullptr);
    manager->PlaySound("shot", false);
    // The sound has 480 frames, so 1000 run past its end. It stops by itself and goes back to 0,
    // ready for the second PlaySound.
    Mix(1000);
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_FLOAT_EQ(shot->GetPosition(), 0.0f);
    manager->PlaySound("shot", false);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_FLOAT_EQ(Level().first, 0.25f);
}

TEST_F(AudioManagerTest, PauseAllAndResumeAllLeaveScriptPausedMusicPaused)
{
    ASSERT_TRUE(manager->LoadMusic("theme", Wav("theme.wav", rate * 2, 0.1f, 0.1f)));
    ASSERT_TRUE(manager->LoadMusic("quiet", Wav("quiet.wav", rate * 2, 0.1f, 0.1f)));
    ASSERT_TRUE(manager->LoadSound("rain", Wav("rain.wav", rate * 2, 0.1f, 0.1f)));
    AudioTrack* theme = manager->GetMusic("theme");
    AudioTrack* quiet = manager->GetMusic("quiet");
    AudioTrack* rain = manager->GetSound("rain");
    manager->PlayMusic("theme", false);
    manager->PlaySound("rain", true);
    // Played through the track and not through PlayMusic, which would make it the current music
    // and stop "theme".
    quiet->Play();
    Mix(4800);
    manager->pauseMusic("quiet");

    manager->PauseAll();
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_FALSE(rain->IsPlaying());
    // A tenth of a second passes in silence, and the positions show that paused tracks do not
    // move.
    Mix(4800);
    EXPECT_FLOAT_EQ(theme->GetPosition(), 0.1f);
    EXPECT_FLOAT_EQ(rain->GetPosition(), 0.1f);
    EXPECT_FLOAT_EQ(Level().first, 0.0f);

    // Only tracks that PauseAll itself paused are started again. "quiet" was paused by name before
    // that, so it stays at 0.1 while the others reach about 0.2.
    manager->ResumeAll();
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    Mix(4800);
    EXPECT_NEAR(theme->GetPosition(), 0.2f, 1e-4f);
    EXPECT_NEAR(rain->GetPosition(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(quiet->GetPosition(), 0.1f);
}

TEST_F(AudioManagerTest, SameNameTwiceGivesTheFirstTrack)
{
    std::string first = Wav("first.wav", 480, 0.5f, 0.5f);
    std::string second = Wav("second.wav", 480, 0.2f, 0.2f);
    AudioTrack* sound = manager->addSound("click", first);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(manager->addSound("click", second), sound);
    // The file does not even exist, yet the first track is returned: a known name is answered
    // without loading anything.
    EXPECT_EQ(manager->addSound("click", dir.Path() + "missing.wav"), sound);
    EXPECT_EQ(manager->GetSound("click"), sound);

    // The three collections are separate; music loops even when it was there already.
    AudioTrack* music = manager->addMusic("click", second);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music, sound);
    // Switched off by hand so that the next addMusic call can be seen to set it again on an
    // existing track.
    music->SetRepeat(false);
    EXPECT_EQ(manager->addMusic("click", first), music);
    EXPECT_TRUE(music->GetRepeat());
    EXPECT_EQ(manager->GetVoice("click"), nullptr);
}

TEST_F(AudioManagerTest, UnreadableFilesLogOneWarningNamingTheFile)
{
    std::string cut = dir.Path() + "cut.ogg";
    ASSERT_TRUE(
        testing_support::WriteOggVorbis(cut, 44100, 1, testing_support::SineSamples(44100, 1, 44100, 220, 0.4f)));
    ASSERT_TRUE(testing_support::TruncateFile(cut, 120));
    // A missing file, random bytes, an Ogg file cut to 120 bytes, and two WAV files with extreme
    // sample rates: different failures that must end in the same single warning.
    const std::string files[] = {
        dir.Path() + "missing.ogg",
        dir.Write("noise.wav", testing_support::RandomBytes(2048, 11)),
        cut,
        // Sample rates of 1 Hz and 8 MHz.
        testing_support::FixturePath("wav_lowrate_1.wav"),
        testing_support::FixturePath("wav_rate_8000000.wav"),
    };
    ph::logVerbosity = 4;
    testing_support::LogCapture log;
    for (const std::string& file : files) {
        // Kinds 0, 1 and 2 are sound, music and voice. The name "x" can be used throughout because
        // a failed load leaves no entry behind.
        for (int kind = 0; kind < 3; ++kind) {
            log.Clear();
            AudioTrack* track = kind == 0 ? manager->addSound("x", file)
                : kind == 1               ? manager->addMusic("x", file)
                                          : manager->addVoice("x", file);
            EXPECT_EQ(track, nullptr) << file << " kind " << kind;
            std::vector<std::string> lines;
            // The capture may also hold the line that opens the log, which is not part of the
            // count.
            for (const std::string& line : log.Lines())
                if (line != "INFO: [Log started]")
                    lines.push_back(line);
            ASSERT_EQ(lines.size(), 1u) << file << " kind " << kind;
            // A match at position 0 means that the line starts with the warning prefix.
            EXPECT_EQ(lines[0].rfind("WARN: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("audio file not loaded: " + file), std::string::npos) << lines[0];
        }
    }
    EXPECT_FALSE(manager->LoadSound("x", files[0]));
    EXPECT_EQ(manager->GetSound("x"), nullptr);
    EXPECT_EQ(manager->GetMusic("x"), nullptr);
}

TEST_F(AudioManagerTest, FilesAreFoundBelowTheDataRootWithWindowsNameRules)
{
    Wav("data/sound/ui/click.wav", 480, 0.5f, 0.5f);
    ph::FileSystem::Instance()->base = dir.Path();
    EXPECT_TRUE(manager->LoadSound("exact", "data/sound/ui/click.wav"));
    // Backslashes and different letter case must lead to the same file that was written with
    // slashes in lower case.
    EXPECT_TRUE(manager->LoadVoice("case", "Data\\Sound\\UI\\Click.WAV"));
    EXPECT_FALSE(manager->LoadSound("absent", "data/sound/ui/other.wav"));
}

TEST_F(AudioManagerTest, OggVorbisLoadsAsSoundAndStreamsAsMusic)
{
    std::string ogg = dir.Path() + "tune.ogg";
    ASSERT_TRUE(
        testing_support::WriteOggVorbis(ogg, 22050, 1, testing_support::SineSamples(22050, 1, 22050, 330, 0.4f)));
    ASSERT_TRUE(manager->LoadSound("tune", ogg));
    ASSERT_TRUE(manager->LoadMusic("tune", ogg));
    manager->PlayMusic("tune", false);
    // Positions are in seconds of the tune, whatever rate the file has: 24000 output frames are
    // 0.5 seconds although the file is at 22050 Hz.
    Mix(rate / 2);
    EXPECT_FLOAT_EQ(manager->GetMusic("tune")->GetPosition(), 0.5f);
    // Another second makes 1.5 in total. The tune is one second long, so it has looped once and
    // stands near 0.5 again.
    Mix(rate);
    EXPECT_TRUE(manager->IsMusicPlaying("tune"));
    EXPECT_NEAR(manager->GetMusic("tune")->GetPosition(), 0.5f, 0.01f);
}

TEST_F(AudioManagerTest, TracksHeldElsewhereKeepTheDeviceAfterShutdown)
{
    ASSERT_TRUE(manager->LoadMusic("theme", Wav("theme.wav", rate, 0.5f, 0.5f)));
    manager->PlayMusic("theme", false);
    manager->RemoveAll();
    manager->Shutdown();
    EXPECT_EQ(manager->GetMusic("theme"), nullptr);
    // The file is readable, so the null result comes from the manager being shut down.
    EXPECT_EQ(manager->addSound("late", Wav("late.wav", 10, 0.1f, 0.1f)), nullptr);

    // The current music lives on with its stream, and so does the device.
    AudioTrack* current = manager->GetCurrentMusic();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->IsPlaying());
    EXPECT_FLOAT_EQ(Level().first, 0.5f);
    // One reference is the fixture's own; at least one more must come from the track that is still
    // playing. The next SetUp stops such a leftover music.
    EXPECT_GE(device->GetCount(), 2);
}

// A plain TEST, because the fixture's SetUp would select the dummy driver and require Init to
// succeed.
TEST(AudioManagerNoDeviceTest, WithoutADeviceEverythingFailsSoftly)
{
    // An earlier test's current music keeps its device open for the process.
    if (!testing_support::IsFreshProcess()) {
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    // SDL reads its driver name from this variable, so it must be set before Init tries to open a
    // device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioManager* manager = AudioManager::GetInstance();
    EXPECT_FALSE(manager->Init());
    TempDir dir;
    std::string path = dir.Path() + "s.wav";
    // A valid file, so the failures below can only come from the missing device.
    ASSERT_TRUE(testing_support::WriteWav(path, rate, 1, testing_support::ConstantSamples(100, 1, 0.5f)));
    ph::logVerbosity = 4;
    testing_support::LogCapture log;
    EXPECT_EQ(manager->addSound("s", path), nullptr);
    EXPECT_EQ(manager->addMusic("m", path), nullptr);
    EXPECT_FALSE(manager->LoadVoice("v", path));
    // Without a device no warning about the file is logged, unlike a file that cannot be read.
    EXPECT_FALSE(log.Contains(path));
    // None of these names was registered, so the calls must pass over missing tracks and a null
    // current music.
    manager->PlaySound("s", true);
    manager->PlayMusic("m", true);
    manager->StopMusic("m", true);
    manager->pauseMusic("m");
    manager->resumeMusic("m");
    EXPECT_FALSE(manager->IsMusicPlaying("m"));
    EXPECT_EQ(manager->GetCurrentMusic(), nullptr);
    manager->PauseAll();
    manager->ResumeAll();
    manager->Update(0.1f);
    // There is no TearDown here, so the verbosity and the driver choice are put back by hand.
    ph::logVerbosity = 0;
    testing_support::UseDummyAudioDriver();
}

} // namespace
