/*
 * Checks the core's table of settings, which are read and written by id as flags, callbacks,
 * handles, numbers and texts, along with the lifetime of the shared instance, the error log, the
 * power status and the sound calls. Fixture tests set a value through the public call and read it
 * back, looking at the core's fields where the getter hides what was stored. Some rules depend on
 * a graphics device, which the tests fake with a made-up pointer. That pointer has to be removed
 * before the core is released.
 */
#include <gtest/gtest.h>

#include <string>

#include "enginecore/ZEK_Impl.h"
#include "support/TempDir.h"

namespace {

// Serves as an address to store and compare; the tests never need it to be called.
bool Callback()
{
    return true;
}

class StateTable : public ::testing::Test {
protected:
    void SetUp() override { core = ZEK_Impl::AcquireInstance(); }
    void TearDown() override { core->System_Release(); }

    // Pretends a device exists; only rules that touch no device run with it.
    void FakeDevice() { core->device = reinterpret_cast<ZEK_GfxDevice*>(0x10); }
    // Must run before anything that could call into the device, such as the release in TearDown,
    // because the fake pointer leads to no object.
    void DropDevice() { core->device = nullptr; }

    ZEK_Impl* core = nullptr;
};

} // namespace

TEST(Lifetime, LastReleaseDestroysAndTheNextAcquireStartsFresh)
{
    ZEK_Impl* first = ZEK_Impl::AcquireInstance();
    ZEK_Impl* second = ZEK_Impl::AcquireInstance();
    EXPECT_EQ(first, second);
    // The exact count relies on earlier tests having released each instance they acquired.
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 2);
    first->System_SetText(Text_Title, "Changed");
    first->System_SetNumber(Number_ScreenWidth, 1024);
    first->Res_FullPath("x");
    first->System_Release();
    // The first release only lowers the count from 2 to 1, so the instance and its settings stay.
    EXPECT_EQ(ZEK_Impl::Instance(), first);
    EXPECT_STREQ(ZEK_Impl::Instance()->System_GetText(Text_Title), "Changed");
    second->System_Release();
    EXPECT_EQ(ZEK_Impl::Instance(), nullptr);
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 0);

    // The old instance is gone, so the changed title and width must be back at their defaults.
    ZEK_Impl* fresh = ZEK_Impl::AcquireInstance();
    EXPECT_STREQ(fresh->System_GetText(Text_Title), "ZEK");
    EXPECT_EQ(fresh->System_GetNumber(Number_ScreenWidth), 800);
    fresh->System_Release();
}

TEST_F(StateTable, FlagsDefaultsAndReads)
{
    struct Case {
        uint32_t id;
        bool defaultValue;
        // What a read gives after setting the opposite of the default.
        bool afterFlip;
    };
    const Case cases[] = {
        { Flag_Windowed, false, true },
        { Flag_DepthBuffer, false, true },
        { Flag_TextureFilter, true, false },
        { Flag_Sound, true, false },
        { Flag_RunUnfocused, false, true },
        { Flag_HideCursor, true, false },
        { Flag_Reserved7, false, false },
        { Flag_ClampTextures, false, true },
        { Flag_AdaptiveDelay, false, false },
        { 999, false, false },
    };
    // Reserved7, AdaptiveDelay and the unknown id 999 still read false after being set to true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(core->System_GetFlag(c.id), c.defaultValue);
        core->System_SetFlag(c.id, !c.defaultValue);
        EXPECT_EQ(core->System_GetFlag(c.id), c.afterFlip);
    }
    // The loop above set this flag to true. The value was stored even though its getter keeps
    // answering false.
    EXPECT_TRUE(core->adaptiveDelay);
}

