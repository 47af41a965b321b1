/*
 * Gives screens their shared behaviour: updating children, catching pointer hits, making sprites,
 * searching the subtree and fading. Fades are child objects, an animator on the opacity track plus
 * a timer when fading out, so they depend on the screen staying in the tree and running. The stack
 * link is a plain pointer that ScreenStack sets on push and clears on removal, and Unload leaves
 * through it.
 */
#include "game/screens/Screen.h"

#include "base/Log.h"
#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/animation/Animator.h"
#include "framework/animation/Timer.h"
#include "framework/tree/Invocation.h"
#include "framework/tree/SpriteElement.h"
#include "game/screens/ScreenSearch.h"
#include "game/screens/ScreenStack.h"

#include <cstdint>
#include <iomanip>
#include <sstream>

namespace {

constexpr float fadeTime = 0.25f;

// An animator on the opacity track from one value to another.
void AddOpacityFade(Screen& screen, float from, float to)
{
    // The pointer takes over the creation reference and drops it on return; the screen's own
    // reference then keeps the animator.
    ph::Pointer<wf::Animator> fade(new wf::Animator, ph::adopt);
    fade->SetKey(wf::AnimationTraceOpacity, 0, from);
    fade->SetKey(wf::AnimationTraceOpacity, fadeTime, to);
    screen.Add(fade.Get());
    fade->Play();
}

} // namespace

Screen::Screen(const ph::string& name)
{
    SetName(name);
    PH_LOG(2, "+++ created Screen " << Describe());
}

Screen::~Screen()
{
    PH_LOG(2, "--- deleted Screen " << Describe());
}

ph::string Screen::AddressText() const
{
    std::ostringstream text;
    // The width is a minimum: 0x1A2B prints as 0x00001A2B, and longer addresses print in full.
    text << "0x" << std::uppercase << std::hex << std::setw(8) << std::setfill('0')
         << reinterpret_cast<std::uintptr_t>(this);
    return text.str();
}

ph::string Screen::Describe() const
{
    return "[" + AddressText() + "] {" + GetName() + "}";
}

bool Screen::Update(float dt)
{
    if (IsDead())
        return false;
    UpdateChildren(dt);
    // Checked again because a child can destroy the screen during its update, as the FadeOut timer
    // does.
    return !IsDead();
}

bool Screen::HitTest(float, float)
{
    return true;
}

wf::SpriteElement* Screen::CreateObject(const ph::string& name, pr::Animation* animation, float x, float y, int z,
    float degrees, float scaleX, float scaleY)
{
    // The creation reference goes to the pool; the screen holds its own.
    auto* sprite = ph::Autorelease(new wf::SpriteElement);
    sprite->SetName(name);
    sprite->SetAnimation(animation);
    sprite->SetPosition(ph::Vec2(x, y));
    sprite->SetZ(z);
    // Degrees to radians: 90 becomes about 1.5708.
    sprite->SetAngle(degrees * 3.1415927f / 180);
    sprite->SetScaleVector(ph::Vec2(scaleX, scaleY));
    Add(sprite);
    sprite->SetNextResponder(this);
    return sprite;
}

wf::Element* Screen::GetElementByName(const ph::string& name) const
{
    return dynamic_cast<wf::Element*>(GetChildByName(name, true));
}

wf::Element* Screen::FindFirstElementByString(const ph::string& text) const
{
    MatchStringPred predicate(text);
    // The screen itself is tested too, after its descendants, so it can be the result.
    return DepthFirstSearch(const_cast<Screen*>(this), predicate);
}

void Screen::Unload()
{
    if (screenStack)
        screenStack->Remove(this);
}

void Screen::FadeIn()
{
    AddOpacityFade(*this, 0, 1);
}

void Screen::FadeOut()
{
    // Leaving the stack may drop the last reference but ours.
    ph::Pointer<Screen> keep(this);
    // Remove leaves the screen a child of the owner application, so the fade still has a place to
    // show.
    Unload();
    AddOpacityFade(*this, 1, 0);
    ph::Pointer<wf::Timer> timer(
        new wf::Timer(wf::MakeInvocation(static_cast<wf::Object*>(this), &wf::Object::Destroy), fadeTime), ph::adopt);
    Add(timer.Get());
    // A covered screen is stopped; the fade must run.
    Go();
}

void Screen::SetScreenStack(ScreenStack* stack)
{
    PH_LOG(1, "clearing screen stack for " << GetName());
    screenStack = stack;
}

ScreenStack* Screen::GetScreenStack() const
{
    PH_LOG(1, "getting screen stack from " << GetName());
    return screenStack;
}
