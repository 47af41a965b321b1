// The sample room played as a player would: real SDL mouse events pushed
// between frames into a headless game, the log checked for the click road.
#include "PlayInFolder.h"
#include "base/Log.h"
#include "framework/script/ScriptVM.h"
#include "game/app/KestinApp.h"
#include "main/ScriptRegistration.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// Where the sample puts its lamp, (600, 300) in the layout, in pixels of
// the 800 x 600 window (below the desktop size, so the game stays windowed).
const int lampX = 600 * 800 / 1024;
const int lampY = 300 * 600 / 768;
// The menu's hint button, its centre at (140, 660) in the layout.
const int hintX = 140 * 800 / 1024;
const int hintY = 660 * 600 / 768;
// The message box's OK button, its centre at (512, 420) in the layout.
const int okX = 512 * 800 / 1024;
const int okY = 420 * 600 / 768;

// A game whose ticks play a fixed script of mouse events. Steps follow game
// time, not frame counts, so the room's fade-in is over before the first
// press however fast or slow the frames come; each step gets a frame of its own.
class PlayingApp : public KestinApp {
public:
    void Tick(wf::RunLoop* loop, float dt) override
    {
        KestinApp::Tick(loop, dt);
        ++frame;
        elapsed += dt;
        struct Step {
            float at;
            uint32_t type;
            int x, y;
        };
        // The first click skips the intro movie.
        static const Step steps[] = {
            { 0.5f, SDL_MOUSEMOTION, 100, 100 },
            { 0.6f, SDL_MOUSEBUTTONDOWN, 100, 100 },
            { 0.7f, SDL_MOUSEBUTTONUP, 100, 100 },
            { 1.1f, SDL_MOUSEMOTION, hintX, hintY },
            { 1.15f, SDL_MOUSEBUTTONDOWN, hintX, hintY },
            { 1.2f, SDL_MOUSEBUTTONUP, hintX, hintY },
            { 1.25f, SDL_MOUSEMOTION, lampX, lampY },
            { 1.3f, SDL_MOUSEBUTTONDOWN, lampX, lampY },
            { 1.35f, SDL_MOUSEBUTTONUP, lampX, lampY },
            // The room is done: its message box is up, and OK leaves.
            { 1.5f, SDL_MOUSEMOTION, okX, okY },
            { 1.6f, SDL_MOUSEBUTTONDOWN, okX, okY },
            { 1.7f, SDL_MOUSEBUTTONUP, okX, okY },
        };
        if (next < std::size(steps) && elapsed >= steps[next].at && frame > lastStepFrame + 1) {
            const Step& step = steps[next++];
            if (step.type == SDL_MOUSEMOTION)
                Move(step.x, step.y);
            else
                Button(step.type, step.x, step.y);
            lastStepFrame = frame;
        }
        if (frame == 5000) {
            // The game should have ended long ago.
            PH_LOG(0, "test: the game did not end");
            PerformExit();
        }
    }

private:
    static uint32_t WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    static void Move(int x, int y)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void Button(uint32_t type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = WindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    int frame = 0;
    int lastStepFrame = 0;
    size_t next = 0;
    float elapsed = 0;
};

// The game itself, run by a copy of this program in the game folder (the
// executable's folder is the data root); skipped in every other run.
TEST(SampleRoomTest, PlayerProcess)
{
    const char* folder = std::getenv("KESTIN_SAMPLE_PLAYER");
    if (!folder)
        GTEST_SKIP() << "only run as the player process";
    std::fflush(nullptr);
    ::_exit(main_tests::PlayInFolder<PlayingApp>(folder));
}

TEST(SampleRoomTest, ClickingTheLampLightsTheRoomAndTheMessageBoxLeaves)
{
    // The game folder: this program, the sample's data, app.ini and play.url.
    TempDir dir;
    const std::filesystem::path sampleData = std::filesystem::path(KESTIN_EXECUTABLE).parent_path() / "data";
    ASSERT_TRUE(std::filesystem::exists(sampleData / "scripts/main.lua"));
    std::filesystem::create_directory_symlink(sampleData, dir.Path() + "data");
    dir.Write("play.url", "[InternetShortcut]\r\n");
    dir.Write("app.ini", "[SYSTEM]\nTitle=Lamp Room Test\nScreen_width=800\nScreen_height=600\nWindowed=1\n");
    const int status
        = main_tests::PlayAsPlayerProcess(dir.Path(), "KESTIN_SAMPLE_PLAYER", "SampleRoomTest.PlayerProcess");
    ASSERT_NE(-1, status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));

    const std::string log = TempDir::Read(dir.Path() + "home/Brellmak/Lamp Room Test/Log.log");
    const char* road[] = {
        "sample: room entered",
        "sample: intro started",
        "sample: intro skipped",
        "sample: menu: menuHint",
        "sample: pressed lamp",
        "sample: released lamp",
        "sample: clicked lamp",
        "sample: task complete: lamp",
        "sample: task complete: light the room",
        "sample: message box OK",
        "sample: exit",
    };
    std::size_t at = 0;
    for (const char* line : road) {
        std::size_t found = log.find(line, at);
        EXPECT_NE(std::string::npos, found) << "missing or out of order: " << line << "\n" << log;
        if (found != std::string::npos)
            at = found;
    }
    // No level-0 line, but the string-table registry's own: its built-in
    // table is made by loading the empty name, which is logged as missing.
    std::size_t error = log.find("ERROR: ");
    const std::string registryLine = "ERROR: file not found ";
    auto isRegistryLine = [&](std::size_t at) {
        const std::size_t next = at + registryLine.size();
        return log.compare(at, registryLine.size(), registryLine) == 0 && next < log.size()
            && (log[next] == '\n' || log[next] == '\r');
    };
    while (error != std::string::npos && isRegistryLine(error))
        error = log.find("ERROR: ", error + 1);
    EXPECT_EQ(std::string::npos, error) << log;
    // The lamp went with its click, and the box's click stayed in the box.
    EXPECT_EQ(std::string::npos, log.find("pressed lamp", log.find("clicked lamp"))) << log;
    EXPECT_EQ(std::string::npos, log.find("sample: clicked", log.find("task complete: light the room"))) << log;
}

} // namespace
