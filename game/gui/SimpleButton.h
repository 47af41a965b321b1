#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "game/gui/KestinGUIElement.h"

#include <cstdint>

namespace pr {
class Animation;
}

namespace wf {
class AudioTrack;
}

class SimpleLabel;

// The game's push button, drawn from one texture whose frames (normal,
// pressed, hover, disabled, in an order the script picks) are stacked from
// top to bottom and stretched over its bounds. It has an optional centred
// caption, click and hover sounds, plain, double-click and right-click
// actions, a switch mode, a pixel-exact hit test and can follow the mouse.
class SimpleButton : public KestinGUIElement {
public:
    // A hidden caption "caption:" + name that never takes input.
    explicit SimpleButton(const ph::string& name);
    ~SimpleButton() override;

    // Looks
    // The texture's frames as cells of one column, a pixel row each at
    // least: negative indices count as 0 and indices past the last row as
    // that row (with one warning). Hover frames on; the normal frame shows.
    void SetTexture(const ph::string& textureName, int normal, int pressed, int hover, int disabled);
    // Not owned by the caller; null before SetTexture.
    pr::Animation* GetTexture() const { return texture.Get(); }
    int GetCurrentFrame() const { return currentFrame; }
    // Not owned by the caller; centred again at the next transform change.
    SimpleLabel* GetCaption();

    // Modes
    void SetSwitchMode(bool on) { SetFlag(SwitchModeFlag, on); }
    bool IsSwitch() const { return (buttonFlags & SwitchModeFlag) != 0; }
    void SetHoverState(bool on) { SetFlag(HoverFramesFlag, on); }
    bool HasHoverState() const { return (buttonFlags & HoverFramesFlag) != 0; }
    void SetHitTestBoundsOnly(bool on) { SetFlag(BoundsOnlyFlag, on); }
    bool GetHitTestBoundsOnly() const { return (buttonFlags & BoundsOnlyFlag) != 0; }
    // Clicks never change it; scripts do, typically from the action.
    void SetSwitch(bool on) { switchOn = on; }
    bool GetSwitch() const { return switchOn; }

    // Sounds, by the audio manager's names; an unknown name gives none.
    void SetActionSound(const ph::string& name);
    void SetHoverSound(const ph::string& name);

    // Following the mouse: placed at once and at every update.
    void attachToMouse();
    // Stays where it is.
    void detachFromMouse() { SetFlag(FollowsMouseFlag, false); }

    // Actions besides the plain one, invoked with the button (retained;
    // null clears). Scripts give target[method] (target, button).
    void SetDoubleAction(Action* action) { doubleAction = action; }
    void SetRightAction(Action* action) { rightAction = action; }
    Action* GetDoubleAction() const { return doubleAction.Get(); }
    Action* GetRightAction() const { return rightAction.Get(); }

    // Frame passes
    // Picks the frame: disabled, hover, pressed (or switched on), normal.
    bool Update(float dt) override;
    // Centres a caption that asked for it; the bounds follow the frame.
    bool UpdateTransform(int stamp) override;
    // Stretched over the world bounds; nothing below an opacity of 0.01.
    void Render() override;
    // Inside the world bounds and, unless bounds only, on an opaque pixel
    // of the frame. Suspension plays no part.
    bool HitTest(float x, float y) override;

    // Responder part: a release after a press on the button clicks it.
    bool LeftMouseDown(wf::InputEvent* event) override;
    bool LeftMouseUp(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;
    bool MouseEnter(wf::InputEvent* event) override;

private:
    enum : uint32_t {
        SwitchModeFlag = 1u << 0,
        HoverFramesFlag = 1u << 1,
        CentreCaptionFlag = 1u << 2,
        BoundsOnlyFlag = 1u << 3,
        FollowsMouseFlag = 1u << 4,
    };

    void SetFlag(uint32_t flag, bool on);
    void FollowMouse();
    static void Replay(wf::AudioTrack* track);

    uint32_t buttonFlags = 0;
    int32_t currentFrame = 0;
    int32_t normalFrame = 0;
    int32_t pressedFrame = 0;
    int32_t hoverFrame = 0;
    int32_t disabledFrame = 0;
    ph::Pointer<pr::Animation> texture;
    // Also a child of the button.
    ph::Pointer<SimpleLabel> caption;
    bool switchOn = false;
    bool doubleClick = false;
    ph::Pointer<wf::AudioTrack> actionSound;
    ph::Pointer<wf::AudioTrack> hoverSound;
    ph::Pointer<Action> doubleAction;
    ph::Pointer<Action> rightAction;
};

// A new button of a four-frame texture (normal, pressed, hover, disabled
// from the top), autoreleased: attach it in the current phase.
SimpleButton* CreateSimpleButton(const ph::string& name, const ph::string& textureName);
