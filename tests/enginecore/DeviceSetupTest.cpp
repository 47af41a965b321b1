/*
 * Checks the choice of a display mode by itself, then takes the core through start-up, scenes,
 * render targets, screenshots and shutdown on a fake graphics device. The fake works both ways:
 * tests set its fields to steer it, such as its state, its modes or a failure switch, and read its
 * recorded calls and parameters to see what the core asked for. Settings that shape the device are
 * made before the start, and recordings are cleared where a test compares the complete list of
 * calls.
 */
#include "support/CoreGraphicsFixture.h"

#include "support/TempDir.h"

#include "platform/input/MessageQueue.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>

using platform::DisplayMode;
using platform::PixelFormat;

namespace {

constexpr PixelFormat X8 = PixelFormat::X8R8G8B8;
constexpr PixelFormat A8 = PixelFormat::A8R8G8B8;
constexpr PixelFormat R565 = PixelFormat::R5G6B5;
constexpr PixelFormat A1555 = PixelFormat::A1R5G5B5;

TEST(ModeChoice, ExactSizeThenNearestWithLaterModesWinningTies)
{
    const std::vector<DisplayMode> three = { { 640, 480, X8 }, { 640, 480, R565 }, { 800, 600, X8 }, { 800, 600, R565 },
        { 1024, 768, X8 }, { 1024, 768, R565 } };
    // A row gives the modes on offer, the depth and size asked for, and the format and size
    // expected back. Format 0 means that no mode was suitable, in which case the size stays as
    // asked.
    struct Case {
        const char* name;
        std::vector<DisplayMode> modes;
        int depth, width, height;
        int format, chosenWidth, chosenHeight;
    } cases[] = {
        { "exact 32 bit", three, 32, 1024, 768, ZEK_FORMAT_X8R8G8B8, 1024, 768 },
        { "exact 16 bit", three, 16, 1024, 768, ZEK_FORMAT_R5G6B5, 1024, 768 },
        { "exact size only in 32 bit, 16 asked", { { 1024, 768, X8 }, { 1024, 768, A8 } }, 16, 1024, 768, 0, 1024,
            768 },
        { "best rank wins", { { 800, 600, X8 }, { 800, 600, A8 }, { 800, 600, R565 } }, 32, 800, 600,
            ZEK_FORMAT_A8R8G8B8, 800, 600 },
        { "nearest", { { 800, 600, X8 }, { 1024, 768, X8 } }, 32, 1000, 700, ZEK_FORMAT_X8R8G8B8, 1024, 768 },
        { "tie goes to the later mode", { { 900, 700, X8 }, { 1100, 700, R565 } }, 32, 1000, 700, ZEK_FORMAT_R5G6B5,
            1100, 700 },
        { "formats of one size carry over", { { 1024, 768, A8 }, { 1024, 768, R565 } }, 32, 1000, 700,
            ZEK_FORMAT_A8R8G8B8, 1024, 768 },
        { "a new size forgets the old format", { { 1100, 700, A8 }, { 900, 700, R565 } }, 32, 1000, 700,
            ZEK_FORMAT_R5G6B5, 900, 700 },
        { "nearest 16 bit skips 32-bit formats", { { 1024, 768, X8 }, { 1024, 768, A1555 } }, 16, 1000, 700,
            ZEK_FORMAT_A1R5G5B5, 1024, 768 },
        { "empty list keeps the size", {}, 32, 1000, 700, 0, 1000, 700 },
    };
    // The tie row asks for 1000 by 700: widths 900 and 1100 are both 100 away, so the later mode
    // wins. At one size a better format seen earlier is kept, as A8R8G8B8 is over a later R5G6B5.
    // When the size changes, the format is chosen afresh, even if it is a lower one.
    for (const Case& c : cases) {
        // The size goes in as a wish and comes back as the choice through the same variables, so
        // these are copies and the row keeps what was asked.
        int32_t w = c.width, h = c.height;
        EXPECT_EQ(ZEK_ChooseFullScreenMode(c.modes, c.depth, w, h), c.format) << c.name;
        EXPECT_EQ(w, c.chosenWidth) << c.name;
        EXPECT_EQ(h, c.chosenHeight) << c.name;
    }
}

TEST_F(CoreGraphicsTest, StartUpFailuresSetTheirTexts)
{
    // started and error are separate because a failed lookup may leave its text without stopping
    // the start. A missing desktop mode is fatal only when windowed, and a missing full-screen
    // mode only in full screen; the other display mode goes on with the text still set.
    struct Case {
        const char* name;
        std::function<void(platform::FakeGraphicsDevice&, ZEK_Impl&)> setUp;
        bool started;
        const char* error;
    } cases[] = {
        { "one texture unit", [](auto& f, auto&) { f.textureUnits = 1; }, false,
            "Single pass multitexturing not supported" },
        { "no desktop, windowed", [](auto& f, auto&) { f.desktopAvailable = false; }, false,
            "Can't determine desktop video mode" },
        { "no desktop, full screen",
            [](auto& f, auto& c) {
                f.desktopAvailable = false;
                c.System_SetFlag(Flag_Windowed, false);
            },
            true, "Can't determine desktop video mode" },
        { "no full-screen format, full screen",
            [](auto& f, auto& c) {
                f.modes = { { 800, 600, X8 } };
                c.System_SetNumber(Number_ColorDepth, 16);
                c.System_SetFlag(Flag_Windowed, false);
            },
            false, "Can't find appropriate full screen video mode" },
        { "no full-screen format, windowed",
            [](auto& f, auto& c) {
                f.modes = { { 800, 600, X8 } };
                c.System_SetNumber(Number_ColorDepth, 16);
            },
            true, "Can't find appropriate full screen video mode" },
        { "device refused", [](auto& f, auto&) { f.failCreateDevice = true; }, false, "Can't create D3D device" },
    };
    for (const Case& c : cases) {
        // A new fake per row keeps a failure switch from reaching the next row. FinishGraphics has
        // to run before this one goes out of scope.
        platform::FakeGraphicsDevice device;
        device.modes = fake.modes;
        ZEK_SetGraphicsBackend(&device);
        // The core is shared by the rows and setUp may change these two settings, so they are put
        // back first.
        core->System_SetFlag(Flag_Windowed, true);
        core->System_SetNumber(Number_ColorDepth, 32);
        c.setUp(device, *core);
        // Clears the text, or a row that sets none would be compared with the error of the row
        // before.
        core->SetError("");
        EXPECT_EQ(core->StartGraphics(), c.started) << c.name;
        EXPECT_STREQ(core->System_LastError(), c.error) << c.name;
        core->FinishGraphics();
        // Also holds for starts that broke off part of the way: what had been created by then must
        // be released.
        EXPECT_EQ(device.LiveTextures(), 0) << c.name;
    }
}

TEST_F(CoreGraphicsTest, PresentParametersFollowTheSettings)
{
    core->System_SetNumber(Number_FrameLimit, -1);
    core->System_SetFlag(Flag_DepthBuffer, true);
    // No mode of this size is chosen. The start writes its choice back into the settings, so 1000
    // by 590 reads as 800 by 600 afterwards.
    core->System_SetNumber(Number_ScreenWidth, 1000);
    core->System_SetNumber(Number_ScreenHeight, 590);
    Start();
    // Nearest mode wins even when windowed; vertical sync from frame limit -1.
    EXPECT_EQ(core->System_GetNumber(Number_ScreenWidth), 800);
    EXPECT_EQ(core->System_GetNumber(Number_ScreenHeight), 600);
    EXPECT_EQ(core->windowedParameters.swapEffect, 4);
    EXPECT_EQ(core->fullscreenParameters.swapEffect, 4);
    EXPECT_EQ(core->fullscreenParameters.presentationInterval, 1u);
    EXPECT_EQ(core->fullscreenParameters.backBufferFormat, ZEK_FORMAT_X8R8G8B8);
    EXPECT_EQ(core->windowedParameters.autoDepthStencilFormat, ZEK_FORMAT_D16);
    // The core prepares a windowed and a full-screen set; fake.params is the one the device was
    // really given, here the windowed set.
    EXPECT_TRUE(fake.params.vsync);
    EXPECT_TRUE(fake.params.depthBuffer);
    EXPECT_TRUE(fake.params.windowed);
    EXPECT_EQ(fake.params.width, 800);
    EXPECT_TRUE(fake.depthTest);
    EXPECT_EQ(core->System_GetNumber(Number_ColorDepth), 32);
}

TEST_F(CoreGraphicsTest, SceneLifecycle)
{
    // The callback is a lambda without captures, which can reach these only because they are
    // static. The counter is set to 0 again because a static keeps its value if the test is
    // repeated in one process.
    static int restored = 0;
    static bool restoreResult = true;
    restored = 0;
    core->System_SetCallback(Callback_DeviceRestored, [] {
        ++restored;
        return restoreResult;
    });
    Start();
    ASSERT_TRUE(core->Gfx_BeginScene());
    // The refused call must leave the first scene open, and the PresentScene below then ends it
    // with one present and one frame wait.
    EXPECT_FALSE(core->Gfx_BeginScene());
    EXPECT_STREQ(core->System_LastError(), "Gfx_BeginScene: Scene is already being rendered");
    core->Gfx_PresentScene();
    EXPECT_EQ(fake.CallsStartingWith("Present").size(), 1u);
    EXPECT_EQ(fake.CallsStartingWith("WaitFrame").size(), 1u);

    fake.state = platform::DeviceState::Lost;
    // A lost device can't be reset yet, so the scene is refused without asking the restore
    // callback.
    EXPECT_FALSE(core->Gfx_BeginScene());
    EXPECT_EQ(restored, 0);

    // Can be reset: the desktop format is read again, the device reset, the callback asked.
    fake.state = platform::DeviceState::NotReset;
    // The desktop changes to 16 bit while the device is away. The windowed back buffer format and
    // the colour depth setting have to follow it during the reset.
    fake.desktop.format = PixelFormat::R5G6B5;
    restoreResult = false;
    // The device itself was reset, but the callback returned false, and that alone makes the scene
    // fail.
    EXPECT_FALSE(core->Gfx_BeginScene());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(core->windowedParameters.backBufferFormat, ZEK_FORMAT_R5G6B5);
    EXPECT_EQ(core->System_GetNumber(Number_ColorDepth), 16);
    EXPECT_EQ(fake.CallsStartingWith("ResetDevice").size(), 1u);
    fake.state = platform::DeviceState::NotReset;
    restoreResult = true;
    EXPECT_TRUE(core->Gfx_BeginScene());
    core->Gfx_PresentScene();
}

TEST_F(CoreGraphicsTest, RenderTargetsAndTheirScenes)
{
    Start();
    ZEK_RenderTarget* rt = core->RTarget_New(128, 64, true);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width, 128);
    ASSERT_NE(core->RTarget_Texture(rt), nullptr);
    EXPECT_EQ(core->RTarget_Texture(nullptr), nullptr);
    ASSERT_TRUE(core->Gfx_BeginScene(rt));
    // Beginning a scene on a target points the device at its texture and fits the viewport to its
    // 128 by 64 size rather than the screen's.
    EXPECT_EQ(fake.target, rt->texture->native);
    EXPECT_EQ(std::vector<int>(fake.viewport, fake.viewport + 4), (std::vector<int> { 0, 0, 128, 64 }));
    EXPECT_TRUE(fake.depthTest);
    core->Gfx_FillColor(0xFF102030);
    EXPECT_EQ(fake.calls.back(), "Clear ff102030 depth");
    core->Gfx_PresentScene();
    EXPECT_TRUE(fake.CallsStartingWith("Present").empty()) << "render targets are not presented";

