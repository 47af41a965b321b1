/*
 * Crashes child processes on purpose and checks what the crash reporting leaves behind. A test
 * forks a child that opens a log, installs the reporting and then dies; the parent reads the wait
 * status, the zip archive and the log from the shared temporary folder. The child must still die
 * from the original signal, so that whoever started it sees a crash and not a normal exit. The
 * archive path is chosen once per process, which is why most setups happen in a child.
 */
#include "game/app/CrashReporting.h"
#include "base/Log.h"
#include "platform/crash/CrashReporter.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using testing_support::ReadZipEntry;
using testing_support::TempDir;

// Runs body in a child process; returns its wait status.
int RunChild(const std::function<void()>& body)
{
    // The child leaves through _exit, so it runs none of the exit handlers or test framework code
    // it inherited. A status of 0 means that body returned and 99 that it threw; neither counts as
    // a signal, so a crash that fails to happen is noticed.
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(99);
        }
        ::_exit(0);
    }
    int status = 0;
    if (!testing_support::WaitForChild(pid, 60, &status))
        ADD_FAILURE() << "the child did not end";
    return status;
}

void StartLog(const TempDir& dir, int lines)
{
    ph::SetLogFileName(dir.Path() + "Log.log");
    ph::logVerbosity = 4;
    for (int i = 0; i < lines; ++i)
        PH_LOG(2, "line " << i << " before the crash " << std::string(100, 'x'));
}

