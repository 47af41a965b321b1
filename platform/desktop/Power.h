#pragma once

#include <cstdint>

namespace platform {

// GetSystemPowerStatus stand-in: AC line status (1 on mains), battery flag
// (128 = no battery) and battery percentage; false when unknown.
bool GetPowerStatus(int32_t* acLine, int32_t* batteryFlag, int32_t* percent);

} // namespace platform
