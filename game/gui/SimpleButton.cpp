/*
 * Turns mouse input into button states, actions and sounds, and draws the frame that matches the
 * state. Input handlers record presses, Update picks the frame from them, and Render puts that
 * frame on the texture and stretches it over the world bounds. SetTexture must come first for
 * anything to show. Caption centring and mouse following are requests kept in buttonFlags and
 * carried out in the frame passes.
 */
#include "game/gui/SimpleButton.h"

#include "base/AffineTransform.h"
#include "base/AutoreleasePool.h"
#include "base/Bits.h"
#include "base/Log.h"
#include "framework/app/Application.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioTrack.h"
#include "framework/tree/InputEvent.h"
#include "game/gui/SimpleLabel.h"
#include "render/Animation.h"

#include <algorithm>

namespace {

ph::Pointer<wf::AudioTrack> SoundNamed(const ph::string& name)
{
    wf::AudioManager* manager = wf::AudioManager::GetInstance();
    return manager ? manager->GetSound(name) : nullptr;
}

} // namespace

SimpleButton::SimpleButton(const ph::string& name)
    : caption(ph::AdoptPointer(new SimpleLabel("caption:" + name)))
{
    SetName(name);
    Insert(caption.Get(), GetChildCount());
    caption->SetTextColorValue(0xFF000000u);
    caption->SetBgColorValue(0);
    caption->SetVisible(false);
    caption->SetEnabled(false);
    caption->SetIgnoresMouse(true);
    caption->SetSuspended(true);
}

SimpleButton::~SimpleButton()
{
    // Actions go first and the texture last, the same order in which the members would be released
    // by themselves; keep the two in step when adding one.
    rightAction.Reset();
    doubleAction.Reset();
    hoverSound.Reset();
    actionSound.Reset();
    caption.Reset();
    texture.Reset();
}

void SimpleButton::SetTexture(const ph::string& textureName, int normal, int pressed, int hover, int disabled)
{
    texture = ph::AdoptPointer(new pr::Animation(textureName));
    texture->generateAlphaTestCache(1);
    // A frame is one pixel row of the image at least.
    const int rows = std::max(1, static_cast<int>(texture->GetHeight()));
    // Copied before the clamping below changes the parameters in place, so the warning can show
    // both the given and the used indices.
    const int given[4] = { normal, pressed, hover, disabled };
    int* indices[4] = { &normal, &pressed, &hover, &disabled };
    bool negative = false;
    bool beyond = false;
    for (int* index : indices) {
        if (*index < 0) {
            negative = true;
            *index = 0;
        } else if (*index >= rows) {
            beyond = true;
            *index = rows - 1;
        }
    }
    // A missing image has its own line already.
    if (negative || (beyond && texture->GetTexture()))
        PH_LOG(1,
            "SimpleButton " << GetName() << ": frame indices (" << given[0] << ", " << given[1] << ", " << given[2]
                            << ", " << given[3] << ") taken as (" << normal << ", " << pressed << ", " << hover << ", "
                            << disabled << "): an index is 0 or more and below the texture's " << rows
                            << " pixel rows");
    // The highest index decides how many cells the image is cut into, not the number of states:
    // (0, 1, 1, 0) gives 2 frames, so a 64 pixel high image has cells of 32. Clamping first keeps
    // this between 1 and the number of rows.
    const int frames = std::max({ normal, pressed, hover, disabled }) + 1;
    texture->SetFrames(frames);
    const float w = texture->GetWidth();
    const float h = texture->GetHeight() / static_cast<float>(frames);
    texture->SetHotSpot(w * 0.5f, h * 0.5f);
    texture->SetTextureRect(0, 0, w, h);
    SetCenter(ph::Vec2(w * 0.5f, h * 0.5f));
    SetBounds(0, 0, w, h);
    buttonFlags |= HoverFramesFlag;
    SetTransformDirty(true);
    normalFrame = normal;
    pressedFrame = pressed;
    hoverFrame = hover;
    disabledFrame = disabled;
    currentFrame = normal;
}

SimpleLabel* SimpleButton::GetCaption()
{
    // The caller may be about to change the text, so each call asks for a new centring. Text
    // changed later through a kept pointer is not centred again until this is called once more.
    buttonFlags |= CentreCaptionFlag;
    return caption.Get();
}

void SimpleButton::SetActionSound(const ph::string& name)
{
    actionSound = SoundNamed(name);
}

void SimpleButton::SetHoverSound(const ph::string& name)
{
    hoverSound = SoundNamed(name);
}

void SimpleButton::attachToMouse()
{
    buttonFlags |= FollowsMouseFlag;
    FollowMouse();
}

bool SimpleButton::Update(float dt)
{
    // The order of the tests sets the priority: disabled beats all else, and a switch that is on
    // shows its hover frame, not its pressed one, while the mouse is over it with hover frames
    // enabled.
    if (!IsEnabled())
        currentFrame = disabledFrame;
    else if (HasHoverState() && IsOver() && !IsLeftPressed())
        currentFrame = hoverFrame;
    else if (IsSwitch())
        currentFrame = switchOn ? pressedFrame : normalFrame;
    else
        currentFrame = IsLeftPressed() ? pressedFrame : normalFrame;
    if (buttonFlags & FollowsMouseFlag)
        FollowMouse();
    if (IsDead())
        return false;
    UpdateChildren(dt);
    // Asked again because updating the children may have marked the button dead.
    return !IsDead();
}

