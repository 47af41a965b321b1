/*
 * Runs the real game executable as a child process and judges it from outside, by exit status,
 * log, crash archives and the files its Lua scripts write. Most tests build a GameFolder, write a
 * main.lua that records what it sees, run the game and compare the recorded text. Tests that send
 * a signal start the game without waiting, poll the log until the wanted line appears, and only
 * then signal and reap it. Script files are written through relative paths, so they appear in the
 * folder the game was started in.
 */
#include "GameFolder.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using main_tests::GameFolder;
using main_tests::WaitForLog;
using testing_support::ExitCode;
using testing_support::ReadZipEntry;
using testing_support::TempDir;

// The child is forked by hand because GameFolder::Start would change into the game's own folder,
// which does have a play.url. The codes 120 and 121 mark a failed chdir or exec, so an exit code
// of 1 can only come from the game itself. The log is expected straight in the current directory
// here, not in a per-user folder.
TEST(ProgramEntryTest, EmptyFolderEndsWithOneAfterTheMissingPlayUrl)
{
    TempDir empty;
    GameFolder game;
    // The executable lives elsewhere; only the current directory is empty.
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(empty.Path().c_str()) != 0)
            ::_exit(120);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const std::string exe = game.Path() + "kestin";
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    EXPECT_EQ(1, ExitCode(GameFolder::Wait(pid)));
    EXPECT_NE(std::string::npos, TempDir::Read(empty.Path() + "Log.log").find("ERROR: file not found play.url"));
}

TEST(ProgramEntryTest, FixtureGameStartsInOrderAndExitsWithZero)
{
    GameFolder game;
    game.Write("data/scripts/main.lua", R"(
function StartApplication(app)
    local f = io.open("globals.txt", "w")
    f:write(tostring(_START_WITH_LOGO), " ", tostring(_START_WITH_LEVEL), " ", tostring(GetApplication() ~= nil))
    f:close()
    app:PerformExit()
end
function ApplicationWillExit(app)
    local f = io.open("exit.txt", "w")
    f:write("bye")
    f:close()
end
)");
    // Both switches are given, and the script sees them as globals: _START_WITH_LOGO becomes false
    // and _START_WITH_LEVEL becomes "lvl2".
    EXPECT_EQ(0, ExitCode(game.Run({ "-noLogo", "-loadLevel", "lvl2" })));
    const std::string log = game.Log();
    const size_t loading = log.find("INFO : Loading main.lua.");
    const size_t starting = log.find("INFO : Starting kestin app.");
    const size_t started = log.find("INFO : Kestin app started.");
    // These must be checked before the order is compared: npos is the largest size_t, so a missing
    // last line would otherwise pass as coming after the others.
    ASSERT_NE(std::string::npos, loading) << log;
    ASSERT_NE(std::string::npos, starting);
    ASSERT_NE(std::string::npos, started);
    EXPECT_LT(loading, starting);
    EXPECT_LT(starting, started);
    // The third word shows that GetApplication() already returns something while StartApplication
    // runs.
    EXPECT_EQ("false lvl2 true", TempDir::Read(game.Path() + "globals.txt"));
    EXPECT_EQ("bye", TempDir::Read(game.Path() + "exit.txt"));
}

TEST(ProgramEntryTest, WithoutSwitchesTheLogoIsOnAndNoLevelIsSet)
{
    GameFolder game;
    game.Write("data/scripts/main.lua", R"(
function StartApplication(app)
    local f = io.open("globals.txt", "w")
    f:write(tostring(_START_WITH_LOGO), " ", tostring(_START_WITH_LEVEL))
    f:close()
    app:PerformExit()
end
)");
    // The level is passed without -noLogo, and the expected "true nil" shows that it is then not
    // handed to the script. The same switch together with -noLogo sets it in the test above.
    EXPECT_EQ(0, ExitCode(game.Run({ "-loadLevel", "x" })));
    EXPECT_EQ("true nil", TempDir::Read(game.Path() + "globals.txt"));
}

// A game whose folders were named on Windows: the names differ in case and
// the script names use back slashes.
TEST(ProgramEntryTest, ScriptsAreFoundWithWindowsFileNames)
{
    GameFolder game;
    // The helper sets a global, so the test can tell that the file really ran and not only that
    // DoFile returned true. On disk it is Data/Scripts/Helper.lua; the script asks for
    // data\scripts\helper.lua, since Lua reads each doubled back slash as one.
    game.Write("Data/Scripts/Helper.lua", "HELPER_RAN = true\n");
    game.Write("Data/Scripts/Main.lua", R"(
function StartApplication(app)
    local f = io.open("names.txt", "w")
    f:write(tostring(DoFile("data\\scripts\\helper.lua")), " ", tostring(HELPER_RAN))
    f:close()
    app:PerformExit()
end
)");
    EXPECT_EQ(0, ExitCode(game.Run()));
    EXPECT_EQ("true true", TempDir::Read(game.Path() + "names.txt")) << game.Log();
}