    // A reset gives the target a new texture of the same size.
    ZEK_Texture* before = rt->texture;
    ASSERT_TRUE(core->RestoreDevice());
    EXPECT_NE(rt->texture, nullptr);
    // Comparing with the old pointer would prove nothing, as a new texture may get the same
    // address. Its size and depth buffer are checked instead.
    EXPECT_EQ(rt->texture->native->width, 128);
    EXPECT_TRUE(rt->texture->native->hasDepth);
    (void)before;

    fake.failDepthBuffer = true;
    EXPECT_EQ(core->RTarget_New(16, 16, true), nullptr);
    EXPECT_STREQ(core->System_LastError(), "Can't create render target depth buffer");
    fake.failRenderTarget = true;
    // failDepthBuffer is still set, but this call asks for no depth, so the error must come from
    // the texture.
    EXPECT_EQ(core->RTarget_New(16, 16, false), nullptr);
    EXPECT_STREQ(core->System_LastError(), "Can't create render target texture");

    ASSERT_TRUE(core->Gfx_BeginScene(rt));
    core->Gfx_PresentScene();
    core->RTarget_Delete(rt);
    // The deleted target was the last one drawn to, so the core must drop its pointer to it before
    // the next scene.
    EXPECT_EQ(core->currentTarget, nullptr);
    core->RTarget_Delete(rt + 1); // not in the list: ignored
    ASSERT_TRUE(core->Gfx_BeginScene());
    core->Gfx_PresentScene();
    // Covers the failed attempts too: the target whose depth buffer was refused may not leave its
    // colour texture behind.
    EXPECT_EQ(fake.LiveTextures(), 0);
}

