/*
 * Connects a Screen to its script. Calls from the C++ side go through CallOverride under the
 * method's script name, with a fallback for a script that does not override it; mouse and key
 * events are first unpacked into coordinates or a key code. The static Default functions are the
 * same fallbacks seen from Lua and have to agree with the lambdas. CreateScreen obtains a screen
 * from a named global script function.
 */
#include "game/ScriptedScreen.h"

#include "base/Log.h"
#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/InputEvent.h"
#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptCall.h"

#include <luabind/luabind.hpp>

namespace script = wf::script;

ScriptedScreen::ScriptedScreen(const ph::string& name)
    : Screen(name)
{
}

ScriptedScreen::~ScriptedScreen() = default;

bool ScriptedScreen::Update(float dt)
{
    // "onUpdate" may destroy the screen or take it off the stack.
    ph::Pointer<ScriptedScreen> keep(this);
    // The script runs before the base update, which still runs afterwards even if the script
    // dropped the screen.
    onUpdate(dt);
    return Screen::Update(dt);
}

bool ScriptedScreen::Load()
{
    return script::CallOverride<bool>(*this, "Load", [] { return true; });
}

bool ScriptedScreen::Enter()
{
    // A second Enter returns false without calling the script.
    if (IsEntered())
        return false;
    // Set before the hook, so an Enter from inside "onEnter" ends at the check above instead of
    // recursing. It stays set even if the hook returns false.
    SetEntered(true);
    return onEnter();
}

bool ScriptedScreen::Leave()
{
    if (!IsEntered())
        return false;
    // Cleared before the hook for the same reason: a nested Leave returns false.
    SetEntered(false);
    return onLeave();
}

void ScriptedScreen::FadeIn()
{
    ph::Pointer<ScriptedScreen> keep(this);
    // The qualified call reaches the base fade directly; the virtual one would come back to this
    // method.
    script::CallOverride<void>(*this, "FadeIn", [this] { Screen::FadeIn(); });
}

void ScriptedScreen::FadeOut()
{
    ph::Pointer<ScriptedScreen> keep(this);
    script::CallOverride<void>(*this, "FadeOut", [this] { Screen::FadeOut(); });
}

void ScriptedScreen::onUpdate(float dt)
{
    script::CallOverride<void>(
        *this, "onUpdate", [] {}, dt);
}

bool ScriptedScreen::onLeftMouseDown(float x, float y)
{
    return script::CallOverride<bool>(
        *this, "onLeftMouseDown", [] { return false; }, x, y);
}

bool ScriptedScreen::onLeftMouseUp(float x, float y)
{
    return script::CallOverride<bool>(
        *this, "onLeftMouseUp", [] { return false; }, x, y);
}

bool ScriptedScreen::onRightMouseDown(float x, float y)
{
    return script::CallOverride<bool>(
        *this, "onRightMouseDown", [] { return false; }, x, y);
}

bool ScriptedScreen::onRightMouseUp(float x, float y)
{
    return script::CallOverride<bool>(
        *this, "onRightMouseUp", [] { return false; }, x, y);
}

bool ScriptedScreen::onKeyDown(int key)
{
    return script::CallOverride<bool>(
        *this, "onKeyDown", [] { return false; }, key);
}

bool ScriptedScreen::onKeyUp(int key)
{
    return script::CallOverride<bool>(
        *this, "onKeyUp", [] { return false; }, key);
}

bool ScriptedScreen::onEnter()
{
    return script::CallOverride<bool>(*this, "onEnter", [] { return true; });
}

bool ScriptedScreen::onLeave()
{
    return script::CallOverride<bool>(*this, "onLeave", [] { return true; });
}

bool ScriptedScreen::LeftMouseDown(wf::InputEvent* event)
{
    // A null event counts as not handled, and the script is not called.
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

void ScriptedScreen::DefaultOnUpdate(ScriptedScreen*, float)
{
}

bool ScriptedScreen::DefaultMouse(ScriptedScreen*, float, float)
{
    return false;
}

bool ScriptedScreen::DefaultKey(ScriptedScreen*, int)
{
    return false;
}

bool ScriptedScreen::DefaultTrue(ScriptedScreen*)
{
    return true;
}

void ScriptedScreen::DefaultFadeIn(ScriptedScreen* screen)
{
    // Qualified, because a script override that calls its base lands here; a virtual call would
    // find that override again and never end.
    screen->Screen::FadeIn();
}

void ScriptedScreen::DefaultFadeOut(ScriptedScreen* screen)
{
    screen->Screen::FadeOut();
}

ScriptedScreen* CreateScreen(const ph::string& functionName)
{
    // Three outcomes: nil gives null, a screen is handed back, and everything else, an invalid
    // result included, gives an empty ScriptedScreen. Callers have to expect null.
    luabind::object result = script::CallGlobalFor<luabind::object>(functionName);
    if (result.is_valid()) {
        if (luabind::type(result) == LUA_TNIL)
            return nullptr;
        // The cast yields an optional pointer, so both a wrong type and a null pointer inside are
        // turned away.
        if (auto screen = luabind::object_cast_nothrow<ScriptedScreen*>(result); screen && *screen) {
            // Done while the result still refers to the screen, since that reference goes when
            // this function returns.
            wf::ScriptAutorelease(*screen);
            return *screen;
        }
        PH_LOG(0, "CreateScreen: " << functionName << " returned no screen; using NullScreen");
    }
    return ph::Autorelease(new ScriptedScreen("NullScreen"));
}
