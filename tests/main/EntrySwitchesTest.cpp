/*
 * Feeds whole command lines to the switch parser and compares the four values it gives back with
 * those in a table, so a new case needs only a new row. A second test joins an argument vector
 * into one text and passes that text to the same parser, which shows how the two functions fit
 * together.
 */
#include "main/EntrySwitches.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    const char* name;
    const char* commandLine;
    bool wait;
    // Stays 20 when no value follows the switch; a value that is not a number gives 0 instead.
    int waitCount;
    bool noLogo;
    const char* level;
};

// The word after -waitDebugger is read as its value but not used up: "-waitDebugger -noLogo" gives
// count 0 and still sets noLogo. The word after -loadLevel is used up, so "-loadLevel -noLogo"
// loads "-noLogo" and leaves noLogo false.
const SwitchCase cases[] = {
    { "empty", "", false, 20, false, "" },
    { "blanks only", "   ", false, 20, false, "" },
    { "all three", "-waitDebugger 5 -noLogo -loadLevel lvl2", true, 5, true, "lvl2" },
    { "wait last takes no value", "-noLogo -waitDebugger", true, 20, true, "" },
    { "wait zero", "-waitDebugger 0", true, 0, false, "" },
    { "wait negative", "-waitDebugger -3", true, -3, false, "" },
    { "wait value not a number", "-waitDebugger soon", true, 0, false, "" },
    { "wait value is also a switch", "-waitDebugger -noLogo", true, 0, true, "" },
    { "wait value is load level", "-waitDebugger -loadLevel lvl3", true, 0, false, "lvl3" },
    { "load level last takes no value", "-loadLevel", false, 20, false, "" },
    { "one-character level is still read", "-loadLevel x", false, 20, false, "x" },
    { "level value is not a switch", "-loadLevel -noLogo", false, 20, false, "-noLogo" },
    { "two blanks between", "-noLogo  -loadLevel  lvl2", false, 20, true, "lvl2" },
    { "written together", "-loadLevellvl2 -noLogo", false, 20, true, "" },
    { "case-sensitive", "-nologo -LoadLevel lvl2 -waitdebugger", false, 20, false, "" },
    { "twice", "-noLogo -noLogo", false, 20, true, "" },
    { "tab is part of a token", "-noLogo\t-loadLevel lvl2", false, 20, false, "" },
    { "quotes are ordinary", "-loadLevel \"my level\"", false, 20, false, "\"my" },
    { "later level wins", "-loadLevel a1 -loadLevel b2", false, 20, false, "b2" },
    { "unknown tokens ignored", "game.exe -fast -noLogo", false, 20, true, "" },
};

TEST(EntrySwitchesTest, Table)
{
    for (const SwitchCase& c : cases) {
        // All rows fail at the same lines below, so the trace is what tells them apart.
        SCOPED_TRACE(c.name);
        EntrySwitches s = ParseEntrySwitches(c.commandLine);
        EXPECT_EQ(c.wait, s.waitForDebugger);
        EXPECT_EQ(c.waitCount, s.waitCount);
        EXPECT_EQ(c.noLogo, s.noLogo);
        EXPECT_EQ(c.level, s.levelName);
    }
}

TEST(EntrySwitchesTest, CommandLineIsArgumentsJoinedWithOneBlank)
{
    // The first element is the program path, which the joined text leaves out.
    const char* argv[] = { "/game/kestin", "-loadLevel", "my level", "-noLogo" };
    EXPECT_EQ("-loadLevel my level -noLogo", JoinCommandLine(4, argv));
    EXPECT_EQ("", JoinCommandLine(1, argv));
    // An argument with a blank inside splits into two tokens, as on Windows.
    EXPECT_EQ("my", ParseEntrySwitches(JoinCommandLine(4, argv)).levelName);
}

} // namespace
