// Script mistakes run as a game author makes them: each game ends by itself
// with exit code 0 and no crash archive, the mistake logged where one is due.
#include "GameFolder.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using main_tests::GameFolder;
using testing_support::ExitCode;
using testing_support::TempDir;

// Every game: a screen on the stack, Later(f) runs f a few frames on, and
// Report writes the outcome and ends the run.
const char* const prelude = R"(
function Later(f, seconds)
    local t = CreateTimer(seconds or 0.1, f)
    t:AttachTo(Host)
end
function Report(text)
    local f = io.open("result.txt", "w")
    f:write(tostring(text))
    f:close()
    GetApplication():PerformExit()
end
function Stale(value, read)
    return pcall(read or function() return value.x end)
end
function StartApplication(app)
    Host = GameScreen("host")
    app:GetMainScreenStack():Push(Host)
    Host:Enter()
    Setup(app)
end
)";

// One game per row. The script is appended to the prelude, so it must define a global Setup, which
// StartApplication calls once the host screen is up. The name also becomes the test's name, so two
// rows must still differ after their punctuation is replaced.
struct Mistake {
    const char* name;
    const char* script;
    // What Report wrote.
    const char* result;
    // A line the log must hold; empty for none.
    const char* logged;
};

// Matched as a substring. In the last row the caught message continues with " (SpriteElement)",
// and the log check still finds this part.
const char* const deadLine = "script object used after the engine destroyed it";

// Stale passes on pcall's results and Report keeps the first, so "false" means that reading the
// value raised an error and "true" that the object was still alive. In the add-ref row "true
// false" shows the sprite living through the first Later on the script's own reference, and dead
// by the second, after S:Release(). The exit tests below pick rows 9 and 11 by index, so a row
// inserted before them shifts those tests to another script; add new rows at the end.
const Mistake mistakes[] = {
    { "factory result after its pool", "function Setup() S = CreateSprite() Later(function() Report(Stale(S)) end) end",
        "false", deadLine },
    { "autorelease twice",
        "function Setup() S = SpriteElement() S:Autorelease() S:Autorelease()\n"
        "Later(function() Report(Stale(S)) end) end",
        "true", "Autorelease ignored: the script holds no reference to this object" },
    { "a screen returned twice by its factory",
        "menu = Screen('menu') function MenuScreen() return menu end\n"
        "function Setup() CreateScreen('MenuScreen') CreateScreen('MenuScreen')\n"
        "Later(function() Report(menu:GetName()) end) end",
        "menu", "" },
    { "release of a factory result",
        "function Setup() S = CreateSprite() S:Release() Later(function() Report(Stale(S)) end) end", "false",
        "Release ignored: the script holds no reference to this object" },
    { "add-ref and release by hand",
        "function Setup() S = CreateSprite() S:AddRef()\n"
        "Later(function() local alive = Stale(S) S:Release() pcall(S.Release, S)\n"
        "Later(function() Report(tostring(alive) .. ' ' .. tostring(Stale(S))) end) end) end",
        "true false", "" },
    { "a timer kept only in a variable",
        "function Setup() T = CreateTimer(0.5, 'Nothing')\n"
        "Later(function() Report(Stale(T, function() return T:GetTimeToFire() end)) end) end",
        "false", deadLine },
    { "a one-shot timer after it fired",
        "function Setup() T = CreateTimer(0.01, function() end) T:AttachTo(Host)\n"
        "Later(function() Report(Stale(T, function() return T.cyclic end)) end, 0.3) end",
        "false", deadLine },
    { "a game object after RemoveObject",
        "function Setup() O = Host:CreateObject('o', nil, 1, 2, 0, 0, 1, 1) Host:RemoveObject('o')\n"
        "Later(function() Report(Stale(O)) end) end",
        "false", deadLine },
    { "a child found by name after Destroy",
        "function Setup() local s = CreateSprite() s:SetName('c') Host:Add(s)\n"
        "C = Host:GetChildByName('c', true) C:Destroy()\n"
        "Later(function() Report(Stale(C)) end) end",
        "false", deadLine },
    { "the stack used after it was released",
        "function Setup(app) Stack = app:GetMainScreenStack() Later(function() Report('exit') end) end\n"
        "function ApplicationWillExit() local f = io.open('exit.txt', 'w')\n"
        "f:write(tostring(Stale(Stack, function() return Stack:Top() end))) f:close() end",
        "exit", "" },
    { "a script screen left in the console at exit",
        "function Setup() local s = Screen('overlay') s:Autorelease() Console:Add(s)\n"
        "Later(function() Report('exit') end) end",
        "exit", "" },
    { "a profile writer never released",
        "function Setup() CreateProfileSerializer('save.dat'):WriteNumber(1)\n"
        "Later(function() Report('exit') end) end",
        "exit", "" },
    { "a message box screen that is a number",
        "function MessageBoxScreen() return 5 end\n"
        "function Setup(app) Later(function() app:DisplayMessage('t', 'x')\n"
        "Report(app:GetMainScreenStack():Top():GetName()) end) end",
        "host", "ERROR: script call function MessageBoxScreen cast failed error" },
    { "the error a script catches for a dead value",
        "function Setup() S = CreateSprite() Later(function()\n"
        "local ok, message = pcall(function() return S.x end) Report(message:match('script object.*')) end) end",
        "script object used after the engine destroyed it (SpriteElement)", deadLine },
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Mistake.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Mistake& mistake, std::ostream* out)
{
    *out << mistake.name;
}

