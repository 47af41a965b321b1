/*
 * Switches between windowed and full screen and decides when full screen is compulsory.
 * CheckForcedFullScreen compares the requested size with the desktop and stores the result as a
 * flag, which the toggle check and SetFullScreen then obey. Because the flag is stored, the check
 * has to run again after either size changes.
 */
#include "base/AutoreleasePool.h"
#include "base/Bits.h"
#include "base/Log.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Application.h"
#include "framework/app/StringTableRegistry.h"

namespace wf {

bool Application::IsFullScreen()
{
    // Without an engine core the application counts as windowed.
    return core && !core->System_GetFlag(Flag_Windowed);
}

bool Application::CanToggleFullScreen()
{
    ph::AutoreleasePool pool;
    // A forced application that is still windowed passes, since the switch to full screen is the
    // one it needs.
    if (IsFullScreen() && IsFullScreenForced()) {
        DisplayMessage(StringTableRegistry::Instance().GetLocalizedString("WARNING"),
            StringTableRegistry::Instance().GetLocalizedString("CANNOT_SWITCH_WINDOWED"));
        return false;
    }
    return true;
}

void Application::OnFullScreenChanged()
{
    if (core)
        core->Cfg_WriteInt("SYSTEM", "Windowed", IsFullScreen() ? 0 : 1);
}

void Application::SetFullScreen(bool on)
{
    if (!core || IsFullScreen() == on)
        return;
    PH_LOG(2, "Trying switch fullscreen mode " << (on ? 1 : 0));
    if (!on && IsFullScreenForced()) {
        PH_LOG(2, "Cannot switch to windowed.");
        DisplayMessage(StringTableRegistry::Instance().GetLocalizedString("WARNING"),
            StringTableRegistry::Instance().GetLocalizedString("CANNOT_SWITCH_WINDOWED"));
    } else {
        // The core's flag has the opposite sense: full screen on means windowed off.
        core->System_SetFlag(Flag_Windowed, !on);
        // The core may not reach the mode; what is stored is what it reached.
        core->Cfg_WriteInt("SYSTEM", "Windowed", IsFullScreen() ? 0 : 1);
    }
    // The mode asked for, also after a refusal.
    PH_LOG(2, "Switch fullscreen mode complete " << (on ? 1 : 0));
}

void Application::CheckForcedFullScreen()
{
    if (stateFlags & ForcingFullScreenFlag)
        return;
    // Reaching the desktop in one direction is enough: 1280 x 720 on a 1280 x 1024 desktop is
    // forced. A desktop side of 0 forces nothing.
    const bool forced = (desktopWidth > 0 && requestedWidth >= desktopWidth)
        || (desktopHeight > 0 && requestedHeight >= desktopHeight);
    ph::SetBits(stateFlags, FullScreenForcedFlag, forced);
    if (!forced || IsFullScreen())
        return;
    PH_LOG(2, "Forcing fullscreen mode.");
    // The flag keeps the focus gain that follows the box from forcing again.
    stateFlags |= ForcingFullScreenFlag;
    ShowSystemMessage(StringTableRegistry::Instance().GetLocalizedString("WARNING"),
        StringTableRegistry::Instance().GetLocalizedString("FORCING_FULLSCREEN"));
    SetFullScreen(true);
    stateFlags &= ~ForcingFullScreenFlag;
}

} // namespace wf
