#include "framework/tree/Element.h"

#include "base/Bits.h"
#include "base/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wf {

namespace {

// Render stamps repeat (the frame counter wraps at 1000), so an element left
// unrendered for a whole cycle would look already handled. Passes are
// counted here instead: a new stamp starts a new pass, and so does the same
// stamp again after an element changed since the last pass began.
struct PassClock {
    bool started = false;
    bool changed = false;
    int lastStamp = 0;
    int64_t pass = 0;
};

PassClock& Clock()
{
    static PassClock clock;
    return clock;
}

int64_t PassForStamp(int stamp)
{
    PassClock& clock = Clock();
    if (!clock.started || stamp != clock.lastStamp || clock.changed) {
        clock.started = true;
        clock.changed = false;
        clock.lastStamp = stamp;
        ++clock.pass;
    }
    return clock.pass;
}

void NoteTransformInputChanged()
{
    Clock().changed = true;
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

Element::Element() = default;

Element::~Element() = default;

// Position

void Element::SetPosition(const ph::Vec2& newPosition)
{
    if (newPosition == position)
        return;
    ph::Vec2 old = position;
    position = newPosition;
    NoteTransformInputChanged();
    OnPositionChanged(old);
}

void Element::SetXY(float x, float y)
{
    SetPosition(ph::Vec2(x, y));
}

void Element::SetX(float x)
{
    SetPosition(ph::Vec2(x, position.y));
}

void Element::SetY(float y)
{
    SetPosition(ph::Vec2(position.x, y));
}

// Scale

void Element::SetScaleVector(const ph::Vec2& newScale)
{
    if (newScale == scale)
        return;
    ph::Vec2 old = scale;
    scale = newScale;
    NoteTransformInputChanged();
    OnScaleChanged(old);
}

void Element::SetScaleXY(float sx, float sy)
{
    SetScaleVector(ph::Vec2(sx, sy));
}

void Element::SetScaleX(float sx)
{
    SetScaleVector(ph::Vec2(sx, scale.y));
}

void Element::SetScaleY(float sy)
{
    SetScaleVector(ph::Vec2(scale.x, sy));
}

void Element::SetScale(float s)
{
    SetScaleVector(ph::Vec2(s, s));
}

float Element::GetScale() const
{
    return std::max(scale.x, scale.y);
}

// Hot spot and angle

void Element::SetCenter(const ph::Vec2& newHotSpot)
{
    if (newHotSpot == hotSpot)
        return;
    ph::Vec2 old = hotSpot;
    hotSpot = newHotSpot;
    NoteTransformInputChanged();
    OnHotSpotChanged(old);
}

void Element::SetHotSpot(float x, float y)
{
    SetCenter(ph::Vec2(x, y));
}

void Element::SetAngle(float newAngle)
{
    if (newAngle == angle)
        return;
    float old = angle;
    angle = newAngle;
    NoteTransformInputChanged();
    OnAngleChanged(old);
}

// Opacity

void Element::SetOpacity(float newOpacity)
{
    newOpacity = Clamp01(newOpacity);
    if (newOpacity == opacity)
        return;
    float old = opacity;
    opacity = newOpacity;
    NoteInheritedStateChanged();
    OnOpacityChanged(old);
}

void Element::SetTransparency(float newTransparency)
{
    newTransparency = Clamp01(newTransparency);
    if (newTransparency != transparency) {
        transparency = newTransparency;
        NoteInheritedStateChanged();
    }
}

float Element::GetEffectiveOpacity() const
{
    const uint64_t version = GetInheritedStateVersion();
    if (effectiveOpacityVersion == version)
        return effectiveOpacity;
    float e = transparency * opacity;
    if (!GetIgnoresParentOpacity()) {
        const CompositeObject* parent = Parent();
        if (const Element* element = parent ? parent->AsElementConst() : nullptr)
            e *= element->GetEffectiveOpacity();
    }
    effectiveOpacity = e;
    effectiveOpacityVersion = version;
    return e;
}

// Flags

void Element::SetIgnoresMouse(bool ignores)
{
    ph::SetBits(elementFlags, IgnoresMouseFlag, ignores);
}

void Element::SetIgnoresParentOpacity(bool ignores)
{
    NoteInheritedStateChanged();
    ph::SetBits(elementFlags, IgnoresParentOpacityFlag, ignores);
}

// Linking

bool Element::WouldDependOnSelf(Element* target) const
{
    // Walk what the target's transform builds on: its link target when
    // alive, else its parent element. Reparenting may already have made a
    // cycle elsewhere, so the walk stops at the first repeat.
    std::vector<const Element*> seen;
    for (const Element* e = target; e;) {
        if (e == this)
            return true;
        if (std::find(seen.begin(), seen.end(), e) != seen.end())
            return false;
        seen.push_back(e);
        const Element* next = e->linkTarget.Get();
        if (!next && e->Parent())
            next = e->Parent()->AsElementConst();
        e = next;
    }
    // A descendant depends on this element through its parents unless a
    // link of its own bends that away; it is refused either way, since
    // unlinking it later would close the cycle.
    std::vector<const CompositeObject*> ancestors;
    for (const CompositeObject* p = target->Parent(); p; p = p->Parent()) {
        if (p == this)
            return true;
        if (std::find(ancestors.begin(), ancestors.end(), p) != ancestors.end())
            return false;
        ancestors.push_back(p);
    }
    return false;
}

bool Element::StoreLink(Element* target)
{
    if (target && WouldDependOnSelf(target)) {
        PH_LOG(1,
            "Element '" << GetName() << "': link to '" << target->GetName()
                        << "' refused: its transform would depend on the element itself");
        return false;
    }
    linkTarget = target;
    // The next pass sees the new reference and rebuilds the world transform.
    NoteTransformInputChanged();
    return true;
}

void Element::LinkTo(Element* target)
{
    StoreLink(target);
}

void Element::linkWithoutOffset(Element* target)
{
    if (!target) {
        StoreLink(nullptr);
        return;
    }
    if (!StoreLink(target))
        return;
    position = position - target->position + target->hotSpot;
    angle -= target->angle;
    scale.x /= target->scale.x;
    scale.y /= target->scale.y;
    SetTransformDirty(true);
}

// Transforms

Element* Element::ReferenceElement()
{
    // A dead target reads null: the parent takes its place.
    if (Element* target = linkTarget.Get())
        return target;
    CompositeObject* parent = Parent();
    return parent ? parent->AsElement() : nullptr;
}

void Element::RebuildLocalTransform()
{
    // Minus the hot spot, scale, rotate, plus the position, multiplied out.
    float cs = 1;
    float sn = 0;
    if (angle != 0) {
        cs = std::cos(angle);
        sn = std::sin(angle);
    }
    const float a = cs * scale.x;
    const float b = sn * scale.x;
    const float c = -sn * scale.y;
    const float d = cs * scale.y;
    localTransform = ph::AffineTransform(a, b, c, d, position.x, position.y);
    // Skipped at the origin, so a non-finite scale leaves the offset alone.
    if (hotSpot.x != 0 || hotSpot.y != 0) {
        localTransform.tx -= a * hotSpot.x + c * hotSpot.y;
        localTransform.ty -= b * hotSpot.x + d * hotSpot.y;
    }
}

bool Element::UpdateTransform(int stamp)
{
    const int64_t pass = PassForStamp(stamp);
    if (pass == transformStamp || updatingTransform)
        return false;
    updatingTransform = true;
    transformStamp = pass;

    Element* reference = ReferenceElement();
    if (reference)
        reference->UpdateTransform(stamp);
    // Compared with what the world transform was last built on, so a change
    // the element missed (it was hidden, or not drawn in that pass) counts.
    const bool referenceChanged = reference != builtOn || (reference && reference->worldVersion != builtOnVersion);

    const bool dirty = IsTransformDirty();
    if (dirty)
        RebuildLocalTransform();
    if (!dirty && !referenceChanged) {
        updatingTransform = false;
        return false;
    }
    worldTransform = localTransform;
    if (reference)
        worldTransform.Concat(reference->worldTransform);
    builtOn = reference;
    builtOnVersion = reference ? reference->worldVersion : 0;
    worldVersion = pass;
    SetTransformDirty(false);
    updatingTransform = false;
    return true;
}

const Element* Element::AsElementConst() const
{
    return this;
}

Element* Element::AsElement()
{
    return this;
}

bool Element::BeginTransformPass(int stamp)
{
    const int64_t pass = PassForStamp(stamp);
    if (pass == transformStamp)
        return false;
    transformStamp = pass;
    return true;
}

void Element::StoreWorldTransform(const ph::AffineTransform& world)
{
    worldTransform = world;
    worldVersion = transformStamp;
    SetTransformDirty(false);
}

bool Element::HitTest(float, float)
{
    return false;
}

// Hooks

void Element::OnPositionChanged(const ph::Vec2&)
{
    SetTransformDirty(true);
}

void Element::OnOpacityChanged(float)
{
}

void Element::OnScaleChanged(const ph::Vec2&)
{
    SetTransformDirty(true);
}

void Element::OnHotSpotChanged(const ph::Vec2&)
{
    SetTransformDirty(true);
}

void Element::OnAngleChanged(float)
{
    SetTransformDirty(true);
}

} // namespace wf