TEST_F(StateTable, CallbacksSomeWriteOnly)
{
    struct Case {
        uint32_t id;
        bool readable;
    };
    const Case cases[] = {
        { Callback_Frame, true },
        { Callback_Render, true },
        { Callback_FocusLost, true },
        { Callback_FocusGained, true },
        { Callback_DeviceRestored, false },
        { Callback_Exit, true },
        { Callback_AfterToggle, false },
        { Callback_BeforeToggle, false },
        { 999, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(core->System_GetCallback(c.id), nullptr);
        core->System_SetCallback(c.id, &Callback);
        // Write-only callbacks and unknown ids read as null even after a set.
        EXPECT_EQ(core->System_GetCallback(c.id), c.readable ? &Callback : nullptr);
    }
    // The getter hides these three, so only the fields can show that they were stored.
    EXPECT_EQ(core->deviceRestoredCallback, &Callback);
    EXPECT_EQ(core->afterToggleCallback, &Callback);
    EXPECT_EQ(core->beforeToggleCallback, &Callback);
}

TEST_F(StateTable, HandlesParentOnlyBeforeTheWindow)
{
    // A made-up address that is only stored and compared, never followed.
    platform::Window* parent = reinterpret_cast<platform::Window*>(0x20);
    EXPECT_EQ(core->System_GetHandle(Handle_Window), nullptr);
    EXPECT_EQ(core->System_GetHandle(Handle_Parent), nullptr);
    // The window handle can't be set from outside, so this call must change nothing.
    core->System_SetHandle(Handle_Window, parent);
    EXPECT_EQ(core->System_GetHandle(Handle_Window), nullptr);
    core->System_SetHandle(Handle_Parent, parent);
    EXPECT_EQ(core->System_GetHandle(Handle_Parent), parent);
    EXPECT_EQ(core->System_GetHandle(999), nullptr);
}

TEST_F(StateTable, NumbersDefaultsAndDeviceRules)
{
    struct Case {
        uint32_t id;
        int32_t defaultValue;
        int32_t set;
        // Read after setting with a device.
        bool fixedByDevice;
    };
    const Case cases[] = {
        { Number_ScreenWidth, 800, 1024, true },
        { Number_ScreenHeight, 600, 768, true },
        { Number_ColorDepth, 32, 16, true },
        { Number_SampleRate, 44100, 22050, false },
        { Number_EffectVolume, 100, 50, false },
        { Number_MusicVolume, 100, 40, false },
        { Number_StreamVolume, 100, 30, false },
        { Number_FrameLimit, 0, 60, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(core->System_GetNumber(c.id), c.defaultValue);
        core->System_SetNumber(c.id, c.set);
        EXPECT_EQ(core->System_GetNumber(c.id), c.set);
        FakeDevice();
        core->System_SetNumber(c.id, c.set + 1);
        EXPECT_EQ(core->System_GetNumber(c.id), c.fixedByDevice ? c.set : c.set + 1);
        // Without this the next case's first set would already run with a device, and a fixed
        // number would refuse it.
        DropDevice();
    }
    // This value comes from polling the platform. It is -2 before the first poll, and setting it
    // has no effect.
    EXPECT_EQ(core->System_GetNumber(Number_PowerStatus), -2);
    core->System_SetNumber(Number_PowerStatus, 50);
    EXPECT_EQ(core->System_GetNumber(Number_PowerStatus), -2);
    EXPECT_EQ(core->System_GetNumber(999), 0);
}

TEST_F(StateTable, FrameLimitGivesTheFixedDelay)
{
    struct Case {
        int32_t limit;
        uint32_t delay;
    };
    // The delay is 1000 / limit in whole milliseconds, so 60 gives 16 and 50 gives 20. Zero and
    // negative limits give no delay, which also avoids dividing by zero.
    for (const Case& c :
        { Case { 60, 16 }, Case { 50, 20 }, Case { 1, 1000 }, Case { 0, 0 }, Case { -5, 0 }, Case { -1, 0 } }) {
        SCOPED_TRACE(c.limit);
        core->System_SetNumber(Number_FrameLimit, c.limit);
        EXPECT_EQ(core->fixedDelay, c.delay);
    }
}

TEST_F(StateTable, WindowedWithADeviceNeedsBothFormats)
{
    FakeDevice();
    core->System_SetFlag(Flag_Windowed, true);
    // This test sets up no display formats, so with a device present the switch is refused and the
    // flag keeps its old value.
    EXPECT_FALSE(core->System_GetFlag(Flag_Windowed));
    DropDevice();
    // Without a device there is nothing to switch, so the flag is simply stored.
    core->System_SetFlag(Flag_Windowed, true);
    EXPECT_TRUE(core->System_GetFlag(Flag_Windowed));
    // Inside a scene nothing switches.
    GfxVertex vertex;
    // A non-null vertex array is how the core knows that a scene is open.
    core->vertexArray = &vertex;
    core->System_SetFlag(Flag_Windowed, false);
    EXPECT_TRUE(core->System_GetFlag(Flag_Windowed));
    // The pointer refers to a local variable, so it must be cleared before the test ends and the
    // core is released.
    core->vertexArray = nullptr;
}

TEST_F(StateTable, Texts)
{
    testing_support::TempDir dir;
    EXPECT_EQ(core->System_GetText(Text_Icon), nullptr);
    EXPECT_STREQ(core->System_GetText(Text_Title), "ZEK");
    EXPECT_EQ(core->System_GetText(Text_IniFile), nullptr);
    EXPECT_EQ(core->System_GetText(Text_LogFile), nullptr);
    ASSERT_NE(core->System_GetText(Text_AppPath), nullptr);
    // File names are appended directly to this path, so it has to end in a slash.
    EXPECT_EQ(std::string(core->System_GetText(Text_AppPath)).back(), '/');
    EXPECT_EQ(core->System_GetText(999), nullptr);

    // The check below compares addresses, not characters: the core keeps the icon pointer itself.
    // The text must therefore outlive its use, hence static.
    static const char icon[] = "100";
    core->System_SetText(Text_Icon, icon);
    EXPECT_EQ(core->System_GetText(Text_Icon), icon);

    core->System_SetText(Text_Title, std::string(300, 't').c_str());
    // The title is copied and cut to 255 characters.
    EXPECT_EQ(std::string(core->System_GetText(Text_Title)), std::string(255, 't'));

    core->System_SetText(Text_AppPath, dir.Path().c_str());
    EXPECT_EQ(std::string(core->System_GetText(Text_AppPath)), dir.Path());
    // Null leaves the application path as it was, while for the ini file below it clears the
    // setting.
    core->System_SetText(Text_AppPath, nullptr);
    EXPECT_EQ(std::string(core->System_GetText(Text_AppPath)), dir.Path());

    core->System_SetText(Text_IniFile, "app.ini");
    // The ini name reads back as a full path built from the application path, so that path is set
    // first.
    EXPECT_EQ(std::string(core->System_GetText(Text_IniFile)), dir.Path() + "app.ini");
    core->System_SetText(Text_IniFile, nullptr);
    EXPECT_EQ(core->System_GetText(Text_IniFile), nullptr);

    // A log that can't be created leaves the setting empty instead of keeping an unusable path.
    core->System_SetText(Text_LogFile, "no/such/folder/core.log");
    EXPECT_EQ(core->System_GetText(Text_LogFile), nullptr);
    core->System_SetText(Text_LogFile, "core.log");
    EXPECT_EQ(std::string(core->System_GetText(Text_LogFile)), dir.Path() + "core.log");
}

TEST_F(StateTable, ErrorsGoToTheCoreLogAsText)
{
    testing_support::TempDir dir;
    core->System_SetText(Text_AppPath, dir.Path().c_str());
    core->System_SetText(Text_LogFile, "core.log");
    // Error text must reach the log as plain data. Used as a format string, its % sequences would
    // read arguments that were never passed.
    core->SetError("100%s%n%d");
    EXPECT_STREQ(core->System_LastError(), "100%s%n%d");
    core->System_WriteLog("value %d", 7);
    // Each entry ends in a newline, and only System_WriteLog expands its format, giving "value 7".
    EXPECT_EQ(testing_support::TempDir::Read(dir.Path() + "core.log"), "100%s%n%d\nvalue 7\n");
    core->SetError(std::string(300, 'e').c_str());
    EXPECT_EQ(std::string(core->System_LastError()), std::string(255, 'e'));
}

TEST_F(StateTable, PowerStatusFromThePlatformQuery)
{
    struct Case {
        bool ok;
        int32_t acLine, batteryFlag, percent;
        int32_t expected;
    };
    // Static so that the lambda below can read it without a capture, which lets it be stored as a
    // plain function pointer.
    static Case current;
    auto query = [](int32_t* ac, int32_t* flag, int32_t* percent) {
        *ac = current.acLine;
        *flag = current.batteryFlag;
        *percent = current.percent;
        return current.ok;
    };
    core->powerStatusFunction = query;
    // Running on the AC line gives -1. A battery flag of 128 or a failed query gives -2, and
    // otherwise the result is the percentage, here 42.
    for (const Case& c : { Case { true, 1, 0, 80, -1 }, Case { true, 0, 128, 80, -2 }, Case { true, 0, 0, 42, 42 },
             Case { false, 0, 0, 42, -2 } }) {
        current = c;
        core->PollPowerStatus();
        EXPECT_EQ(core->System_GetNumber(Number_PowerStatus), c.expected);
    }
    // With no query function the status must be -2, and the poll must not call through the null
    // pointer.
    core->powerStatusFunction = nullptr;
    core->PollPowerStatus();
    EXPECT_EQ(core->System_GetNumber(Number_PowerStatus), -2);
}

TEST_F(StateTable, SoundChannelHasNoLibrary)
{
    // Sound is on by default, so starting it fails and records an error. With the flag off there
    // is nothing to start, and that counts as success.
    EXPECT_FALSE(core->StartSound());
    EXPECT_STREQ(core->System_LastError(), "Can't load BASS.DLL");
    core->System_SetFlag(Flag_Sound, false);
    EXPECT_TRUE(core->StartSound());

    // Without a library, sound calls answer with fixed failure values: 0 for handles and channels,
    // -1 for volumes, lengths and positions, false for yes-or-no questions.
    EXPECT_EQ(core->Sfx_Load("a.wav"), 0u);
    EXPECT_EQ(core->Sfx_Play(1), 0u);
    EXPECT_EQ(core->Sfx_PlayEx(1, 50, 0, 1.0f, true), 0u);
    EXPECT_EQ(core->Mod_Load("a.mod"), 0u);
    EXPECT_EQ(core->Mod_Play(1, true), 0u);
    EXPECT_EQ(core->Mod_GetAmplify(1), -1);
    EXPECT_EQ(core->Mod_GetOrders(1), -1);
    int32_t order = 5, row = 6;
    EXPECT_FALSE(core->Mod_GetPosition(1, &order, &row));
    // A failed position query must leave the caller's variable unchanged.
    EXPECT_EQ(order, 5);
    EXPECT_EQ(core->Mod_GetInstrumentVolume(1, 0), -1);
    EXPECT_EQ(core->Mod_GetChannelVolume(1, 0), -1);
    EXPECT_EQ(core->Strm_Load("a.ogg"), 0u);
    EXPECT_EQ(core->Strm_Play(1, false), 0u);
    EXPECT_FALSE(core->Chan_IsPlaying(1));
    EXPECT_FLOAT_EQ(core->Chan_Length(1), -1.0f);
    EXPECT_FLOAT_EQ(core->Chan_Position(1), -1.0f);
    EXPECT_FALSE(core->Chan_IsSliding(1));
}
