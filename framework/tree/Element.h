#pragma once

#include "base/AffineTransform.h"
#include "base/Vector.h"
#include "base/WeakPointer.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Responder.h"

#include <cstdint>

namespace wf {

// A positioned, scaled, rotated, translucent member of the scene that can be
// hit by the mouse. Its local transform subtracts the hot spot, scales,
// rotates (radians, clockwise on screen) and adds the position; the world
// transform follows the parent element, or the link target when set.
class Element : public CompositeObject, public Responder {
public:
    Element();
    ~Element() override;

    // Position: where the hot spot lands in the parent's space
    void SetPosition(const ph::Vec2& position);
    void SetXY(float x, float y);
    void SetX(float x);
    void SetY(float y);
    float GetX() const { return position.x; }
    float GetY() const { return position.y; }
    const ph::Vec2& GetPosition() const { return position; }

    // Scale
    void SetScaleVector(const ph::Vec2& scale);
    void SetScaleXY(float sx, float sy);
    void SetScaleX(float sx);
    void SetScaleY(float sy);
    // Both components at once.
    void SetScale(float s);
    float GetScaleX() const { return scale.x; }
    float GetScaleY() const { return scale.y; }
    // The larger component.
    float GetScale() const;

    // Hot spot: the pivot of scaling and rotation, in the element's space
    void SetCenter(const ph::Vec2& hotSpot);
    void SetHotSpot(float x, float y);
    const ph::Vec2& GetCenter() const { return hotSpot; }

    // Angle in radians; positive turns clockwise on screen.
    void SetAngle(float angle);
    float GetAngle() const { return angle; }

    // Opacity and transparency, both clamped to 0..1
    void SetOpacity(float opacity);
    float GetOpacity() const { return opacity; }
    // Stores without a hook.
    void SetTransparency(float transparency);
    float GetTransparency() const { return transparency; }
    // Transparency times opacity, times the parent element's effective
    // opacity unless the parent's is ignored. The link target plays no part.
    // Kept until an opacity or a parent link anywhere changes.
    float GetEffectiveOpacity() const;

    // Flags
    // The hit test passes over the element itself, not over its children.
    void SetIgnoresMouse(bool ignores);
    bool GetIgnoresMouse() const { return (elementFlags & IgnoresMouseFlag) != 0; }
    void SetIgnoresParentOpacity(bool ignores);
    bool GetIgnoresParentOpacity() const { return (elementFlags & IgnoresParentOpacityFlag) != 0; }

    // Linking
    // The target's world transform replaces the parent's in this element's
    // world transform; null unlinks. A target whose transform depends on
    // this element (itself, a descendant, a link cycle) is refused with a
    // warning. The link is weak: a dead target counts as no link.
    void LinkTo(Element* target);
    // Links, then rebases position, angle and scale onto the target so the
    // element keeps its place relative to the target's frame.
    void linkWithoutOffset(Element* target);
    // Null when unlinked or the target died.
    Element* GetLinkTarget() const { return linkTarget.Get(); }

    // Transforms, as of the last render pass
    const ph::AffineTransform& GetLocalTransform() const { return localTransform; }
    const ph::AffineTransform& GetWorldTransform() const { return worldTransform; }

    // Rebuilds the transforms at most once per render pass (the stamp names
    // the pass); true when the world transform changed in this pass.
    bool UpdateTransform(int stamp) override;

    const Element* AsElementConst() const override;
    Element* AsElement() override;

    // Hit testing (layout coordinates); a plain element is never hit itself.
    virtual bool HitTest(float x, float y);

protected:
    // For elements that build their world transform themselves
    // True when the pass of this stamp has not handled the element yet;
    // marks it handled.
    bool BeginTransformPass(int stamp);
    // The world transform of this pass; the children rebuild on it.
    void StoreWorldTransform(const ph::AffineTransform& world);

    // Change hooks, called after the new value is stored
    virtual void OnPositionChanged(const ph::Vec2& oldPosition);
    virtual void OnOpacityChanged(float oldOpacity);
    virtual void OnScaleChanged(const ph::Vec2& oldScale);
    virtual void OnHotSpotChanged(const ph::Vec2& oldHotSpot);
    virtual void OnAngleChanged(float oldAngle);

private:
    enum : uint32_t {
        IgnoresMouseFlag = 1u << 0,
        IgnoresParentOpacityFlag = 1u << 1,
    };

    // The element whose world transform this one builds on, or null.
    Element* ReferenceElement();
    // True when the target's transform already depends on this element.
    bool WouldDependOnSelf(Element* target) const;
    bool StoreLink(Element* target);
    void RebuildLocalTransform();

    ph::AffineTransform localTransform;
    ph::AffineTransform worldTransform;
    // Pass of the last transform update. The render stamp wraps, so passes
    // are counted by a clock of the element class that never does.
    int64_t transformStamp = 0;
    // Pass in which the world transform last changed.
    int64_t worldVersion = 0;
    // What the world transform was built on: compared, never dereferenced.
    const Element* builtOn = nullptr;
    int64_t builtOnVersion = 0;
    ph::Vec2 position;
    ph::Vec2 scale { 1, 1 };
    ph::Vec2 hotSpot;
    float angle = 0;
    float opacity = 1;
    float transparency = 1;
    // Beside the opacity cache: the hit test reads both.
    uint32_t elementFlags = 0;
    // GetEffectiveOpacity's answer while the inherited state version is
    // the one stored with it.
    mutable float effectiveOpacity = 1;
    // Set while the transform is being updated; breaks dependency cycles
    // that reparenting can still make after a link was accepted. Sits in
    // the padding before the version.
    bool updatingTransform = false;
    mutable uint64_t effectiveOpacityVersion = 0;
    ph::WeakPointer<Element> linkTarget;
};

} // namespace wf
