#pragma once

#include <string>

namespace ph {

// The engine's string: 8-bit bytes, no character set interpreted.
using string = std::string;

} // namespace ph
