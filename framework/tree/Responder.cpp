/*
 * Default answers for input and key focus: every event operation declines, so a subclass overrides
 * just those it wants.
 */
#include "framework/tree/Responder.h"

namespace wf {

bool Responder::HandleInput(InputEvent*)
{
    return false;
}

bool Responder::LeftMouseDown(InputEvent*)
{
    return false;
}

bool Responder::LeftMouseUp(InputEvent*)
{
    return false;
}

bool Responder::RightMouseDown(InputEvent*)
{
    return false;
}

bool Responder::RightMouseUp(InputEvent*)
{
    return false;
}

bool Responder::MouseMove(InputEvent*)
{
    return false;
}

bool Responder::MouseEnter(InputEvent*)
{
    return false;
}

bool Responder::MouseExit(InputEvent*)
{
    return false;
}

bool Responder::MouseWheel(InputEvent*)
{
    return false;
}

bool Responder::KeyDown(InputEvent*)
{
    return false;
}

bool Responder::KeyUp(InputEvent*)
{
    return false;
}

// Focus is opt-in. The gain and lose defaults below return true, so a subclass that overrides just
// this one still reports success from both.
bool Responder::AcceptsKeyFocus()
{
    return false;
}

bool Responder::GainKeyFocus()
{
    return true;
}

bool Responder::LoseKeyFocus()
{
    return true;
}

} // namespace wf