TEST_F(CoreGraphicsTest, ScreenshotsTakeTheFirstFreeNumber)
{
    testing_support::TempDir dir;
    core->System_SetText(Text_AppPath, dir.Path().c_str());
    Start();
    core->Gfx_FillColor(0xFF00FF00);
    for (int i = 0; i < 3; ++i)
        core->System_SaveScreenshot();
    for (const char* name : { "shot000.bmp", "shot001.bmp", "shot002.bmp" })
        EXPECT_FALSE(testing_support::TempDir::Read(dir.Path() + name).empty()) << name;
    // Leaves a gap between 000 and 002. The next screenshot has to fill it with 001 rather than go
    // on to 003.
    std::remove((dir.Path() + "shot001.bmp").c_str());
    // Empties the record of calls, so the comparison below sees the one save and nothing from the
    // start-up.
    fake.ClearRecording();
    core->System_SaveScreenshot();
    EXPECT_EQ(fake.calls, (std::vector<std::string> { "SaveBackBuffer " + dir.Path() + "shot001.bmp" }));
    // A name given by the caller is used as it stands and takes no number.
    core->System_SaveScreenshot((dir.Path() + "named.bmp").c_str());
    EXPECT_FALSE(testing_support::TempDir::Read(dir.Path() + "named.bmp").empty());
}

