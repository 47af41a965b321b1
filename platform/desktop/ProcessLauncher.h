#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Starts other programs from an argument vector, never through a shell.
// The platform one uses posix_spawn; tests put a recording one in place.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program (a name without "/" is searched in PATH) with the
    // argument vector (the program's own name first) and the game's
    // environment. A positive id, or 0 when it could not start.
    virtual int64_t Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // True while the process runs; false once it has ended (it is then
    // reaped) or for an unknown id.
    virtual bool IsRunning(int64_t id) = 0;
    // Nobody waits for this process; it is reaped once it ends.
    virtual void Detach(int64_t id) = 0;

    // posix_spawn.
    static ProcessLauncher& Platform();
};

// The launcher the desktop services use: the platform one unless one was set.
ProcessLauncher& CurrentProcessLauncher();
// Borrowed; null restores the platform launcher.
void SetProcessLauncher(ProcessLauncher* launcher);

} // namespace platform
