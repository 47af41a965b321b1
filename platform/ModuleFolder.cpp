/*
 * Resolves the /proc/self/exe link and cuts the path after its last slash.
 */
#include "platform/ModuleFolder.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string GetModuleFolder()
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a completely filled buffer counts as
    // unknown.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return "./";
    std::string path(buffer.data(), static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace platform
