/*
 * Runs child processes for tests and reads single zip entries. RunCurrentTestInFreshProcess forks,
 * marks the child through an environment variable and executes the same program filtered to one
 * test; WaitForChild polls for its end and ExitCode folds the wait status into one int. The marker
 * also stops such a child from starting another.
 */
#include "support/ChildProcess.h"

#include <minizip/unzip.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace testing_support {

bool WaitForChild(pid_t pid, int seconds, int* status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    *status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the deadline can be checked
    // between sleeps.
    while (::waitpid(pid, status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int ExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

const char freshMarker[] = "KESTIN_TEST_FRESH_PROCESS";

} // namespace

bool IsFreshProcess()
{
    return std::getenv(freshMarker) != nullptr;
}

int RunCurrentTestInFreshProcess(int seconds)
{
    if (IsFreshProcess())
        return -2;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return -1;
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    pid_t pid = ::fork();
    // The child reaches _exit only when execl fails; 127 then comes back as its exit code, without
    // running exit handlers copied from the parent.
    if (pid == 0) {
        ::setenv(freshMarker, "1", 1);
        ::execl("/proc/self/exe", "fresh", filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || !WaitForChild(pid, seconds, &status))
        return -1;
    return ExitCode(status);
}

std::string ReadZipEntry(const std::string& archive, const char* entry, bool* found)
{
    *found = false;
    unzFile zip = unzOpen(archive.c_str());
    if (!zip)
        return {};
    std::string bytes;
    if (unzLocateFile(zip, entry, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n;
        // Closing the entry reports a checksum mismatch, so found needs both a regular end of data
        // (n == 0) and a good close.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        *found = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
    }
    unzClose(zip);
    return bytes;
}

} // namespace testing_support
