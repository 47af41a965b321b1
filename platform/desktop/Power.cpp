/*
 * Translates SDL's power report into the numbers of GetSystemPowerStatus; a null output pointer is
 * skipped.
 */
#include "platform/desktop/Power.h"

#include <SDL.h>

namespace platform {

bool GetPowerStatus(int32_t* acLine, int32_t* batteryFlag, int32_t* percent)
{
    int seconds = -1;
    int pct = -1;
    SDL_PowerState state = SDL_GetPowerInfo(&seconds, &pct);
    if (state == SDL_POWERSTATE_UNKNOWN)
        return false;
    // Charging, charged and no battery all count as mains.
    if (acLine)
        *acLine = (state == SDL_POWERSTATE_ON_BATTERY) ? 0 : 1;
    if (batteryFlag)
        *batteryFlag = (state == SDL_POWERSTATE_NO_BATTERY) ? 128 : 0;
    // SDL gives -1 for an unknown charge, reported here as 255.
    if (percent)
        *percent = pct < 0 ? 255 : pct;
    return true;
}

} // namespace platform
