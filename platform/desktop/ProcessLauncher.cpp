/*
 * Starts programs with posix_spawnp and collects their exit states without blocking. A started
 * process must be polled with IsRunning until it ends or be handed to Detach, otherwise it stays a
 * zombie. Detached ids wait in a list that is swept on each later Start or Detach.
 */
#include "platform/desktop/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace platform {

namespace {

class SpawnLauncher : public ProcessLauncher {
public:
    int64_t Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        ReapDetached();
        if (program.empty())
            return 0;
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // By convention argv[0] names the program, so an empty vector gets the program's name.
        if (argv.empty())
            argv.push_back(const_cast<char*>(program.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return 0;
        return pid;
    }

    bool IsRunning(int64_t id) override
    {
        if (id <= 0)
            return false;
        int status = 0;
        // With WNOHANG, 0 means still running. The ended process's id and the -1 for an unknown
        // child both give false.
        return ::waitpid(static_cast<pid_t>(id), &status, WNOHANG) == 0;
    }

    void Detach(int64_t id) override
    {
        if (id > 0)
            detached.push_back(static_cast<pid_t>(id));
        ReapDetached();
    }

private:
    void ReapDetached()
    {
        detached.erase(std::remove_if(detached.begin(), detached.end(),
                           [](pid_t pid) {
                               int status = 0;
                               // An error also drops the id, so one that can't be waited for
                               // doesn't stay listed.
                               return ::waitpid(pid, &status, WNOHANG) != 0;
                           }),
            detached.end());
    }

    std::vector<pid_t> detached;
};

ProcessLauncher* current = nullptr;

} // namespace

ProcessLauncher& ProcessLauncher::Platform()
{
    static SpawnLauncher launcher;
    return launcher;
}

ProcessLauncher& CurrentProcessLauncher()
{
    return current ? *current : ProcessLauncher::Platform();
}

void SetProcessLauncher(ProcessLauncher* launcher)
{
    current = launcher;
}

} // namespace platform
