#pragma once

#include <string>

namespace platform {

// The executable's folder from /proc/self/exe, ending in "/"; "./" when unknown.
std::string GetModuleFolder();

} // namespace platform
