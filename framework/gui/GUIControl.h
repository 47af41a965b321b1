#pragma once

#include "base/Pointer.h"
#include "base/Rect.h"
#include "base/String.h"
#include "framework/tree/Element.h"
#include "framework/tree/Invocation.h"
#include "render/RenderClipper.h"

#include <cstdint>
#include <map>

namespace wf {

class AudioTrack;

// Common base of the framework's controls: a layout rect whose origin
// follows the position, named float and string attributes, enabled, over
// and pressed flags, a primary and a secondary action (given the control),
// action and over sounds, a tag and a key equivalent. Draws nothing.
class GUIControl : public Element, public pr::RenderClipper {
public:
    using Action = InvocationArg<GUIControl*>;

    // Enabled, no actions or sounds, tag -1, no key equivalent, zero rect.
    GUIControl();
    ~GUIControl() override;

    // Rect: origin in the parent's space, size in layout pixels
    void SetRect(float x, float y, float width, float height);
    ph::Rect GetRect() const { return rect; }

    int GetTag() const { return tag; }
    void SetTag(int value) { tag = value; }

    bool IsEnabled() const { return (controlFlags & EnabledFlag) != 0; }
    void SetEnabled(bool enabled) { SetFlag(EnabledFlag, enabled); }
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    bool IsOver() const { return (controlFlags & OverFlag) != 0; }
    bool IsPressed() const { return (controlFlags & PressedFlag) != 0; }

    // Actions: not retained for the caller; setting retains the new one.
    Action* GetAction() const { return action.Get(); }
    void SetAction(Action* newAction) { action = newAction; }
    Action* GetSecondaryAction() const { return secondaryAction.Get(); }
    void SetSecondaryAction(Action* newAction) { secondaryAction = newAction; }

    // Sounds by the audio manager's names; an unknown name clears.
    void SetActionSound(const ph::string& name);
    void SetOverSound(const ph::string& name);

    // Attributes: insert or overwrite, then the change hook.
    void SetAttribute(const ph::string& name, float value);
    void SetAttribute(const ph::string& name, const ph::string& value);

    // A virtual-key code; 0 and below mean none.
    int GetKeyEquivalent() const { return keyEquivalent; }
    void SetKeyEquivalent(int key) { keyEquivalent = key; }

    // When enabled: restarts the action sound, invokes the action.
    void FireAction();

    // Frame passes
    // The key equivalent, then the children.
    bool Update(float dt) override;
    // Inside the rect whose origin went through the world transform, edges included.
    bool HitTest(float x, float y) override;

    // Responder part
    bool LeftMouseDown(InputEvent* event) override;
    bool LeftMouseUp(InputEvent* event) override;
    bool RightMouseDown(InputEvent* event) override;
    bool RightMouseUp(InputEvent* event) override;
    bool MouseEnter(InputEvent* event) override;
    bool MouseExit(InputEvent* event) override;

protected:
    void OnPositionChanged(const ph::Vec2& oldPosition) override;
    virtual void OnAttributeChanged(const ph::string& name);

    // Absent entries give the fallback.
    float FloatAttribute(const ph::string& name, float fallback) const;
    ph::string StringAttribute(const ph::string& name) const;
    bool HasFloatAttribute(const ph::string& name) const { return floatAttributes.count(name) != 0; }
    // The rect with its origin through the world transform.
    ph::Rect GetWorldRect() const;
    // Clip to the clipper rectangle while clipping is on.
    void BeginClip();
    void EndClip();
    static void Replay(AudioTrack* track);

private:
    enum : uint32_t {
        EnabledFlag = 1u << 0,
        OverFlag = 1u << 1,
        PressedFlag = 1u << 2,
        SecondaryPressedFlag = 1u << 3,
    };

    void SetFlag(uint32_t flag, bool on);

    std::map<ph::string, float> floatAttributes;
    std::map<ph::string, ph::string> stringAttributes;
    uint32_t controlFlags = EnabledFlag;
    ph::Pointer<Action> action;
    ph::Pointer<Action> secondaryAction;
    ph::Pointer<AudioTrack> actionSound;
    ph::Pointer<AudioTrack> overSound;
    int32_t tag = -1;
    int32_t keyEquivalent = -1;
    ph::Rect rect;
};

} // namespace wf
