#include "platform/crash/Debugger.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform {

bool IsDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const char key[] = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, sizeof(key) - 1, key) == 0)
            return std::atol(line.c_str() + sizeof(key) - 1) != 0;
    }
    return false;
}

void WriteDebuggerOutput(const std::string& text)
{
    const char* bytes = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace platform