// Writes to address 16, which the report shows as fault address 0x10. The volatile accesses keep
// the compiler from dropping the write.
[[gnu::noinline]] void Segfault()
{
    // Not null, so no sanitizer reports it before the fault itself.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

TEST(CrashReportingTest, SegfaultWritesNextFreeArchiveWithTheLog)
{
    TempDir dir;
    // Numbers 0 and 1 are in use, so the archive must become memory.dmp2.zip and the two old files
    // must keep their content.
    dir.Write("memory.dmp0.zip", "taken");
    dir.Write("memory.dmp1.zip", "taken");
    int status = RunChild([&] {
        // The log has to be open and filled before the crash, since the archive takes its copy
        // from it.
        StartLog(dir, 2000);
        SetupCrashReporting(dir.Path(), "Test game");
        Segfault();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));

    EXPECT_EQ("taken", TempDir::Read(dir.Path() + "memory.dmp0.zip"));
    EXPECT_EQ("taken", TempDir::Read(dir.Path() + "memory.dmp1.zip"));
    const std::string archive = dir.Path() + "memory.dmp2.zip";
    bool found = false;
    std::string logEntry = ReadZipEntry(archive, "log.txt", &found);
    ASSERT_TRUE(found);
    // The log as it was at the crash; the handler's own line follows it.
    std::string log = TempDir::Read(dir.Path() + "Log.log");
    ASSERT_GT(logEntry.size(), 200000u);
    EXPECT_EQ(log.substr(0, logEntry.size()), logEntry);
    EXPECT_NE(std::string::npos, logEntry.find("line 1999 before the crash"));
    // The search starts behind the archived part, because the line about the saved snapshot is
    // written after the copy is taken.
    EXPECT_NE(std::string::npos, log.find("INFO : crash snapshot saved " + archive, logEntry.size()));

    std::string report = ReadZipEntry(archive, "report.txt", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(0u, report.find("Test game crashed\n"));
    EXPECT_NE(std::string::npos, report.find("Reason: signal 11 (SIGSEGV), fault address 0x0000000000000010\n"));
    EXPECT_NE(std::string::npos, report.find("\nBacktrace:\n  0x"));
}

// A crash in a process whose heap cannot give memory any more (as when it
// stopped inside the allocator, holding its lock) still leaves the archive
// and the log line: the archive is written by a process of its own.
TEST(CrashReportingTest, ACrashWithAnUnusableHeapStillLeavesTheArchive)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process when memory runs out";
#else
    TempDir dir;
    int status = RunChild([&] {
        StartLog(dir, 10);
        SetupCrashReporting(dir.Path(), "Test game");
        // Set after the setup, which may still need memory. From here on the process cannot map
        // more, while the memory it already has stays usable.
        struct rlimit none = { 0, 0 };
        ::setrlimit(RLIMIT_AS, &none);
        ::setrlimit(RLIMIT_DATA, &none);
        Segfault();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));
    const std::string archive = dir.Path() + "memory.dmp0.zip";
    bool found = false;
    EXPECT_NE(std::string::npos, ReadZipEntry(archive, "log.txt", &found).find("line 9 before the crash"));
    EXPECT_NE(std::string::npos, ReadZipEntry(archive, "report.txt", &found).find("Reason: signal 11 (SIGSEGV)"));
    EXPECT_NE(std::string::npos, TempDir::Read(dir.Path() + "Log.log").find("INFO : crash snapshot saved " + archive));
#endif
}

TEST(CrashReportingTest, UncaughtExceptionTakesTheTerminatePath)
{
    TempDir dir;
    int status = RunChild([&] {
        StartLog(dir, 1);
        SetupCrashReporting(dir.Path(), "Test game");
        try {
            throw std::runtime_error("lost dragon");
        } catch (...) {
            // Called inside the handler, where the exception is still current and its text can be
            // read for the report. Letting it escape instead would end in the catch of RunChild
            // and exit with 99.
            std::terminate();
        }
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGABRT, WTERMSIG(status));
    bool found = false;
    std::string report = ReadZipEntry(dir.Path() + "memory.dmp0.zip", "report.txt", &found);
    ASSERT_TRUE(found);
    EXPECT_NE(std::string::npos, report.find("Reason: std::terminate (uncaught exception: lost dragon)\n"));
    EXPECT_NE(std::string::npos, ReadZipEntry(dir.Path() + "memory.dmp0.zip", "log.txt", &found).find("line 0"));
    EXPECT_TRUE(found);
}

TEST(CrashReportingTest, EachFatalSignalIsReportedAndKeepsItsExitStatus)
{
    for (int sig : { SIGBUS, SIGILL, SIGFPE, SIGABRT }) {
        SCOPED_TRACE(sig);
        // A new folder for each signal, so that number 0 is free every time.
        TempDir dir;
        int status = RunChild([&] {
            StartLog(dir, 1);
            SetupCrashReporting(dir.Path(), "Test game");
            ::raise(sig);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        // If the handler swallowed the signal, raise would return and the child would exit with 0
        // instead.
        EXPECT_EQ(sig, WTERMSIG(status));
        bool found = false;
        std::string report = ReadZipEntry(dir.Path() + "memory.dmp0.zip", "report.txt", &found);
        EXPECT_TRUE(found);
        EXPECT_NE(std::string::npos, report.find("Reason: signal " + std::to_string(sig) + " ("));
    }
}

TEST(CrashReportingTest, EmptyLogGivesEmptyEntry)
{
    TempDir dir;
    // The log file exists but is empty, and the child writes nothing to it before the crash.
    const std::string logPath = dir.Write("Log.log", "");
    int status = RunChild([&] {
        ph::SetLogFileName(logPath);
        SetupCrashReporting(dir.Path(), "Test game");
        Segfault();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    bool found = false;
    EXPECT_EQ("", ReadZipEntry(dir.Path() + "memory.dmp0.zip", "log.txt", &found));
    // Checked along with the text, so that an entry that is present but empty is told apart from
    // one that is absent.
    EXPECT_TRUE(found);
}

TEST(CrashReportingTest, LinkPlacedAtTheArchiveNameIsNeverFollowed)
{
    TempDir dir;
    const std::string victim = dir.Path() + "victim";
    // The link dangles: its target does not exist. A check that follows links would take the name
    // for free, and opening it for writing would then create the victim file.
    ASSERT_EQ(0, ::symlink(victim.c_str(), (dir.Path() + "memory.dmp0.zip").c_str()));
    int status = RunChild([&] {
        StartLog(dir, 1);
        SetupCrashReporting(dir.Path(), "Test game");
        Segfault();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));
    // The victim must not have been created, and the archive goes to the next number instead.
    EXPECT_NE(0, ::access(victim.c_str(), F_OK));
    bool found = false;
    ReadZipEntry(dir.Path() + "memory.dmp1.zip", "log.txt", &found);
    EXPECT_TRUE(found);
}

TEST(CrashReportingTest, WatchdogEndsAHangingHandlerWithTheCrashStatus)
{
    TempDir dir;
    int status = RunChild([&] {
        SetupCrashReporting(dir.Path(), "Test game");
        // One second is far below the 60 that RunChild allows, so a watchdog that does not fire
        // shows up as a child that did not end.
        platform::SetCrashWatchdogSeconds(1);
        platform::SetCrashPreErrorHandler(
            [](void*) {
                // The loop is needed because pause returns after a caught signal.
                for (;;)
                    ::pause();
            },
            nullptr);
        Segfault();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status));
}

// Runs the setup in the test process itself, so it belongs after the tests that fork: a child
// would inherit the path chosen here and its own setup would keep it.
TEST(CrashReportingTest, SetupPicksTheFirstFreeNumberOnce)
{
    TempDir dir;
    dir.Write("memory.dmp0.zip", "taken");
    SetupCrashReporting(dir.Path(), "Test game");
    EXPECT_EQ(dir.Path() + "memory.dmp1.zip", GetCrashArchivePath());
    TempDir other;
    // A second setup, even with another folder, leaves the path from the first one in force.
    SetupCrashReporting(other.Path(), "Test game");
    EXPECT_EQ(dir.Path() + "memory.dmp1.zip", GetCrashArchivePath());
}

} // namespace
