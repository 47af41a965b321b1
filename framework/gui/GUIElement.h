#pragma once

#include "base/Pointer.h"
#include "base/Rect.h"
#include "framework/tree/Element.h"
#include "framework/tree/Invocation.h"

#include <cstdint>

namespace wf {

// A clickable rectangle of the game's interface: local bounds in its own
// space, world bounds kept axis-aligned in layout space, an enabled flag,
// hover and pressed flags kept by its responder part, and one stored
// action for subclasses to invoke. The base draws nothing and never
// invokes the action.
class GUIElement : public Element {
public:
    using Action = InvocationArg<GUIElement*>;

    // Enabled, not over, not pressed, no action, zero bounds.
    GUIElement();
    ~GUIElement() override;

    // Enabled flag: a disabled element is still hit, but lets button
    // events go on along its responder chain.
    bool IsEnabled() const { return (guiFlags & EnabledFlag) != 0; }
    void SetEnabled(bool enabled);
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }

    // Hover and pressed flags
    bool IsOver() const { return (guiFlags & OverFlag) != 0; }
    bool IsLeftPressed() const { return (guiFlags & LeftPressedFlag) != 0; }
    bool IsRightPressed() const { return (guiFlags & RightPressedFlag) != 0; }

    // Bounds
    // Stores the local bounds and marks the transform dirty.
    void SetBounds(float x, float y, float width, float height);
    ph::Rect GetBounds() const { return localBounds; }
    // As of the last transform update: the local origin through the world
    // transform, the local size times the element's own scale.
    const ph::Rect& GetWorldBounds() const { return worldBounds; }

    // Action
    // Not retained for the caller; null when none.
    Action* GetAction() const { return action.Get(); }
    // Retains the new one; null clears.
    void SetAction(Action* newAction);

    // Frame passes
    bool UpdateTransform(int stamp) override;
    // Inside the world bounds, edges included; the enabled flag plays no part.
    bool HitTest(float x, float y) override;

    // Responder part: buttons set and clear the pressed flags and report the
    // enabled flag; entering sets over, leaving clears over and both pressed.
    bool LeftMouseDown(InputEvent* event) override;
    bool LeftMouseUp(InputEvent* event) override;
    bool RightMouseDown(InputEvent* event) override;
    bool RightMouseUp(InputEvent* event) override;
    bool MouseEnter(InputEvent* event) override;
    bool MouseExit(InputEvent* event) override;

protected:
    // Flag setters for subclasses that replace the responder operations
    void SetOver(bool over) { SetFlag(OverFlag, over); }
    void SetLeftPressed(bool pressed) { SetFlag(LeftPressedFlag, pressed); }
    void SetRightPressed(bool pressed) { SetFlag(RightPressedFlag, pressed); }

private:
    enum : uint32_t {
        EnabledFlag = 1u << 0,
        OverFlag = 1u << 1,
        LeftPressedFlag = 1u << 2,
        RightPressedFlag = 1u << 3,
    };

    void SetFlag(uint32_t flag, bool on);

    uint32_t guiFlags = EnabledFlag;
    ph::Pointer<Action> action;
    ph::Rect localBounds;
    ph::Rect worldBounds;
};

} // namespace wf