bool SimpleButton::UpdateTransform(int stamp)
{
    // A centring request stays in the flags when nothing changed, and is served by the next call
    // that gets past this point.
    if (!KestinGUIElement::UpdateTransform(stamp))
        return false;
    if (buttonFlags & CentreCaptionFlag) {
        // Measured first, so the centring uses the caption's new text.
        caption->UpdateTransform(stamp);
        const ph::Rect own = GetBounds();
        const ph::Rect text = caption->GetBounds();
        // The text size counts with the caption's scale: in a button 200 wide, a text of 80 at
        // scale 1.5 takes 120 and starts at x = 40.
        caption->SetXY((own.width() - text.width() * caption->GetScaleX()) * 0.5f,
            (own.height() - text.height() * caption->GetScaleY()) * 0.5f);
        buttonFlags &= ~CentreCaptionFlag;
    }
    // Only a real change marks the transform dirty again.
    if (texture && !(GetBounds() == ph::Rect(0, 0, texture->GetWidth(), texture->GetHeight())))
        SetBounds(0, 0, texture->GetWidth(), texture->GetHeight());
    return true;
}

void SimpleButton::Render()
{
    if (!texture)
        return;
    const float o = GetEffectiveOpacity();
    // Written as a negated comparison so that an opacity that is not a number is skipped too.
    if (!(o >= 0.01f))
        return;
    const uint32_t argb = FadeGUIColor(texture->GetColor(), o);
    // Must precede GetQuad, so that the quad drawn belongs to the frame Update picked.
    texture->SetFrame(currentFrame);
    DrawStretched(texture->GetQuad(), GetWorldBounds(), argb);
}

bool SimpleButton::HitTest(float x, float y)
{
    if (!GetWorldBounds().Contains(ph::Vec2(x, y)))
        return false;
    if (GetHitTestBoundsOnly())
        return true;
    if (!texture)
        return false;
    // The pixel test needs the point in the button's own space, so moving or scaling the button is
    // undone first.
    const ph::Vec2 local = ph::AffineTransform::Invert(GetWorldTransform()).TransformPoint(ph::Vec2(x, y));
    return texture->IsOpaqueAt(local.x, local.y);
}

bool SimpleButton::LeftMouseDown(wf::InputEvent* event)
{
    // Remembered from the press, since the release picks the action without looking at its own
    // event.
    doubleClick = event && (event->flags & wf::InputEvent::DoubleClickFlag) != 0;
    SetLeftPressed(true);
    return IsEnabled();
}

bool SimpleButton::LeftMouseUp(wf::InputEvent*)
{
    if (!IsLeftPressed())
        return false;
    // Cleared before the enabled test, so a button disabled while held down does not stay pressed,
    // and before the action, which then sees it released.
    SetLeftPressed(false);
    if (!IsEnabled())
        return false;
    // The action may drop the button from the tree.
    ph::Pointer<SimpleButton> keep(this);
    // A double click without a double action falls back to the plain one. The temporary pointer
    // holds the action during the call, as it may replace itself on the button.
    if (doubleClick && doubleAction)
        ph::Pointer<Action>(doubleAction)->Invoke(this);
    else if (ph::Pointer<Action> action = GetAction())
        action->Invoke(this);
    // Read after the action has run, so a sound the action sets is the one played; it plays even
    // when the button has no action.
    Replay(actionSound.Get());
    return true;
}

bool SimpleButton::RightMouseUp(wf::InputEvent*)
{
    if (!IsRightPressed())
        return false;
    SetRightPressed(false);
    if (!IsEnabled())
        return false;
    // The right action may drop the button as well; unlike a left click, this one plays no sound.
    ph::Pointer<SimpleButton> keep(this);
    if (ph::Pointer<Action> action = rightAction)
        action->Invoke(this);
    return true;
}

bool SimpleButton::MouseEnter(wf::InputEvent* event)
{
    // A disabled button skips its hover sound but still goes through the cursor change.
    if (IsEnabled())
        Replay(hoverSound.Get());
    return KestinGUIElement::MouseEnter(event);
}

void SimpleButton::SetFlag(uint32_t flag, bool on)
{
    ph::SetBits(buttonFlags, flag, on);
}

void SimpleButton::FollowMouse()
{
    const ph::Vec2 mouse = wf::GetMousePosition();
    const ph::Rect& b = GetWorldBounds();
    // The offset is half the size on screen plus one pixel, right and up: with the mouse at (100,
    // 100) and bounds of 40 x 20 the position becomes (121, 89).
    SetXY(mouse.x + b.width() * 0.5f + 1, mouse.y - b.height() * 0.5f - 1);
}

void SimpleButton::Replay(wf::AudioTrack* track)
{
    if (!track)
        return;
    track->Stop();
    track->Play();
}

SimpleButton* CreateSimpleButton(const ph::string& name, const ph::string& textureName)
{
    auto* button = ph::Autorelease(new SimpleButton(name));
    button->SetTexture(textureName, 0, 1, 2, 3);
    return button;
}
