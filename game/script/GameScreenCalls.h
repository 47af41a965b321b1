/*
 * Routes the virtual input handlers of a game screen to the methods of the same name in a script
 * class. The engine calls a virtual, and the override here passes CallOverride the handler's name,
 * its argument and a lambda that runs GameScreen's own version as the fallback. The object
 * handlers share the private Call for this. The static defaults serve the other direction, from
 * Lua into C++: they are registered as the inherited handlers and return true without touching the
 * screen or the argument.
 */
#pragma once

#include "base/Pointer.h"
#include "framework/script/ScriptCall.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/script/ScriptedScreenCalls.h"

// What luabind constructs for a script's game screen class: the screen
// methods of ScriptedScreenCalls, and the game screen's own seven.
class GameScreenCalls : public ScriptedScreenCalls<GameScreen> {
public:
    explicit GameScreenCalls(const ph::string& name)
        : ScriptedScreenCalls<GameScreen>(name)
    {
    }

    using ScriptedScreenCalls<GameScreen>::onLeftMouseDown;
    using ScriptedScreenCalls<GameScreen>::onRightMouseDown;

    bool onGameObjectLeftDown(GameObject* o) override
    {
        // The G:: qualifier makes the fallback a direct call to the base version. An unqualified
        // call would dispatch to this override again and never end.
        return Call("onGameObjectLeftDown", o, [&] { return G::onGameObjectLeftDown(o); });
    }
    bool onGameObjectLeftUp(GameObject* o) override
    {
        return Call("onGameObjectLeftUp", o, [&] { return G::onGameObjectLeftUp(o); });
    }
    bool onGameObjectClick(GameObject* o) override
    {
        return Call("onGameObjectClick", o, [&] { return G::onGameObjectClick(o); });
    }
    bool onGameObjectRightDown(GameObject* o) override
    {
        return Call("onGameObjectRightDown", o, [&] { return G::onGameObjectRightDown(o); });
    }
    bool onGameObjectRightUp(GameObject* o) override
    {
        return Call("onGameObjectRightUp", o, [&] { return G::onGameObjectRightUp(o); });
    }
    bool onLeftMouseDown(const ph::Vec2& point) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onLeftMouseDown", [&] { return G::onLeftMouseDown(point); }, point);
    }
    bool onRightMouseDown(const ph::Vec2& point) override
    {
        return wf::script::CallOverride<bool>(
            *this, "onRightMouseDown", [&] { return G::onRightMouseDown(point); }, point);
    }

    // The registered defaults, which script classes inherit.
    static bool DefaultObjectCall(GameScreen*, GameObject*) { return true; }
    static bool DefaultPointCall(GameScreen*, const ph::Vec2&) { return true; }

private:
    using G = GameScreen;

    template <class Default> bool Call(const char* name, GameObject* object, Default&& fallback)
    {
        // The script may pop or destroy the screen.
        ph::Pointer<GameScreen> keep(this);
        // The result is computed before the local pointer above is destroyed, so the screen's
        // reference is held for the whole call.
        return wf::script::CallOverride<bool>(*this, name, fallback, object);
    }
};