TEST(ProgramEntryTest, SyntaxErrorIsLoggedAndClosingTheWindowEndsTheRun)
{
    GameFolder game;
    // The parameter list is never closed, so the file does not compile and StartApplication is
    // never defined. The run still has to end with 0, but without the "Starting kestin app." line.
    game.Write("data/scripts/main.lua", "function StartApplication(app\n");
    pid_t pid = game.Start(game.Path() + "kestin", {});
    // Wait until the engine is running, then close the window.
    EXPECT_TRUE(WaitForLog(game, "Lua do file error:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(0, ExitCode(GameFolder::Wait(pid)));
    const std::string log = game.Log();
    EXPECT_NE(std::string::npos, log.find("Lua do file error:"));
    EXPECT_EQ(std::string::npos, log.find("Starting kestin app."));
}

TEST(ProgramEntryTest, HangupAndTerminationEndTheRunLikeClosingTheWindow)
{
    for (int signal : { SIGHUP, SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        // Each signal gets a new folder, so an exit.txt left by the previous round cannot satisfy
        // the check.
        GameFolder game;
        game.Write("data/scripts/main.lua", R"(
function StartApplication(app) end
function ApplicationWillExit(app)
    local f = io.open("exit.txt", "w")
    f:write("bye")
    f:close()
end
)");
        pid_t pid = game.Start(game.Path() + "kestin", {});
        // Signalling before this line appears would test the start-up instead of the running game.
        ASSERT_TRUE(WaitForLog(game, "Kestin app started."));
        ::kill(pid, signal);
        EXPECT_EQ(0, ExitCode(GameFolder::Wait(pid)));
        // The file is written by ApplicationWillExit, so it proves that the signal led to an
        // orderly exit with the script callback run.
        EXPECT_EQ("bye", TempDir::Read(game.Path() + "exit.txt"));
    }
}

// The script collects key=value lines in a table and writes them in one go, so the expected text
// depends on the order of the put calls. tostring turns nil and booleans into text that can be
// joined. In the noConstructor line pcall returns false and a message, but put takes just two
// parameters, so only the false is recorded.
TEST(ProgramEntryTest, ApplicationScriptApiFromGetApplication)
{
    GameFolder game;
    // The error comes at run time, after the first assignment. That assignment stays in effect,
    // which is why definedBefore is 7 and definedAfter is nil although DoFile returns false for
    // the file.
    game.Write("data/scripts/broken.lua", "BEFORE_ERROR = 7\nerror('broken on purpose')\nAFTER_ERROR = 8\n");
    game.Write("data/scripts/ok.lua", "OK_RAN = true\n");
    game.Write("data/scripts/main.lua", R"(
function StartApplication(app)
    local a = GetApplication()
    local lines = {}
    local function put(key, value) lines[#lines + 1] = key .. "=" .. tostring(value) end
    put("width", a:GetScreenWidth())
    put("height", a:GetScreenHeight())
    put("fullScreen", type(a:IsFullScreen()))
    put("mouse", type(GetMousePosX()) .. " " .. type(GetMousePosY()))
    put("documents", type(a:getSavePathToDocuments("notes.txt")))
    put("desktopMissing", a:saveToDesktop("no/such/file.txt", true))
    put("doFileMissing", DoFile("data/scripts/missing.lua"))
    put("doFileError", DoFile("data/scripts/broken.lua"))
    put("definedBefore", BEFORE_ERROR)
    put("definedAfter", AFTER_ERROR)
    put("doFileOk", DoFile("data/scripts/ok.lua"))
    put("okRan", OK_RAN)
    a:DropTextureCache()
    put("noConstructor", pcall(function() return Application() end))
    local f = io.open("api.txt", "w")
    f:write(table.concat(lines, "\n"))
    f:close()
    a:PerformExit()
end
)");
    EXPECT_EQ(0, ExitCode(game.Run()));
    // The app.ini of the fixture names no screen size, so 1024 x 768 is what the game uses without
    // one.
    EXPECT_EQ("width=1024\n"
              "height=768\n"
              "fullScreen=boolean\n"
              "mouse=number number\n"
              "documents=string\n"
              "desktopMissing=false\n"
              "doFileMissing=false\n"
              "doFileError=false\n"
              "definedBefore=7\n"
              "definedAfter=nil\n"
              "doFileOk=true\n"
              "okRan=true\n"
              "noConstructor=false",
        TempDir::Read(game.Path() + "api.txt"))
        << game.Log();
    EXPECT_NE(std::string::npos, game.Log().find("broken on purpose"));
}

TEST(ProgramEntryTest, CrashOfTheRunningGameLeavesAnArchiveInTheGameFolder)
{
    GameFolder game;
    // The first archive name is occupied, so the crash has to go to memory.dmp1.zip and leave this
    // file alone.
    game.Write("memory.dmp0.zip", "taken");
    game.Write("data/scripts/main.lua", "function StartApplication(app) end\n");
    pid_t pid = game.Start(game.Path() + "kestin", {});
    ASSERT_TRUE(WaitForLog(game, "Kestin app started."));
    ::kill(pid, SIGSEGV);
    int status = GameFolder::Wait(pid);
    // The process must die of the signal itself and not turn the crash into an ordinary exit code,
    // so the parent can still see SIGSEGV.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));
    bool found = false;
    const std::string logEntry = ReadZipEntry(game.Path() + "memory.dmp1.zip", "log.txt", &found);
    ASSERT_TRUE(found);
    EXPECT_NE(std::string::npos, logEntry.find("Kestin app started."));
    // Offset 0 means that the archived log is a prefix of the log on disk; the log may have grown
    // after the archive was made.
    EXPECT_EQ(0u, game.Log().find(logEntry));
    EXPECT_NE(std::string::npos,
        ReadZipEntry(game.Path() + "memory.dmp1.zip", "report.txt", &found)
            .find("Kestin marovelles - Tessarine crashed\nReason: signal 11 (SIGSEGV)"));
}

TEST(ProgramEntryTest, ALinkToTheExecutableRunsTheGameOfItsOwnFolder)
{
    // The engine's own folder holds the sample game: a link that were
    // followed would start that one, log elsewhere and crash-report there.
    struct Case {
        const char* name;
        bool throughSearchPath;
    } cases[] = { { "started by its path", false }, { "found through PATH", true } };
    for (const Case& c : cases) {
        GameFolder game;
        // The copy made by the constructor gives way to a link of the same name, so only the
        // link's location points to this folder.
        std::filesystem::remove(game.Path() + "kestin");
        std::filesystem::create_symlink(KESTIN_EXECUTABLE, game.Path() + "kestin");
        game.Write("data/scripts/main.lua", "io.open('ran.txt', 'w'):close()\nfunction StartApplication(app) end\n");
        if (c.throughSearchPath) {
            // execv still receives the full path; only argv[0] becomes the bare "kestin", as a
            // shell would pass it. The search path starts with a folder that does not exist, so a
            // lookup has to go on to the second entry to find the link.
            game.startedAs = "kestin";
            game.searchPath = "/nonexistent:" + game.Path();
        }
        pid_t pid = game.Start(game.Path() + "kestin", {});
        ASSERT_TRUE(WaitForLog(game, "Kestin app started.")) << c.name;
        ::kill(pid, SIGSEGV);
        GameFolder::Wait(pid);
        EXPECT_TRUE(std::filesystem::exists(game.Path() + "ran.txt")) << c.name;
        // The whole list is compared, so a second archive would fail as well as a missing one. In
        // a new folder the numbering starts at 0.
        EXPECT_EQ(game.CrashArchives(), std::vector<std::string> { "memory.dmp0.zip" }) << c.name;
    }
}

TEST(ProgramEntryTest, ScreenSizeAndWaitForDebuggerFromTheCommandLine)
{
    GameFolder game;
    // This stands in for the app.ini the constructor wrote, so the title and the windowed setting
    // have to be given again beside the size.
    game.Write("app.ini",
        std::string("[SYSTEM]\nTitle=") + GameFolder::title + "\nScreen_width=800\nScreen_height=600\nWindowed=1\n");
    game.Write("data/scripts/main.lua", R"(
function StartApplication(app)
    local f = io.open("size.txt", "w")
    f:write(app:GetScreenWidth(), " x ", app:GetScreenHeight())
    f:close()
    app:PerformExit()
end
)");
    EXPECT_EQ(0, ExitCode(game.Run({ "-waitDebugger", "1" })));
    EXPECT_EQ("800 x 600", TempDir::Read(game.Path() + "size.txt"));
    const std::string err = TempDir::Read(game.Path() + "stderr.txt");
    const size_t first = err.find("Waiting for debugger...\n");
    ASSERT_NE(std::string::npos, first);
    // The search resumes one character past the first hit, so any repetition of the message fails
    // the test.
    EXPECT_EQ(std::string::npos, err.find("Waiting for debugger...", first + 1));
}

TEST(ProgramEntryTest, NoWindowEndsWithOneAndAnErrorLine)
{
    GameFolder game;
    game.Write("data/scripts/main.lua", "function StartApplication(app) app:PerformExit() end\n");
    game.videoDriver = "no-such-driver";
    EXPECT_EQ(1, ExitCode(game.Run()));
    const std::string log = game.Log();
    EXPECT_NE(std::string::npos, log.find("ERROR: the game could not start")) << log;
    // The failure comes before the scripts are loaded, so main.lua must not even be mentioned in
    // the log.
    EXPECT_EQ(std::string::npos, log.find("Loading main.lua."));
}

} // namespace

// Show runs 0.1 seconds after the start and Quit 0.3 seconds after that, on a timer attached to
// the box, so the run only ends if the box is on the stack and its timer fires. The script keeps
// no variable for the box, and the forced collections would free it if nothing else held it. Base
// is a global and needs no such care.
TEST(ProgramEntryTest, MessageBoxScreenIsPushedAndATimerEndsTheRun)
{
    GameFolder game;
    game.Write("data/scripts/main.lua", R"(
class 'Box' (Screen)
function Box:__init() Screen.__init(self, "Box") end
function Box:onUpdate(dt) Updates = (Updates or 0) + 1 end
function MessageBoxScreen() return Box() end
function StartApplication(app)
    Base = Screen("Base")
    GetKestin():GetMainScreenStack():Push(Base)
    CreateTimer(0.1, "Show"):AttachTo(Base)
end
-- Once the scripts have started, messages go to the script's screen.
function Show()
    GetKestin():DisplayMessage("Title", "Text")
    collectgarbage("collect")
    collectgarbage("collect")
    CreateTimer(0.3, "Quit"):AttachTo(GetKestin():GetMainScreenStack():Top())
end
function Quit()
    collectgarbage("collect")
    local f = io.open("result.txt", "w")
    f:write(GetKestin():GetMainScreenStack():Top():GetName(), " ", tostring((Updates or 0) > 0))
    f:close()
    GetApplication():PerformExit()
end
)");
    EXPECT_EQ(0, ExitCode(game.Run()));
    EXPECT_EQ("Box true", TempDir::Read(game.Path() + "result.txt")) << game.Log();
}

// Here the box has the named children lblTitle, lblText and btnOk, and "Title" and "Text" must
// reach the first two through DisplayMessage, while the button keeps the "OK" the script gave it.
// Updates is reset to 0 after the collections in Show, so a positive count in Quit proves that
// onUpdate was still called afterwards.
TEST(ProgramEntryTest, DisplayMessageFillsTheBoxAndItsHandlerOutlivesCollections)
{
    GameFolder game;
    game.Write("data/scripts/main.lua", R"(
class 'Box' (Screen)
function Box:__init()
    Screen.__init(self, "Box")
    local panel = CreateSimplePanelSolid("panel", 300, 200, 40, 40, 40, 255)
    self:Add(panel)
    panel:Add(CreateSimpleLabel("lblTitle"))
    local text = CreateTextField()
    text:SetName("lblText")
    panel:Add(text)
    local ok = CreateButton("btnOk", "")
    ok.title = "OK"
    ok:SetAction("OnOk", self)
    self:Add(ok)
end
function Box:onUpdate(dt) Updates = (Updates or 0) + 1 end
function MessageBoxScreen() return Box() end
function StartApplication(app)
    Base = Screen("Base")
    GetKestin():GetMainScreenStack():Push(Base)
    CreateTimer(0.1, "Show"):AttachTo(Base)
end
function Show()
    GetKestin():DisplayMessage("Title", "Text")
    for i = 1, 4 do collectgarbage("collect") end
    Updates = 0
    CreateTimer(0.2, "Quit"):AttachTo(GetKestin():GetMainScreenStack():Top())
end
function Quit()
    for i = 1, 4 do collectgarbage("collect") end
    local box = GetKestin():GetMainScreenStack():Top()
    local title = box:GetChildByName("lblTitle", true)
    local text = box:GetChildByName("lblText", true)
    local ok = box:GetChildByName("btnOk", true)
    local f = io.open("result.txt", "w")
    f:write(box:GetName(), "|", title:GetText(), "|", text.text, "|", ok.title, "|", tostring(Updates > 0))
    f:close()
    GetApplication():PerformExit()
end
)");
    EXPECT_EQ(0, ExitCode(game.Run()));
    EXPECT_EQ("Box|Title|Text|OK|true", TempDir::Read(game.Path() + "result.txt")) << game.Log();
}
