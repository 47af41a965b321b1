/*
 * Drives the audio script API with Lua chunks and checks the result twice: through script
 * expressions and directly on the AudioManager singleton. SetUp starts the manager on the dummy
 * driver, opens the script state, registers the audio modules and publishes file paths as Lua
 * globals. Run executes a chunk, while Bool and Number bring one value back through the global
 * __result. The manager and its volumes are shared by the tests, so TearDown lets the elements go,
 * removes the tracks, shuts the manager down and puts the volumes back to 1.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "framework/audio/AudioManager.h"
#include "framework/script/ScriptVM.h"
#include "platform/audio/AudioDevice.h"
#include "support/AudioFixtures.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace {

using wf::AudioManager;

class AudioScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::UseDummyAudioDriver();
        platform::AudioDevice::HoldOutput(true);
        manager = AudioManager::GetInstance();
        ASSERT_TRUE(manager->Init());
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "AudioManager", "SoundElement", "VoiceElement" });
        click = dir.Path() + "click.wav";
        ASSERT_TRUE(testing_support::WriteWav(click, 48000, 1, testing_support::ConstantSamples(4800, 1, 0.5f)));
        // The fixture writes click.wav but not missing.wav, so missingFile gives the tests a path
        // whose load has to fail.
        Run("clickFile = '" + click + "'\nmissingFile = '" + dir.Path() + "missing.wav'");
        // Elements the tests make are let go at the end: CreateSound's have one
        // reference nobody owns, constructed ones keep theirs until a pool takes it.
        Run("made, owned = {}, {}\n"
            "function keep(o) made[#made + 1] = o return o end\n"
            "function own(o) owned[#owned + 1] = o return o end");
    }

    void TearDown() override
    {
        // Constructed elements go to the fixture's pool, which is still open here; the others are
        // released at once. Clearing both tables then lets the collection below reclaim the Lua
        // values.
        Run("for _, o in ipairs(owned) do o:Autorelease() end\n"
            "for _, o in ipairs(made) do o:Release() end\n"
            "made, owned = nil, nil");
        wf::ScriptVM::GetInstance().CollectGarbage();
        manager->RemoveAll();
        manager->Shutdown();
        // The volumes belong to the singleton and would carry over: the clamping test, for one,
        // ends with sound at 0.25 and voice at 0.5.
        manager->SetSoundVolume(1);
        manager->SetMusicVolume(1);
        manager->SetVoiceVolume(1);
    }

    // The assertion leaves only this function, so a test goes on after a failed chunk; the
    // streamed code shows which one it was.
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }

    bool Bool(const std::string& expression)
    {
        // The parentheses cut a call's results to exactly one value, and the global carries it
        // over to the C API.
        Run("__result = (" + expression + ")");
        lua_getglobal(L, "__result");
        // Checked strictly, since lua_toboolean alone would turn nil into false and a number into
        // true.
        EXPECT_TRUE(lua_isboolean(L, -1)) << expression;
        bool value = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return value;
    }

    double Number(const std::string& expression)
    {
        Run("__result = (" + expression + ")");
        lua_getglobal(L, "__result");
        // lua_isnumber also accepts a string that converts to a number, so this does not prove the
        // Lua type.
        EXPECT_TRUE(lua_isnumber(L, -1)) << expression;
        double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Declared first and so destroyed last, after TearDown: elements autoreleased there are let go
    // only once the manager has been shut down.
    ph::AutoreleasePool pool;
    testing_support::TempDir dir;
    AudioManager* manager = nullptr;
    lua_State* L = nullptr;
    std::string click;
};

TEST_F(AudioScriptTest, LoadedSoundPlaysThroughItsElementAndUnknownNamesAreIgnored)
{
    EXPECT_TRUE(Bool("LoadSound('click', clickFile)"));
    EXPECT_FALSE(Bool("LoadSound('bad', missingFile)"));
    Run("s = keep(CreateSound('click'))\ns:Play(false)");
    EXPECT_TRUE(Bool("s:IsPlaying()"));
    EXPECT_TRUE(manager->GetSound("click")->IsPlaying());
    EXPECT_FALSE(manager->GetSound("click")->GetRepeat());
    Run("s:StopSound()");
    EXPECT_FALSE(manager->GetSound("click")->IsPlaying());

    // Nothing was loaded under this name. Run fails on a Lua error, so each call must pass
    // quietly, and the volume must still read 0 after 0.5 and 0.7 were set.
    Run("n = keep(CreateSound('never'))\nn:Play(true)\nn:SetVolume(0.5)\nn:StopSound()\nn.volume = 0.7");
    EXPECT_FALSE(Bool("n:IsPlaying()"));
    EXPECT_EQ(Number("n:GetVolume()"), 0.0);
    EXPECT_EQ(Number("n.volume"), 0.0);
    EXPECT_EQ(Number("own(SoundElement('')):GetVolume()"), 0.0);

    // The element is an Object to scripts.
    Run("s:SetName('ui click')");
    EXPECT_TRUE(Bool("s:GetName() == 'ui click'"));
}

TEST_F(AudioScriptTest, ElementsOfOneNameShareTheTrack)
{
    ASSERT_TRUE(Bool("LoadSound('click', clickFile)"));
    Run("a = keep(CreateSound('click'))\nb = own(SoundElement('click'))\na:SetVolume(0.3)");
    // The script number is a double, so it is narrowed before being compared with the float 0.3.
    EXPECT_FLOAT_EQ(static_cast<float>(Number("b:GetVolume()")), 0.3f);
    Run("b.volume = 2");
    EXPECT_EQ(Number("a.volume"), 1.0);
    // Making another element for the name puts the shared volume back to full: a was set to 0.3
    // and reads 1 once c exists.
    Run("a:SetVolume(0.3)\nc = keep(CreateSound('click'))");
    EXPECT_EQ(Number("a:GetVolume()"), 1.0);
}

TEST_F(AudioScriptTest, DestroyingAnElementStopsTheSharedTrack)
{
    ASSERT_TRUE(Bool("LoadSound('click', clickFile)"));
    // temporary stays out of the owned list because the test autoreleases it itself; TearDown must
    // not do so again.
    Run("temporary = SoundElement('click')\nkept = keep(CreateSound('click'))\nkept:Play(true)");
    ASSERT_TRUE(manager->GetSound("click")->IsPlaying());
    {
        // A constructed object keeps its creation reference until a pool takes it.
        ph::AutoreleasePool phase;
        Run("temporary:Autorelease()\ntemporary = nil");
        wf::ScriptVM::GetInstance().CollectGarbage();
        // The collection took the Lua value, but the open pool still holds the creation reference,
        // so the element lives and the track plays on.
        EXPECT_TRUE(manager->GetSound("click")->IsPlaying());
    }
    // Closing the pool destroyed temporary, which stops the track even though kept started it.
    EXPECT_FALSE(manager->GetSound("click")->IsPlaying());
    EXPECT_FALSE(Bool("kept:IsPlaying()"));
}

TEST_F(AudioScriptTest, VolumePropertiesAndGlobalsClamp)
{
    // Values are written on one side and read on the other, property against global function, so
    // both must reach the same clamped number: 2 becomes 1 and -1 becomes 0.
    Run("m = GetAudioManager()\nm.musicVolume = 2");
    EXPECT_EQ(Number("GetMusicVolume()"), 1.0);
    EXPECT_EQ(manager->GetMusicVolume(), 1.0f);
    Run("m.soundVolume = -1");
    EXPECT_EQ(Number("GetSoundVolume()"), 0.0);
    Run("SetVoiceVolume(0.5)");
    EXPECT_EQ(Number("m.voiceVolume"), 0.5);
    Run("SetSoundVolume(0.25)\nSetMusicVolume(3)");
    EXPECT_EQ(Number("m.soundVolume"), 0.25);
    EXPECT_EQ(Number("m.musicVolume"), 1.0);
}

TEST_F(AudioScriptTest, ManagerMethodsAndTheGlobalPlaySoundActOnTheOneManager)
{
    EXPECT_TRUE(Bool("GetAudioManager():addSound('click', clickFile)"));
    EXPECT_FALSE(Bool("GetAudioManager():addSound('bad', missingFile)"));
    EXPECT_TRUE(Bool("GetAudioManager():addMusic('theme', clickFile)"));
    EXPECT_TRUE(Bool("GetAudioManager():addVoice('line', clickFile)"));
    // Music repeats as soon as it is added, before anything has played it.
    EXPECT_TRUE(manager->GetMusic("theme")->GetRepeat());

    Run("PlaySound(GetAudioManager(), 'click', true)");
    EXPECT_TRUE(manager->GetSound("click")->IsPlaying());
    EXPECT_TRUE(manager->GetSound("click")->GetRepeat());
    // The track still has repeat on from the call above, so playing with false must clear it.
    Run("GetAudioManager():stopSound('click')\nGetAudioManager():playSound('click', false)");
    EXPECT_FALSE(manager->GetSound("click")->GetRepeat());
    Run("GetAudioManager():StopSound('click')");
    EXPECT_FALSE(manager->GetSound("click")->IsPlaying());

    Run("m = GetAudioManager()\nm:PlayMusic('theme', false)");
    EXPECT_TRUE(Bool("m:IsMusicPlaying('theme')"));
    Run("m:pauseMusic('theme')");
    EXPECT_FALSE(Bool("m:isMusicPlaying('theme')"));
    Run("m:resumeMusic('theme')");
    EXPECT_TRUE(Bool("m:IsMusicPlaying('theme')"));
    Run("m:stopMusic('theme', false)");
    EXPECT_FALSE(Bool("m:IsMusicPlaying('theme')"));
    // Asking for an unknown name must leave the current music alone: it is still the stopped
    // theme.
    Run("m:playMusic('theme', false)\nm:StopMusic('theme', false)\nm:PlayMusic('nothing', true)");
    EXPECT_FALSE(Bool("m:IsMusicPlaying('nothing')"));
    EXPECT_EQ(manager->GetCurrentMusic(), manager->GetMusic("theme"));
}

TEST_F(AudioScriptTest, VoiceElementsLookInTheVoices)
{
    EXPECT_TRUE(Bool("LoadVoice('line', clickFile)"));
    EXPECT_TRUE(Bool("LoadMusic('theme', clickFile)"));
    // The name exists only among the voices, so the sound element made for it finds no track and
    // reads volume 0, while v and v2 share one.
    Run("v = keep(CreateVoice('line'))\nwrong = keep(CreateSound('line'))\nv2 = "
        "own(VoiceElement('line'))\nv:Play(false)");
    EXPECT_TRUE(Bool("v2:IsPlaying()"));
    EXPECT_TRUE(manager->GetVoice("line")->IsPlaying());
    EXPECT_EQ(Number("wrong:GetVolume()"), 0.0);
    Run("v2:SetVolume(0.5)");
    EXPECT_EQ(Number("v.volume"), 0.5);
    Run("v:StopSound()");
    EXPECT_FALSE(Bool("v2:IsPlaying()"));
}

} // namespace