class ScriptMistakeTest : public ::testing::TestWithParam<Mistake> { };

// Runs the row's script as a whole game, then judges it from what is left in the folder: exit
// code, crash archives, result.txt and log. The checks are EXPECTs, so one failing run reports all
// its symptoms together.
TEST_P(ScriptMistakeTest, TheGameGoesOnAndEndsCleanly)
{
    const Mistake& mistake = GetParam();
    GameFolder game;
    // The row can follow the prelude although StartApplication calls Setup, because Lua looks up a
    // global function when the call runs, not when the caller is defined.
    game.Write("data/scripts/main.lua", std::string(prelude) + mistake.script + "\n");
    EXPECT_EQ(0, ExitCode(game.Run())) << game.Log();
    EXPECT_TRUE(game.CrashArchives().empty());
    EXPECT_EQ(mistake.result, TempDir::Read(game.Path() + "result.txt")) << game.Log();
    // An empty string starts with its terminating zero, so rows without a due line skip the
    // search.
    if (*mistake.logged) {
        EXPECT_NE(std::string::npos, game.Log().find(mistake.logged)) << game.Log();
    }
    // Checked for each row, including those that expect no particular line.
    EXPECT_EQ(std::string::npos, game.Log().find("Lua do file error")) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptMistakeTest, ::testing::ValuesIn(mistakes), [](const ::testing::TestParamInfo<Mistake>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "autorelease
        // twice" becomes "autorelease_twice".
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// What the exit-time cases leave behind.
TEST(ScriptMistakeExitTest, TheStackValueRaisesInApplicationWillExit)
{
    GameFolder game;
    // Row 9 is the stack used after its release. The table test sees its "exit" result; this one
    // reads the second file, written by the script's ApplicationWillExit.
    game.Write("data/scripts/main.lua", std::string(prelude) + mistakes[9].script + "\n");
    EXPECT_EQ(0, ExitCode(game.Run()));
    // "false" is pcall reporting that Stack:Top() raised an error instead of reaching a destroyed
    // stack.
    EXPECT_EQ("false", TempDir::Read(game.Path() + "exit.txt")) << game.Log();
    EXPECT_NE(std::string::npos, game.Log().find(deadLine));
}

TEST(ScriptMistakeExitTest, AnAbandonedProfileLeavesNoTemporaryFile)
{
    GameFolder game;
    // Row 11 creates a serializer for save.dat, writes one number and drops it without a release.
    game.Write("data/scripts/main.lua", std::string(prelude) + mistakes[11].script + "\n");
    EXPECT_EQ(0, ExitCode(game.Run()));
    // The search is for a substring, so a leftover whose name merely contains save.dat, with a
    // prefix or suffix, fails as well as the file itself.
    for (const auto& entry : std::filesystem::directory_iterator(game.UserFolder()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("save.dat")) << entry.path();
}

} // namespace
