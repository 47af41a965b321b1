/*
 * Checks the verbosity gate of PH_LOG, the mapping of levels, and the shape and position of lines
 * in the log file. The state behind this belongs to the whole process: tests that change
 * ph::logVerbosity set it back to 0, and the two file tests need a process in which nothing has
 * been logged yet. When logging is already set up, they run themselves again in a new process and
 * judge only its exit code.
 */
#include "base/Log.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct GateCase {
    int verbosity;
    int level;
    bool written;
};

TEST(LogTest, GateTable)
{
    const GateCase cases[] = {
        { 0, 0, true },
        { 0, 1, false },
        { 0, 4, false },
        { 2, 2, true },
        { 2, 3, false },
        { 4, 4, true },
        { -1, 0, false },
    };
    testing_support::LogCapture log;
    for (const GateCase& c : cases) {
        // Without this, a line captured for an earlier row would satisfy Contains for a row that
        // writes nothing.
        log.Clear();
        ph::logVerbosity = c.verbosity;
        PH_LOG(c.level, "gate " << c.level);
        EXPECT_EQ(log.Contains("gate "), c.written) << "verbosity " << c.verbosity << " level " << c.level;
    }
    ph::logVerbosity = 0;
}

TEST(LogTest, FileStartsWithLogStartedAndUsesThePattern)
{
    // The first line of a process sets the log up: an earlier test's line
    // means the file is checked in a fresh process.
    if (ph::IsLoggingSetUp()) {
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    testing_support::TempDir dir;
    ph::SetLogFileName(dir.Path() + "Log.log");
    ph::logVerbosity = 0;
    PH_LOG(0, "first error " << 42);
    ph::logVerbosity = 4;
    PH_LOG(1, "a warning");
    PH_LOG(3, "a debug line");
    PH_LOG(4, "a trace line");
    PH_LOG(9, "gated out");
    {
        // Building the record directly goes round the gate that stopped the line above. Level 9
        // comes out as TRACE, and the block ends the record before the file is read.
        ph::LogRecord outOfRange(9);
        outOfRange.stream << "clamped to trace";
    }
    ph::logVerbosity = 0;

    std::string text = testing_support::TempDir::Read(dir.Path() + "Log.log");
    // INFO and WARN carry a trailing space, so level names are five characters wide and the
    // messages line up.
    const std::regex line("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (INFO |ERROR|WARN |DEBUG|TRACE): (.*)");
    std::vector<std::string> levels, messages;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline has to stop the test here: npos + 1 wraps to 0, and the
        // loop would start over for ever.
        ASSERT_NE(end, std::string::npos);
        std::smatch m;
        std::string l = text.substr(start, end - start);
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        levels.push_back(m[1]);
        messages.push_back(m[2]);
        start = end + 1;
    }
    EXPECT_EQ(levels, (std::vector<std::string> { "INFO ", "ERROR", "WARN ", "DEBUG", "TRACE", "TRACE" }));
    EXPECT_EQ(messages,
        (std::vector<std::string> {
            "[Log started]", "first error 42", "a warning", "a debug line", "a trace line", "clamped to trace" }));
}

TEST(LogTest, LinesGoToTheEndWhenAnotherInstanceEmptiesTheFile)
{
    if (ph::IsLoggingSetUp()) {
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    testing_support::TempDir dir;
    const std::string path = dir.Write("Log.log", "left by an earlier run\n");
    ph::SetLogFileName(path);
    ph::logVerbosity = 0;
    PH_LOG(0, "before the second start");
    // A second instance starting with the same per-user folder.
    dir.Write("Log.log", "");
    // Writing at the old offset would leave a gap of zero bytes at the front of the emptied file.
    // Matching the whole text, not just searching it, rules that out.
    PH_LOG(0, "after the second start");

    std::string text = testing_support::TempDir::Read(path);
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d ERROR: after the second start\n")))
        << text;
}

TEST(LogTest, LevelMapClamps)
{
    EXPECT_EQ(ph::LoggerLevelForLevel(-3), ph::LoggerLevelForLevel(0));
    EXPECT_EQ(ph::LoggerLevelForLevel(0), 40000);
    EXPECT_EQ(ph::LoggerLevelForLevel(2), 20000);
    EXPECT_EQ(ph::LoggerLevelForLevel(4), 0);
    EXPECT_EQ(ph::LoggerLevelForLevel(17), 0);
}

} // namespace
