/*
 * Plays tracks by name through the shared audio manager, on a dummy driver with the output held.
 * The fixture writes one short WAV file and registers it twice, as the sound "click" and the voice
 * "line", so the element type a test creates decides which registry is searched. The pause flag
 * belongs to an element while the playing state belongs to its track, and the tests follow both
 * through stopping, destruction and removal from the manager or a tree.
 */
#include "framework/audio/SoundElement.h"
#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VoiceElement.h"
#include "framework/tree/CompositeObject.h"
#include "platform/audio/AudioDevice.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using wf::AudioManager;
using wf::SoundElement;
using wf::VoiceElement;

class SoundElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::UseDummyAudioDriver();
        platform::AudioDevice::HoldOutput(true);
        // Files are named by full paths: no data root an application left.
        ph::FileSystem::Instance()->base.clear();
        manager = AudioManager::GetInstance();
        ASSERT_TRUE(manager->Init());
        std::string path = dir.Path() + "click.wav";
        // 4800 samples in one channel at 48000 Hz last 0.1 s.
        ASSERT_TRUE(testing_support::WriteWav(path, 48000, 1, testing_support::ConstantSamples(4800, 1, 0.5f)));
        ASSERT_TRUE(manager->LoadSound("click", path));
        ASSERT_TRUE(manager->LoadVoice("line", path));
    }

    void TearDown() override
    {
        // One test has already made both calls itself by this point, so they have to bear being
        // repeated.
        manager->RemoveAll();
        manager->Shutdown();
    }

    ph::AutoreleasePool pool;
    testing_support::TempDir dir;
    AudioManager* manager = nullptr;
};

TEST_F(SoundElementTest, ObjectStopAndGoPauseTheElementNotTheSound)
{
    ph::Pointer<SoundElement> sound = ph::AdoptPointer(new SoundElement("click"));
    sound->Play(true);
    sound->Stop();
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_TRUE(sound->IsPlaying());
    sound->Go();
    // Go has only lifted the pause; ending the playback takes StopSound.
    sound->StopSound();
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundElementTest, DestroyingOneElementStopsTheTrackAnotherStarted)
{
    ph::Pointer<VoiceElement> first = ph::AdoptPointer(new VoiceElement("line"));
    ph::Pointer<VoiceElement> second = ph::AdoptPointer(new VoiceElement("line"));
    EXPECT_EQ(first->GetTrack(), second->GetTrack());
    EXPECT_EQ(first->GetTrack(), manager->GetVoice("line"));
    second->Play(false);
    // Dropping the only reference destroys the first element, which stops the shared track
    // although the second element started it.
    first = nullptr;
    EXPECT_FALSE(second->IsPlaying());

    // Without a track nothing happens, and nothing breaks on destruction.
    ph::Pointer<SoundElement> none = ph::AdoptPointer(new SoundElement("line"));
    // "line" is registered as a voice only, so a SoundElement of that name has no track.
    none->Play(true);
    EXPECT_FALSE(none->IsPlaying());
    EXPECT_EQ(none->GetVolume(), 0.0f);
}

TEST_F(SoundElementTest, ElementOutlivesItsTrackLeavingTheManager)
{
    ph::Pointer<SoundElement> sound = ph::AdoptPointer(new SoundElement("click"));
    manager->RemoveAll();
    manager->Shutdown();
    EXPECT_EQ(manager->GetSound("click"), nullptr);
    // The manager no longer knows the track, so the element's own hold on it is what keeps it
    // playable.
    sound->Play(false);
    EXPECT_TRUE(sound->IsPlaying());
    sound->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.4f);
}

TEST_F(SoundElementTest, AnElementAddedToATreeAndRemovedStaysValid)
{
    SoundElement* sound = new SoundElement("click");
    ph::Pointer<wf::CompositeObject> parent = ph::AdoptPointer(new wf::CompositeObject());
    {
        // This inner pool drains at the end of the block, so releases deferred by the tree have
        // happened before the count is read.
        ph::AutoreleasePool phase;
        parent->Add(sound);
        parent->Update(0.1f);
        parent->Remove(sound);
    }
    EXPECT_EQ(sound->GetCount(), 1);
    sound->Play(false);
    EXPECT_TRUE(sound->IsPlaying());
    // This gives up the last reference; the manager still holds the track, which lets the next
    // line see that destruction stopped it.
    sound->Release();
    EXPECT_FALSE(manager->GetSound("click")->IsPlaying());
}

} // namespace