// Any entry of a screenshot's name, in any case, takes its number; a FIFO
// among them is skipped without being opened.
TEST_F(CoreGraphicsTest, ScreenshotNumbersSkipEveryExistingName)
{
    testing_support::TempDir dir;
    core->System_SetText(Text_AppPath, dir.Path().c_str());
    Start();
    // Opening a FIFO for reading blocks until a writer comes, so a search that tested names by
    // opening them would hang here.
    ASSERT_EQ(::mkfifo((dir.Path() + "shot000.bmp").c_str(), 0600), 0);
    // On a file system that tells case apart this is a different name from shot001.bmp, so a plain
    // lookup would miss it.
    dir.Write("SHOT001.BMP", "taken");
    fake.ClearRecording();
    core->System_SaveScreenshot();
    EXPECT_EQ(fake.calls, (std::vector<std::string> { "SaveBackBuffer " + dir.Path() + "shot002.bmp" }));
}

TEST_F(CoreGraphicsTest, FinishReleasesEverythingAndLaterCallsDoNothing)
{
    Start();
    ZEK_RenderTarget* rt = core->RTarget_New(8, 8);
    ASSERT_NE(rt, nullptr);
    ZEK_Texture* kept = core->Tex_New(4, 4);
    ASSERT_TRUE(core->Gfx_BeginScene());
    // Called in the middle of an open scene and with a render target still listed; both the vertex
    // array and the list have to be gone afterwards.
    core->FinishGraphics();
    EXPECT_EQ(core->vertexArray, nullptr);
    EXPECT_EQ(core->renderTargets, nullptr);
    EXPECT_FALSE(core->Gfx_BeginScene());
    GfxQuad q = Quad(kept);
    // The vertex array is null by now, so drawing must return before it writes a vertex.
    core->Gfx_DrawQuad(&q);
    core->Gfx_SetClipRect(1, 1, 2, 2);
    core->Gfx_FillColor(0);
    core->Tex_Delete(kept);
    EXPECT_EQ(fake.LiveTextures(), 0);
}

int startedFrames = 0;

// Frame callback for the test below. Returning true ends the run, so System_Start comes back after
// the third frame. The count is a global because a plain function has no other place to keep it.
bool CountThreeFrames()
{
    return ++startedFrames >= 3;
}

// A start-up that fails destroys its window again; the quit that posts must
// not end the frames of a later start-up that succeeds.
TEST_F(CoreGraphicsTest, FailedInitiateLeavesTheCoreAbleToRunFrames)
{
    // breakIt makes System_Initiate fail in one particular way and mendIt takes the cause away
    // again, so the second attempt runs on the same core and the same fake.
    struct Case {
        const char* name;
        std::function<void(platform::FakeGraphicsDevice&, ZEK_Impl&)> breakIt;
        std::function<void(platform::FakeGraphicsDevice&, ZEK_Impl&)> mendIt;
        const char* error;
    } cases[] = {
        { "sound library missing", [](auto&, auto& c) { c.System_SetFlag(Flag_Sound, true); },
            [](auto&, auto& c) { c.System_SetFlag(Flag_Sound, false); }, "Can't load BASS.DLL" },
        { "device refused", [](auto& f, auto&) { f.failCreateDevice = true; },
            [](auto& f, auto&) { f.failCreateDevice = false; }, "Can't create D3D device" },
    };
    core->System_SetCallback(Callback_Frame, &CountThreeFrames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core->System_SetFlag(Flag_Sound, false);
        c.breakIt(fake, *core);
        EXPECT_FALSE(core->System_Initiate());
        EXPECT_STREQ(core->System_LastError(), c.error);
        // The failure must leave no window behind, or the next start would find one from the
        // failed attempt.
        EXPECT_EQ(core->window, nullptr);

        c.mendIt(fake, *core);
        ASSERT_TRUE(core->System_Initiate()) << core->System_LastError();
        // Counts from 0 for this run, as the callback adds to the same global in both rows.
        startedFrames = 0;
        EXPECT_TRUE(core->System_Start());
        // This is the proof that no old quit was waiting: a run that met one would stop before its
        // third frame.
        EXPECT_EQ(startedFrames, 3);
        core->System_Finish();
        // The window of a finished run posts its quit as it goes: a new run
        // starts from an empty queue.
        platform::MessageQueue::Current().Reset();
    }
}

} // namespace
