/*
 * Keeps a rectangle's world bounds and its hover and pressed flags up to date. SetBounds changes
 * only the local bounds; UpdateTransform derives the world bounds from them, and HitTest reads
 * that stored result, so new bounds take part in hits after the next transform pass.
 */
#include "framework/gui/GUIElement.h"

#include "base/Bits.h"

namespace wf {

GUIElement::GUIElement() = default;

GUIElement::~GUIElement() = default;

void GUIElement::SetEnabled(bool enabled)
{
    SetFlag(EnabledFlag, enabled);
}

void GUIElement::SetBounds(float x, float y, float width, float height)
{
    localBounds = ph::Rect(x, y, width, height);
    SetTransformDirty(true);
}

void GUIElement::SetAction(Action* newAction)
{
    action = newAction;
}

bool GUIElement::UpdateTransform(int stamp)
{
    // When the base reports false, the world bounds keep their last values.
    if (!Element::UpdateTransform(stamp))
        return false;
    // Axis-aligned on purpose: rotation and the ancestors' scale move the
    // origin only; layouts were made against that.
    worldBounds.origin = GetWorldTransform().TransformPoint(localBounds.origin);
    // Local 100 by 40 with own scales 2 and 0.5 gives 200 by 20.
    worldBounds.size = ph::Vec2(localBounds.width() * GetScaleX(), localBounds.height() * GetScaleY());
    return true;
}

bool GUIElement::HitTest(float x, float y)
{
    return worldBounds.Contains(ph::Vec2(x, y));
}

bool GUIElement::LeftMouseDown(InputEvent*)
{
    // The flag is tracked on a disabled element too; only the returned value depends on enabling.
    SetLeftPressed(true);
    return IsEnabled();
}

bool GUIElement::LeftMouseUp(InputEvent*)
{
    SetLeftPressed(false);
    return IsEnabled();
}

bool GUIElement::RightMouseDown(InputEvent*)
{
    SetRightPressed(true);
    return IsEnabled();
}

bool GUIElement::RightMouseUp(InputEvent*)
{
    SetRightPressed(false);
    return IsEnabled();
}

bool GUIElement::MouseEnter(InputEvent*)
{
    SetOver(true);
    return true;
}

bool GUIElement::MouseExit(InputEvent*)
{
    guiFlags &= ~(OverFlag | LeftPressedFlag | RightPressedFlag);
    return true;
}

void GUIElement::SetFlag(uint32_t flag, bool on)
{
    ph::SetBits(guiFlags, flag, on);
}

} // namespace wf
