/*
 * Checks the logging and string table functions that scripts call. One test runs a table of
 * verbosity and level pairs through the log gate, another shows that DebugLog bypasses both that
 * gate and the log file, and the last loads string tables from a temporary directory. The
 * verbosity, the main console, the log file and the file system base are process-wide, so the
 * tests set them explicitly or move to a fresh process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/Log.h"
#include "framework/console/Console.h"
#include "framework/script/LogScript.h"
#include "framework/script/ScriptVM.h"
#include "framework/script/StringTableScript.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"

namespace {

bool RunLua(const std::string& code)
{
    return wf::ScriptVM::GetInstance().DoString(code.c_str());
}

TEST(LogScriptTest, VLogGateTable)
{
    lua_State* L = testing_support::OpenScriptState();
    wf::RegisterLogFunctions(L);
    struct Case {
        const char* name;
        int verbosity;
        int level;
        const char* line; // null: nothing written
    } cases[] = {
        { "warning passes at 1", 1, 1, "WARN: text" },
        { "info stopped at 1", 1, 2, nullptr },
        { "debug passes at 4", 4, 3, "DEBUG: text" },
        { "trace passes at 4", 4, 4, "TRACE: text" },
        { "error passes at 0", 0, 0, "ERROR: text" },
        { "negative verbosity stops errors", -1, 0, nullptr },
        { "levels above 4 count as trace", 4, 9, "TRACE: text" },
        { "clamped trace still gated", 3, 9, nullptr },
        { "levels below 0 count as error", 0, -3, "ERROR: text" },
        { "verbosity above 4 lets trace through", 10, 4, "TRACE: text" },
    };
    for (const Case& c : cases) {
        // A new capture per row, so a row expecting nothing cannot see an earlier row's line.
        testing_support::LogCapture log;
        ASSERT_TRUE(RunLua("VSetLogLevel(" + std::to_string(c.verbosity) + ")"));
        // The setter stores the number as given: -1 and 10 are not clamped.
        EXPECT_EQ(ph::logVerbosity, c.verbosity) << c.name;
        // The level is clamped to 0..4 before the gate compares it. Level 9 becomes 4, which
        // passes at verbosity 4 but not at 3, and level -3 becomes 0, which passes at 0.
        ASSERT_TRUE(RunLua("VLog(" + std::to_string(c.level) + ", 'text')"));
        // The line of the setter's own run goes first when logging starts.
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.find("text") != std::string::npos)
                lines.push_back(line);
        if (c.line)
            EXPECT_EQ(lines, std::vector<std::string> { c.line }) << c.name;
        else
            EXPECT_TRUE(lines.empty()) << c.name;
    }
    // Wrong argument types are the binding's script error.
    ph::logVerbosity = 0;
    EXPECT_FALSE(RunLua("VLog('loud', 'text')"));
}

TEST(LogScriptTest, DebugLogGoesToTheConsoleOnly)
{
    // The console is made by the first DebugLog and the file by the first
    // line: both once per process, so watched in a fresh one.
    if (wf::Console::ExistingMainConsole() || ph::IsLoggingSetUp()) {
        // The child runs this same test. There neither condition holds at this point, so it goes
        // on to the body instead of starting another process.
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    testing_support::TempDir temp;
    // Must come before the first logged line, since that line opens the file.
    ph::SetLogFileName(temp.Path() + "Log.log");
    ph::logVerbosity = 4;
    PH_LOG(2, "log opened");
    lua_State* L = testing_support::OpenScriptState();
    wf::RegisterDebugLog(L);
    // Registering the function does not create the console; the first call does.
    ASSERT_EQ(wf::Console::ExistingMainConsole(), nullptr);
    testing_support::LogCapture log;
    ASSERT_TRUE(RunLua("DebugLog('one\\ntwo\\nthree')"));
    wf::Console* console = wf::Console::ExistingMainConsole();
    ASSERT_NE(console, nullptr);
    const auto& lines = console->GetOutputLines();
    // Fatal, because the next checks index three lines.
    ASSERT_GE(lines.size(), 3u);
    // The text is split at line breaks and printed in order, so the last part is the newest and
    // comes first.
    EXPECT_EQ(lines[0], "three");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "one");
    EXPECT_TRUE(log.Lines().empty());
    const std::string file = testing_support::TempDir::Read(temp.Path() + "Log.log");
    EXPECT_NE(file.find("log opened"), std::string::npos);
    // The file was open and receiving lines, so the missing text shows that DebugLog does not
    // write there.
    EXPECT_EQ(file.find("two"), std::string::npos);

    // With the gate shut, DebugLog still prints.
    ph::logVerbosity = -1;
    ASSERT_TRUE(RunLua("DebugLog('still here')"));
    EXPECT_EQ(console->GetOutputLines().front(), "still here");
}

TEST(StringTableScriptTest, LookupsFromLua)
{
    testing_support::TempDir temp;
    // Redirects file lookups for the whole process, so it is cleared again at the end. The checks
    // in between are non-fatal, which makes sure that line is reached.
    ph::FileSystem::Instance()->base = temp.Path();
    temp.Write("lang.txt", "[ZEKSTRINGTABLE]\nTITLE = \"Title\"\nWARNING = \"Loaded\"\n");
    temp.Write("menu.txt", "[ZEKSTRINGTABLE]\nPLAY = \"Play\"\n");
    wf::RegisterStringTables(testing_support::OpenScriptState());
    // WARNING in the default table gives "Warning!" even after a file defines it as "Loaded". A
    // missing key comes back as "$" plus the key, with "|menu|" in front for a loaded named table.
    // A named table that was not loaded gives "$|menu|" whatever the key.
    EXPECT_TRUE(RunLua("assert(GetLocalizedString('WARNING') == 'Warning!')\n"
                       "assert(GetLocalizedString('TITLE') == '$TITLE')\n"
                       "assert(GetLocalizedString('TITLE', 'menu') == '$|menu|')\n"
                       "SetStringTable('lang.txt')\n"
                       "SetNamedStringTable('menu.txt', 'menu')\n"
                       "assert(GetLocalizedString('TITLE') == 'Title')\n"
                       "assert(GetLocalizedString('WARNING') == 'Warning!')\n"
                       "assert(GetLocalizedString('PLAY', 'menu') == 'Play')\n"
                       "assert(GetLocalizedString('TITLE', 'menu') == '|menu|$TITLE')\n"
                       "assert(GetLocalizedString('WARNING', 'menu') == '|menu|$WARNING')"));
    EXPECT_FALSE(RunLua("GetLocalizedString()"));
    ph::FileSystem::Instance()->base.clear();
}

} // namespace
