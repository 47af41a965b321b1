/*
 * Routes engine calls to overridable script methods: the frame update, entering and leaving, and
 * mouse and key events. The defaults do little: input handlers report the event as not handled,
 * and the other hooks return true. Enter and Leave share the entered flag, so their hooks
 * alternate even when calls repeat. CreateScreen gets a screen from a global script function and
 * settles who owns its creation reference.
 */
#include "game/screens/ScriptedScreen.h"

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InputEvent.h"

#include <luabind/luabind.hpp>

ScriptedScreen::ScriptedScreen(const ph::string& name)
    : Screen(name)
{
}

ScriptedScreen::~ScriptedScreen() = default;

bool ScriptedScreen::Update(float dt)
{
    // "onUpdate" may destroy the screen or take it off the stack.
    ph::Pointer<ScriptedScreen> keep(this);
    onUpdate(dt);
    return Screen::Update(dt);
}

bool ScriptedScreen::Load()
{
    // A false result from an override makes ScreenStack::Push refuse the screen and leave it
    // unloaded, so the next push calls Load again.
    return true;
}

bool ScriptedScreen::Enter()
{
    if (IsEntered())
        return false;
    // Set before the hook runs, so an Enter made from inside onEnter returns false instead of
    // recursing.
    SetEntered(true);
    return onEnter();
}

bool ScriptedScreen::Leave()
{
    if (!IsEntered())
        return false;
    // Cleared first: if onLeave removes the screen from its stack, the nested Leave returns false
    // and onLeave does not run twice.
    SetEntered(false);
    return onLeave();
}

void ScriptedScreen::FadeIn()
{
    Screen::FadeIn();
}

void ScriptedScreen::FadeOut()
{
    Screen::FadeOut();
}

bool ScriptedScreen::onUpdate(float)
{
    return true;
}

bool ScriptedScreen::onLeftMouseDown(float, float)
{
    return false;
}

bool ScriptedScreen::onLeftMouseUp(float, float)
{
    return false;
}

bool ScriptedScreen::onRightMouseDown(float, float)
{
    return false;
}

bool ScriptedScreen::onRightMouseUp(float, float)
{
    return false;
}

bool ScriptedScreen::onKeyDown(int)
{
    return false;
}

bool ScriptedScreen::onKeyUp(int)
{
    return false;
}

bool ScriptedScreen::onEnter()
{
    return true;
}

bool ScriptedScreen::onLeave()
{
    return true;
}

bool ScriptedScreen::LeftMouseDown(wf::InputEvent* event)
{
    // A null event counts as not handled and never reaches the script method.
    return event && onLeftMouseDown(event->x, event->y);
}

bool ScriptedScreen::LeftMouseUp(wf::InputEvent* event)
{
    return event && onLeftMouseUp(event->x, event->y);
}

bool ScriptedScreen::RightMouseDown(wf::InputEvent* event)
{
    return event && onRightMouseDown(event->x, event->y);
}

bool ScriptedScreen::RightMouseUp(wf::InputEvent* event)
{
    return event && onRightMouseUp(event->x, event->y);
}

bool ScriptedScreen::KeyDown(wf::InputEvent* event)
{
    return event && onKeyDown(event->key);
}

bool ScriptedScreen::KeyUp(wf::InputEvent* event)
{
    return event && onKeyUp(event->key);
}

ScriptedScreen* CreateScreen(const ph::string& functionName)
{
    luabind::object result = wf::script::CallGlobalFor<luabind::object>(functionName);
    if (result.is_valid()) {
        if (luabind::type(result) == LUA_TNIL)
            return nullptr;
        if (auto screen = luabind::object_cast_nothrow<ScriptedScreen*>(result); screen && *screen) {
            // Only a creation reference the script still holds goes to the
            // pool: a screen returned again is already owned elsewhere.
            if (wf::ScriptHolderBase::TakeCreationReference(*screen))
                ph::Autorelease(*screen);
            return *screen;
        }
    }
    return ph::Autorelease(new ScriptedScreen("NullScreen"));
}
