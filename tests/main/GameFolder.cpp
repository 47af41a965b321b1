/*
 * Builds a temporary game folder, launches the game there in a forked child and collects what the
 * run leaves behind. Before exec the child gets its own data home, SDL drivers and stderr file, so
 * its output lands below the folder. Start returns the child's pid, which goes to Wait for the raw
 * wait status, while WaitForLog watches a game that is still running.
 */
#include "GameFolder.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace main_tests {

const char* const GameFolder::title = "Fixture: Game";

GameFolder::GameFolder()
{
    std::filesystem::copy_file(KESTIN_EXECUTABLE, dir.Path() + "kestin");
    dir.Write("play.url", "[InternetShortcut]\r\n");
    dir.Write("app.ini", std::string("[SYSTEM]\nTitle=") + title + "\nWindowed=1\n");
}

std::vector<std::string> GameFolder::CrashArchives() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // Searching only at position 0 makes this a prefix test: "memory.dmp0.zip" is listed,
        // "old-memory.dmp" is not.
        if (name.rfind("memory.dmp", 0) == 0)
            names.push_back(name);
    }
    return names;
}

pid_t GameFolder::Start(const std::string& executable, const std::vector<std::string>& arguments) const
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.Path().c_str()) != 0)
            ::_exit(120);
        ::setenv("XDG_DATA_HOME", (dir.Path() + "home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!searchPath.empty())
            ::setenv("PATH", searchPath.c_str(), 1);
        // The debugger channel and message-box fallback, kept for the test.
        int err = ::open((dir.Path() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        // argv[0] may differ from the path handed to execv, so a test can imitate a start by bare
        // name.
        argv.push_back(const_cast<char*>(startedAs.empty() ? executable.c_str() : startedAs.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(executable.c_str(), argv.data());
        ::_exit(121);
    }
    return pid;
}

int GameFolder::Wait(pid_t pid, int seconds)
{
    int status = 0;
    if (!testing_support::WaitForChild(pid, seconds, &status)) {
        ADD_FAILURE() << "the game did not end";
        return -1;
    }
    // This is the raw wait status, to be taken apart with ExitCode or the W* macros.
    return status;
}

bool WaitForLog(const GameFolder& game, const std::string& text)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The log is read afresh on each pass, and before the deadline check, so text already present
    // succeeds at once.
    while (game.Log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace main_tests
