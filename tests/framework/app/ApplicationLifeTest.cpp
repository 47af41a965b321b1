/*
 * Takes applications through start, mode changes and destruction, using files in a temporary
 * folder and, in many tests, a fake graphics device. A test typically writes cwd/app.ini, sets the
 * save folder and sizes, calls Initiate, and then reads the result from the application, the log
 * and the per-user app.ini. The graphics backend and the process launcher are process-wide, so
 * tests that replace them put null back, and do so after the application that used them has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "enginecore/CoreReference.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/ApplicationFixture.h"
#include "framework/app/Cursor.h"
#include "framework/app/StringTableRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/tree/Element.h"
#include "platform/desktop/IniFile.h"
#include "platform/desktop/RecordingProcessLauncher.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"
#include "render/Animation.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "support/AudioFixtures.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"

namespace {

using testing_support::TempDir;

class ApplicationLifeTest : public ApplicationEnvironment { };

TEST_F(ApplicationLifeTest, InitiateWritesTheLogInTheUserFolder)
{
    // Where the log goes is settled by the process's first line, and the
    // string tables of earlier tests keep the engine core: a fresh process.
    if (ph::IsLoggingSetUp() || ZEK_Impl::InstanceCount() != 0) {
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    ph::logVerbosity = 2;
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
    {
        // The scope ends the application before the log is read, because the exit line is written
        // during its destruction.
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(640, 480);
        ASSERT_TRUE(app.Initiate());
        EXPECT_EQ(app.GetSaveFolder(), UserFolder());
        EXPECT_FALSE(app.IsFullScreen());
        EXPECT_NE(app.GetWindowHandle(), nullptr);
        EXPECT_NE(wf::Application::GetRenderContext(), nullptr);
    }
    const std::string log = TempDir::Read(UserFolder() + "Log.log");
    EXPECT_NE(log.find("[Log started]"), std::string::npos);
    // Lying before the first newline means that the marker is in the first line of the log.
    EXPECT_LT(log.find("[Log started]"), log.find('\n'));
    EXPECT_NE(log.find("Engine initialization complete."), std::string::npos);
    EXPECT_NE(log.find("Application: Application exiting."), std::string::npos);
    // Nothing else holds the core in a fresh process, so an exact zero can be expected here.
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 0);
    EXPECT_EQ(wf::Application::GetCurrent(), nullptr);
}

TEST_F(ApplicationLifeTest, FirstRunCopiesTheSettingsOnce)
{
    struct Case {
        const char* name;
        const char* shipped; // app.ini in the current folder, null for none
        const char* user; // the per-user copy before the run, null for none
        bool windowed; // "Windowed" read back
        const char* userAfter; // the per-user copy after the run, null for none
    } cases[] = {
        { "first run", "[SYSTEM]\nWindowed=1\n", nullptr, true, "[SYSTEM]\nWindowed=1\n" },
        { "second run keeps the player's", "[SYSTEM]\nWindowed=1\n", "[SYSTEM]\nWindowed=0\nX=1\n", false,
            "[SYSTEM]\nWindowed=0\nX=1\n" },
        { "nothing shipped", nullptr, nullptr, false, nullptr },
    };
    // The rows that are not windowed go full screen, and this gives them a mode of the requested
    // size.
    fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    for (const Case& c : cases) {
        // Both files go before each row, or the copy made by one run would count as the player's
        // own in the next.
        std::filesystem::remove_all(temp.Path() + "data");
        std::filesystem::remove(temp.Path() + "cwd/app.ini");
        if (c.shipped)
            temp.Write("cwd/app.ini", c.shipped);
        // The extra X=1 in this copy would be lost if the shipped file were copied over it, so the
        // comparison after the run catches that as well as a changed Windowed value.
        if (c.user)
            temp.Write("data/Brellmak/Test Game/app.ini", c.user);
        {
            RecordingApplication app;
            app.SetSaveFolder("Brellmak", "Test Game");
            app.SetRequestedSize(640, 480);
            ASSERT_TRUE(app.Initiate()) << c.name;
            // With no app.ini at all the application starts in full screen, as the last row
            // expects.
            EXPECT_EQ(app.IsFullScreen(), !c.windowed) << c.name;
        }
        const bool exists = std::filesystem::exists(UserFolder() + "app.ini");
        if (!c.userAfter) {
            EXPECT_FALSE(exists) << c.name;
            continue;
        }
        // Windowed runs write nothing back; a full-screen run would.
        EXPECT_EQ(TempDir::Read(UserFolder() + "app.ini"), c.userAfter) << c.name;
    }
    ZEK_SetGraphicsBackend(nullptr);
}

TEST_F(ApplicationLifeTest, FailedInitiateIsSafeToDestroy)
{
    testing_support::LogCapture log;
    ph::logVerbosity = 2;
    fake.failCreateDevice = true;
    ZEK_SetGraphicsBackend(&fake);
    // String tables of earlier tests may hold the core too.
    const int32_t held = ZEK_Impl::InstanceCount();
    {
        RecordingApplication app;
        EXPECT_FALSE(app.Initiate());
        EXPECT_TRUE(log.Has("INFO: system initialization failed."));
        EXPECT_EQ(wf::Application::GetRenderContext(), nullptr);
    }
    EXPECT_EQ(ZEK_Impl::InstanceCount(), held);
    ZEK_SetGraphicsBackend(nullptr);
    // A second life in the same process starts clean.
    {
        // Being current comes with construction and ends with destruction; Initiate is not called
        // here.
        RecordingApplication app;
        EXPECT_EQ(wf::Application::GetCurrent(), &app);
    }
    EXPECT_EQ(wf::Application::GetCurrent(), nullptr);
}

TEST_F(ApplicationLifeTest, DeviceSizeBecomesScale)
{
    RecordingApplication app;
    app.SetRequestedSize(800, 600);
    // The scale is device size over requested size: 1024 / 800 and 768 / 600 both give 1.28. The
    // screen size then reports the device's numbers, not the requested ones.
    app.AdoptScreenSize(1024, 768);
    EXPECT_TRUE(app.IsScaled());
    EXPECT_FLOAT_EQ(app.GetScaleX(), 1.28f);
    EXPECT_FLOAT_EQ(app.GetScaleY(), 1.28f);
    EXPECT_EQ(app.GetScreenWidth(), 1024.0f);
    EXPECT_EQ(app.GetScreenHeight(), 768.0f);
}

TEST_F(ApplicationLifeTest, FullScreenDeviceOfAnotherSizeScalesTheLayout)
{
    // The one mode on offer is not the requested 800x600, so the device comes up at 1024x768 and
    // the layout is stretched by 1.28. The desktop is larger than the request, which keeps forced
    // full screen out of this test.
    fake.modes = { { 1024, 768, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=0\n");
    {
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(800, 600);
        app.SetDesktopSize(1920, 1080);
        ASSERT_TRUE(app.Initiate());
        EXPECT_TRUE(app.IsScaled());
        EXPECT_FLOAT_EQ(app.GetScaleX(), 1.28f);
        EXPECT_EQ(app.GetScreenWidth(), 1024.0f);
        ASSERT_NE(wf::Application::GetRenderContext(), nullptr);
        // The same factor has to reach the render context and the run loop, not just the
        // application.
        EXPECT_FLOAT_EQ(wf::Application::GetRenderContext()->GetRenderScaleX(), 1.28f);
        EXPECT_FLOAT_EQ(app.GetRunLoop()->GetRenderScale().y, 1.28f);
    }
    ZEK_SetGraphicsBackend(nullptr);
}

TEST_F(ApplicationLifeTest, UnusableScreenSizesFallBack)
{
    testing_support::LogCapture log;
    ph::logVerbosity = 2;
    struct Case {
        int32_t w, h, wantW, wantH;
    } cases[] = { { 0, 600, 1024, 768 }, { 800, -1, 1024, 768 }, { 16385, 600, 1024, 768 },
        { 16384, 16384, 16384, 16384 }, { 1280, 720, 1280, 720 } };
    RecordingApplication app;
    for (const Case& c : cases) {
        // Cleared for each row, so that a warning from an earlier size is not taken for this
        // one's.
        log.Clear();
        app.SetRequestedSize(c.w, c.h);
        EXPECT_EQ(app.GetRequestedWidth(), c.wantW);
        EXPECT_EQ(app.GetRequestedHeight(), c.wantH);
        // The warning must appear exactly when the size was replaced; the two accepted rows have
        // to stay silent.
        EXPECT_EQ(log.Contains("not usable"), c.wantW != c.w || c.wantH != c.h) << c.w << "x" << c.h;
    }
}

TEST_F(ApplicationLifeTest, ForcedFullScreenRefusesWindowed)
{
    testing_support::LogCapture log;
    ph::logVerbosity = 2;
    fake.modes = { { 1024, 768, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
    {
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(1024, 768);
        // A request as large as the desktop already forces full screen, even though the settings
        // ask for a window.
        app.SetDesktopSize(1024, 768);
        ASSERT_TRUE(app.Initiate());
        EXPECT_TRUE(app.IsFullScreenForced());
        EXPECT_TRUE(app.IsFullScreen());
        EXPECT_TRUE(log.Has("INFO: Forcing fullscreen mode."));
        EXPECT_TRUE(log.Contains("Displaying system message Warning! : Your screen resolution"));
        // The forced mode is stored over the 1 that came from the shipped settings.
        EXPECT_EQ(platform::ReadProfileString("SYSTEM", "Windowed", "", UserFolder() + "app.ini"), "0");

        // Scripts and Alt+Enter are both refused, with the message; the
        // script's switch ends with the mode it asked for.
        log.Clear();
        app.SetFullScreen(false);
        EXPECT_TRUE(log.Has("INFO: Cannot switch to windowed."));
        // The 0 is the mode that was asked for, not the one in effect: the application is still in
        // full screen.
        EXPECT_TRUE(log.Has("INFO: Switch fullscreen mode complete 0"));
        EXPECT_FALSE(log.Contains("Switch fullscreen mode complete 1"));
        // Goes through the core, as Alt+Enter does, and reports the refusal by returning false.
        EXPECT_FALSE(ZEK_Impl::Instance()->ToggleWindowed());
        EXPECT_TRUE(app.IsFullScreen());
        const std::string refused
            = "Warning!|" + StringTableRegistry::Instance().GetLocalizedString("CANNOT_SWITCH_WINDOWED");
        // One entry for each refused switch. The forcing text is looked for in the log, since it
        // does not appear in this list.
        EXPECT_EQ(app.messages, (std::vector<std::string> { refused, refused }));

        // Every forced switch shows the forcing box, the second as the first.
        log.Clear();
        // Setting the flag on the core leaves full screen without the application's refusal, which
        // gives the check something to force back.
        ZEK_Impl::Instance()->System_SetFlag(Flag_Windowed, true);
        app.CheckForcedFullScreen();
        EXPECT_TRUE(app.IsFullScreen());
        EXPECT_TRUE(log.Has("INFO: Forcing fullscreen mode."));
        EXPECT_TRUE(log.Contains("Displaying system message Warning! : Your screen resolution"));
    }
    ZEK_SetGraphicsBackend(nullptr);
}

TEST_F(ApplicationLifeTest, AltEnterTogglesAndStoresTheMode)
{
    fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
    {
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(640, 480);
        // Well above 640x480, so full screen is not forced and both directions are allowed.
        app.SetDesktopSize(1920, 1080);
        ASSERT_TRUE(app.Initiate());
        EXPECT_FALSE(app.IsFullScreenForced());
        platform::Window* window = app.GetWindowHandle();
        ASSERT_NE(window, nullptr);
        // Delivered straight to the window; the result 1 says that the key was taken.
        EXPECT_EQ(window->Send(platform::WM_SYSKEYDOWN, platform::VK_RETURN, 0), 1);
        EXPECT_TRUE(app.IsFullScreen());
        EXPECT_EQ(platform::ReadProfileString("SYSTEM", "Windowed", "", UserFolder() + "app.ini"), "0");
        // The way back uses the script's call, so the test covers storing the mode from both
        // routes.
        app.SetFullScreen(false);
        EXPECT_FALSE(app.IsFullScreen());
        EXPECT_EQ(platform::ReadProfileString("SYSTEM", "Windowed", "", UserFolder() + "app.ini"), "1");
        EXPECT_TRUE(app.messages.empty());
    }
    ZEK_SetGraphicsBackend(nullptr);
}

TEST_F(ApplicationLifeTest, FullScreenAndBackKeepsTheWindowsPlace)
{
    fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
    {
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(640, 480);
        app.SetDesktopSize(1920, 1080);
        ASSERT_TRUE(app.Initiate());
        platform::Window* window = app.GetWindowHandle();
        ASSERT_NE(window, nullptr);
        // Moved by the player, then switched by Alt+Enter and by the script.
        struct Case {
            const char* name;
            int32_t x, y;
            std::function<void(bool)> setFullScreen;
        } cases[] = {
            { "Alt+Enter", 20, 30, [&](bool) { window->Send(platform::WM_SYSKEYDOWN, platform::VK_RETURN, 0); } },
            { "script", 50, 60, [&](bool on) { app.SetFullScreen(on); } },
        };
        for (const Case& c : cases) {
            // The two rows use different places, so a position remembered from the first would
            // fail in the second.
            window->SetPosition(c.x, c.y);
            c.setFullScreen(true);
            ASSERT_TRUE(app.IsFullScreen()) << c.name;
            c.setFullScreen(false);
            ASSERT_FALSE(app.IsFullScreen()) << c.name;
            int32_t x = 0, y = 0, width = 0, height = 0;
            window->GetPosition(x, y);
            // The client area is compared, which must return to the requested 640x480.
            window->GetClientSize(width, height);
            EXPECT_EQ(x, c.x) << c.name;
            EXPECT_EQ(y, c.y) << c.name;
            EXPECT_EQ(width, 640) << c.name;
            EXPECT_EQ(height, 480) << c.name;
        }
    }
    ZEK_SetGraphicsBackend(nullptr);
}

TEST_F(ApplicationLifeTest, ShellProcedureDropsAltTabAndRepeatedMoves)
{
    RecordingApplication app;
    // Holds the engine core for the whole test, as Initiate is never called and the queue read
    // below lives in the core.
    CoreReference core;
    const auto send = [](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return wf::ApplicationWin32::WindowProcedure(nullptr, message, wParam, lParam);
    };
    send(platform::WM_SYSKEYDOWN, platform::VK_TAB, 0);
    send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(7, 9));
    send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(7, 9));
    send(platform::WM_SYSKEYDOWN, 'X', 0);
    RawInputEvent event;
    // Four messages leave two events: Alt+Tab is dropped, and so is the second move because it
    // repeats (7, 9).
    ASSERT_TRUE(core->Input_PopEvent(&event));
    EXPECT_EQ(event.type, INPUT_MOUSEMOVE);
    EXPECT_FLOAT_EQ(event.x, 7);
    ASSERT_TRUE(core->Input_PopEvent(&event));
    // A system key other than the special ones arrives as an ordinary key down.
    EXPECT_EQ(event.type, INPUT_KEYDOWN);
    EXPECT_EQ(event.key, 'X');
    EXPECT_FALSE(core->Input_PopEvent(&event));
}

TEST_F(ApplicationLifeTest, SaveFolderNamesAndFallback)
{
    RecordingApplication app;
    app.SetTitle("Kestin Marovelles: The Tessarine");
    app.SetSaveFolder("Brellmak", "");
    // An empty name falls back to the title. The colon becomes a space, and with the one already
    // after it gives the two spaces in the path.
    EXPECT_EQ(app.GetSaveFolder(), temp.Path() + "data/Brellmak/Kestin Marovelles  The Tessarine/");
    app.SetSaveFolder("Brellmak", "../..");
    // The slash does not survive, so what remains, a space and two dots, is a single folder name
    // and not a step to the parent.
    EXPECT_EQ(app.GetSaveFolder(), temp.Path() + "data/Brellmak/ ../");

    // A data home that cannot hold folders: the executable's folder.
    temp.Write("blocked", "a file");
    ::setenv("XDG_DATA_HOME", (temp.Path() + "blocked").c_str(), 1);
    testing_support::LogCapture log;
    ph::logVerbosity = 1;
    // The same application now gets another folder, so the data home is read again at this call. A
    // plain file stands where the folder should be, and nothing can be created below it.
    app.SetSaveFolder("Brellmak", "Test Game");
    EXPECT_EQ(app.GetSaveFolder(), app.GetExecutableFolder());
    EXPECT_TRUE(log.Contains("cannot be made"));
}

TEST_F(ApplicationLifeTest, DesktopServicesOfTheApplication)
{
    platform::RecordingProcessLauncher launcher;
    // Launches are recorded and nothing is started. The launcher is a local object, so it has to
    // be unset before the test returns.
    platform::SetProcessLauncher(&launcher);
    std::filesystem::create_directories(temp.Path() + "home/Desktop");
    std::filesystem::create_directories(temp.Path() + "home/Documents");
    temp.Write("game/data/profiles/save.dat", "save");
    RecordingApplication app;
    app.SetExecutableFolder(temp.Path() + "game/");

    // The relative path is resolved against the executable folder set above.
    EXPECT_TRUE(app.saveToDesktop("data/profiles/save.dat", true));
    EXPECT_EQ(TempDir::Read(temp.Path() + "home/Desktop/save.dat"), "save");
    // The same call fails now that the desktop holds a file of that name. The source is still
    // there, as the next copy shows.
    EXPECT_FALSE(app.saveToDesktop("data/profiles/save.dat", true));
    // Backslashes are accepted as separators too.
    EXPECT_TRUE(app.saveToDocuments("data\\profiles\\save.dat", false));
    EXPECT_EQ(app.getSavePathToDocuments("data/profiles/save.dat"), temp.Path() + "home/Documents/save.dat");
    // A path that ends in a separator has no file name to save under, so the result is empty.
    EXPECT_EQ(app.getSavePathToDocuments("data/profiles/"), "");

    app.OpenURL("https://example.org");
    app.OpenURL("file:///etc/passwd");
    temp.Write("game/setup", "x");
    launcher.SetRunningPolls(2);
    app.runProcess("setup", "setup /s");
    app.runProcess("../setup", "");
    // Four requests give two launches: the file URL and the program outside the executable folder
    // are both turned down.
    ASSERT_EQ(launcher.Launches().size(), 2u);
    EXPECT_EQ(launcher.Launches()[0].arguments, (std::vector<std::string> { "xdg-open", "https://example.org" }));
    EXPECT_EQ(launcher.Launches()[1].program, temp.Path() + "game/setup");
    // The first word of the command line becomes the program's own name argument, while the file
    // to run is passed separately as a full path.
    EXPECT_EQ(launcher.Launches()[1].arguments, (std::vector<std::string> { "setup", "/s" }));
    platform::SetProcessLauncher(nullptr);
}

// Notes the engine's mode at every poll of the running program.
class ModeRecordingLauncher : public platform::RecordingProcessLauncher {
public:
    bool IsRunning(int64_t id) override
    {
        // Noted before the base class answers, so the poll that finds the program ended is
        // recorded too. An engine core must exist whenever this is called.
        windowedWhileRunning.push_back(ZEK_Impl::Instance()->windowed);
        return RecordingProcessLauncher::IsRunning(id);
    }
    std::vector<bool> windowedWhileRunning;
};

TEST_F(ApplicationLifeTest, RunningAProgramLeavesFullScreenForItsTime)
{
    ModeRecordingLauncher launcher;
    platform::SetProcessLauncher(&launcher);
    fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=0\n");
    temp.Write("game/tool", "x");
    {
        RecordingApplication app;
        app.SetSaveFolder("Brellmak", "Test Game");
        app.SetRequestedSize(640, 480);
        app.SetDesktopSize(1920, 1080);
        app.SetExecutableFolder(temp.Path() + "game/");
        ASSERT_TRUE(app.Initiate());
        ASSERT_TRUE(app.IsFullScreen());
        // One poll answers "running" and the next "ended", hence the two entries expected below.
        launcher.SetRunningPolls(1);
        app.runProcess("tool", "tool");
        EXPECT_EQ(launcher.Launches().size(), 1u);
        // Both polls must see windowed mode: the switch comes before the wait, and full screen
        // returns after it.
        EXPECT_EQ(launcher.windowedWhileRunning, (std::vector<bool> { true, true }));
        EXPECT_TRUE(app.IsFullScreen());
    }
    ZEK_SetGraphicsBackend(nullptr);
    platform::SetProcessLauncher(nullptr);
}

} // namespace

namespace {

// A square element that draws one quad through its sprite.
class Square : public wf::Element {
public:
    // The sprite is passed as a plain pointer and held by a counted one, so several squares can
    // share it and the caller may let go.
    explicit Square(pr::Sprite* sprite)
        : sprite(sprite)
    {
    }
    void Render() override { sprite->Draw(GetX(), GetY()); }
    ph::Pointer<pr::Sprite> sprite;
};

// Gives each test an initiated, windowed application on the fake device, plus one small texture to
// draw with.
class ApplicationRenderTest : public ApplicationEnvironment {
protected:
    void SetUp() override
    {
        ApplicationEnvironment::SetUp();
        fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 } };
        // Has to be in place before Initiate, which creates the device.
        ZEK_SetGraphicsBackend(&fake);
        temp.Write("cwd/app.ini", "[SYSTEM]\nWindowed=1\n");
        app = new RecordingApplication;
        app->SetSaveFolder("Brellmak", "Test Game");
        app->SetRequestedSize(640, 480);
        app->SetDesktopSize(1920, 1080);
        // A failure here skips the test body, but TearDown still runs and deletes the application.
        ASSERT_TRUE(app->Initiate());
        // 10 by 10 opaque white pixels, hence the 100 values.
        const std::string png = testing_support::MakePNG(10, 10, std::vector<uint32_t>(100, 0xFFFFFFFF));
        texture = ph::AdoptPointer(app->GetRenderer()->CreateTextureFromMemory(png.data(), png.size(), false));
    }
    void TearDown() override
    {
        // The texture came from the application's renderer, so it is released first; the backend
        // goes last, when nothing draws through it.
        texture = nullptr;
        delete app;
        ZEK_SetGraphicsBackend(nullptr);
        ApplicationEnvironment::TearDown();
    }

    RecordingApplication* app = nullptr;
    ph::Pointer<pr::Texture> texture;
};

TEST_F(ApplicationRenderTest, FrameDrawsTheTreeThenTheCursor)
{
    ph::Pointer<pr::Sprite> sprite = ph::AdoptPointer(new pr::Sprite(texture.Get(), 0, 0, 10, 10));
    for (int z : { 1, 5 }) {
        Square* square = new Square(sprite.Get());
        square->SetZ(z);
        // The x position encodes z, 10 for z 1 and 50 for z 5, so the recorded quads tell which
        // square was drawn.
        square->SetXY(float(z * 10), 0);
        app->Add(square);
        // The tree keeps the square from here on.
        square->Release();
    }
    ph::Pointer<wf::Cursor> cursor = ph::AdoptPointer(new wf::Cursor);
    cursor->SetAnimation(ph::AdoptPointer(new pr::Animation(1, texture.Get(), 1.0f, 0, 0, 10, 10)).Get());
    app->SetCursor(cursor.Get());
    app->SetCursorDisplayMode(1);
    ZEK_Impl* core = ZEK_Impl::Instance();
    core->mouseX = 300;
    core->mouseY = 200;
    core->mouseOver = true;
    app->Tick(app->GetRunLoop(), 0.01f);

    // Drops whatever was recorded earlier, so that the count covers this one frame.
    fake.ClearRecording();
    app->RenderFrame();
    std::vector<platform::FakeQuad> quads = fake.Quads();
    ASSERT_EQ(quads.size(), 3u);
    // Lowest z first; the cursor last, at the mouse.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 10);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 50);
    // The animation frame is 10 wide, so its left edge is 300 - 5.
    EXPECT_FLOAT_EQ(quads[2].v[0].x, 295); // centred on the mouse

    // Unfocused, or hidden, the cursor is not drawn.
    app->SetCursorVisible(false);
    fake.ClearRecording();
    app->RenderFrame();
    // The two squares remain.
    EXPECT_EQ(fake.Quads().size(), 2u);
}

TEST_F(ApplicationRenderTest, LostDeviceFramesKeepTheEngineCount)
{
    const int32_t before = ZEK_Impl::InstanceCount();
    fake.state = platform::DeviceState::Lost;
    // Repeated so that a reference left behind on the lost-device path would add up in the count.
    for (int i = 0; i < 5; ++i)
        app->RenderFrame();
    EXPECT_EQ(ZEK_Impl::InstanceCount(), before);
    // Put back so that TearDown works with a usable device.
    fake.state = platform::DeviceState::Ok;
}

TEST_F(ApplicationRenderTest, FocusChangesPauseAndForceCheck)
{
    ASSERT_TRUE(testing_support::WriteWav(
        temp.Path() + "rain.wav", 48000, 2, testing_support::ConstantSamples(48000, 2, 0.5f)));
    ph::FileSystem::Instance()->base = temp.Path();
    // A sound, not music: a current music would keep this live device open
    // for the tests after this one.
    wf::AudioManager* audio = wf::AudioManager::GetInstance();
    ASSERT_TRUE(audio->LoadSound("rain", "rain.wav"));
    audio->PlaySound("rain", true);
    wf::AudioTrack* rain = audio->GetSound("rain");
    ASSERT_TRUE(rain->IsPlaying());

    ZEK_Impl* core = ZEK_Impl::Instance();
    // Set by hand, so that the message below is a real change from active to inactive.
    core->active = true;
    app->GetWindowHandle()->Send(platform::WM_ACTIVATE, platform::WA_INACTIVE);
    EXPECT_FALSE(app->IsFocused());
    EXPECT_FALSE(rain->IsPlaying());
    // Starting from a window makes the full screen seen later the work of the focus gain.
    ASSERT_FALSE(app->IsFullScreen());

    // A requested size the desktop no longer holds forces full screen at the
    // next focus gain, whatever size the desktop reports then.
    app->SetRequestedSize(8000, 8000);
    app->GetWindowHandle()->Send(platform::WM_ACTIVATE, platform::WA_ACTIVE);
    EXPECT_TRUE(app->IsFocused());
    // The sound was paused and not stopped, so it goes on without another PlaySound.
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_TRUE(app->IsFullScreenForced());
    EXPECT_TRUE(app->IsFullScreen());
    // The settings began with Windowed=1, so the forced switch was stored as well.
    EXPECT_EQ(platform::ReadProfileString("SYSTEM", "Windowed", "", UserFolder() + "app.ini"), "0");
}

} // namespace
