#pragma once

#include <cstdint>

namespace wf::script {

// A script number as a 32-bit colour: truncated toward zero and wrapped
// modulo 2^32, so 0x80000000 and above round-trip; not finite gives 0.
uint32_t ColorFromNumber(double value);

} // namespace wf::script
