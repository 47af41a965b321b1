/*
 * Turns mouse, key and attribute input into flag changes, actions and sounds. A press sets a
 * pressed flag; the release acts only if that flag survived, which it doesn't once the mouse has
 * left, and if the control is enabled. A key equivalent seen in Update reaches the same FireAction
 * as a left click. Attribute setters store first and then call the change hook, so a subclass can
 * read the new value back from there.
 */
#include "framework/gui/GUIControl.h"

#include "base/Bits.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Application.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioTrack.h"
#include "render/RenderContext.h"

namespace wf {

namespace {

// Gives null without an audio manager too, so setting a sound then clears it.
AudioTrack* SoundNamed(const ph::string& name)
{
    AudioManager* manager = AudioManager::GetInstance();
    return manager ? manager->GetSound(name) : nullptr;
}

bool KeyWentDown(int key)
{
    ZEK_Impl* core = ZEK_Impl::Instance();
    return core && core->Key_Pressed(key);
}

} // namespace

GUIControl::GUIControl() = default;

GUIControl::~GUIControl()
{
    // Explicit resets release the actions before the sounds; implicit destruction would run in
    // reverse order of declaration.
    action.Reset();
    secondaryAction.Reset();
    actionSound.Reset();
    overSound.Reset();
}

void GUIControl::SetRect(float x, float y, float width, float height)
{
    // This origin lasts until the next position change, when OnPositionChanged overwrites it.
    rect = ph::Rect(x, y, width, height);
}

void GUIControl::SetActionSound(const ph::string& name)
{
    actionSound = SoundNamed(name);
}

void GUIControl::SetOverSound(const ph::string& name)
{
    overSound = SoundNamed(name);
}

void GUIControl::SetAttribute(const ph::string& name, float value)
{
    // The two maps are separate, so one name can hold a float and a string at once.
    floatAttributes[name] = value;
    OnAttributeChanged(name);
}

void GUIControl::SetAttribute(const ph::string& name, const ph::string& value)
{
    stringAttributes[name] = value;
    OnAttributeChanged(name);
}

void GUIControl::FireAction()
{
    if (!IsEnabled())
        return;
    Replay(actionSound.Get());
    // The action may drop the control from the tree.
    ph::Pointer<GUIControl> keep(this);
    // The local pointer keeps the invoked action alive even if it replaces or clears itself on the
    // control.
    if (ph::Pointer<Action> current = action)
        current->Invoke(this);
}

bool GUIControl::Update(float dt)
{
    if (keyEquivalent > 0 && KeyWentDown(keyEquivalent))
        FireAction();
    // The action just fired may have killed the control; its children then get no update.
    if (IsDead())
        return false;
    UpdateChildren(dt);
    return !IsDead();
}

bool GUIControl::HitTest(float x, float y)
{
    return GetWorldRect().Contains(ph::Vec2(x, y));
}

bool GUIControl::LeftMouseDown(InputEvent*)
{
    SetFlag(PressedFlag, true);
    return true;
}

bool GUIControl::LeftMouseUp(InputEvent*)
{
    if (IsPressed() && IsEnabled()) {
        ph::Pointer<GUIControl> keep(this);
        // Without an action a click skips the action sound, while the key equivalent still plays
        // it.
        if (action)
            FireAction();
        // Layouts rely on the over sound sounding on the release.
        Replay(overSound.Get());
    }
    SetFlag(PressedFlag, false);
    return true;
}

bool GUIControl::RightMouseDown(InputEvent*)
{
    SetFlag(SecondaryPressedFlag, true);
    return true;
}

bool GUIControl::RightMouseUp(InputEvent*)
{
    if ((controlFlags & SecondaryPressedFlag) && secondaryAction && IsEnabled()) {
        ph::Pointer<GUIControl> keep(this);
        // Invoked directly, so the secondary action has no sound. The temporary pointer holds it
        // during the call.
        ph::Pointer<Action>(secondaryAction)->Invoke(this);
    }
    SetFlag(SecondaryPressedFlag, false);
    return true;
}

bool GUIControl::MouseEnter(InputEvent*)
{
    SetFlag(OverFlag, true);
    return true;
}

bool GUIControl::MouseExit(InputEvent*)
{
    // Dropping the pressed flags here means that a press dragged off the control and released
    // elsewhere fires nothing.
    controlFlags &= ~(OverFlag | PressedFlag | SecondaryPressedFlag);
    return false;
}

void GUIControl::OnPositionChanged(const ph::Vec2&)
{
    SetTransformDirty(true);
    rect.origin = GetPosition();
}

void GUIControl::OnAttributeChanged(const ph::string&)
{
}

float GUIControl::FloatAttribute(const ph::string& name, float fallback) const
{
    // Uses find because operator[] would insert an entry, which a const read can't do.
    auto found = floatAttributes.find(name);
    return found == floatAttributes.end() ? fallback : found->second;
}

ph::string GUIControl::StringAttribute(const ph::string& name) const
{
    auto found = stringAttributes.find(name);
    return found == stringAttributes.end() ? ph::string() : found->second;
}

ph::Rect GUIControl::GetWorldRect() const
{
    // Only the origin is transformed: a 100 by 30 rect stays 100 by 30 under a parent scaled by 2.
    const ph::Vec2 origin = GetWorldTransform().TransformPoint(rect.origin);
    return ph::Rect(origin.x, origin.y, rect.width(), rect.height());
}

void GUIControl::BeginClip()
{
    if (!IsClipping())
        return;
    if (pr::RenderContext* context = Application::GetRenderContext())
        context->SetClipRect(GetClipX(), GetClipY(), GetClipW(), GetClipH());
}

void GUIControl::EndClip()
{
    if (!IsClipping())
        return;
    if (pr::RenderContext* context = Application::GetRenderContext())
        context->ResetClipRect();
}

void GUIControl::Replay(AudioTrack* track)
{
    if (!track)
        return;
    track->Stop();
    track->Play();
}

void GUIControl::SetFlag(uint32_t flag, bool on)
{
    ph::SetBits(controlFlags, flag, on);
}

} // namespace wf
