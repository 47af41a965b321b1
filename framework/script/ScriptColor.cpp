/*
 * Reduces a double to 32 colour bits before the cast, because casting an out-of-range double to an
 * integer is undefined.
 */
#include "framework/script/ScriptColor.h"

#include <cmath>

namespace wf::script {

uint32_t ColorFromNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double range = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), range);
    // fmod keeps the sign of its input: -1 stays -1 and becomes 4294967295, or 0xFFFFFFFF.
    if (wrapped < 0)
        wrapped += range;
    return static_cast<uint32_t>(wrapped);
}

} // namespace wf::script
