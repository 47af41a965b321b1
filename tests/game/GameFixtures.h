#pragma once

#include "framework/script/ScriptVM.h"
#include "framework/script/ObjectScript.h"
#include "framework/script/ParticleScript.h"
#include "framework/script/RendererScript.h"
#include "framework/script/SceneObjectScript.h"
#include "framework/script/ScriptHolder.h"
#include "game/script/EventScript.h"
#include "game/script/GameObjectScript.h"
#include "game/script/GameScreenScript.h"
#include "game/script/PortalScript.h"
#include "game/script/ScreenScript.h"
#include "game/script/ScreenStackScript.h"
#include "game/script/ScriptUtilities.h"
#include "game/script/TaskScript.h"
#include "support/ScriptState.h"

#include <luabind/luabind.hpp>

namespace game_fixtures {

// Registers what the game-layer scripts of these tests use, once per Lua
// state, bases before derived classes.
inline void RegisterGameClasses(lua_State* L)
{
    luabind::object globals = luabind::globals(L);
    if (globals["Task"])
        return;
    testing_support::RegisterOnce(L, "Object", wf::RegisterObject);
    testing_support::RegisterOnce(L, "CompositeObject", wf::RegisterCompositeObject);
    testing_support::RegisterOnce(L, "Element", wf::RegisterElement);
    testing_support::RegisterOnce(L, "Animation", wf::RegisterAnimation);
    testing_support::RegisterOnce(L, "SpriteElement", wf::RegisterSpriteElement);
    testing_support::RegisterOnce(L, "ParticleSystem", wf::RegisterParticleSystem);
    testing_support::RegisterOnce(L, "Point", RegisterScriptUtilities);
    testing_support::RegisterOnce(L, "EventDispatcher", RegisterEventDispatcher);
    testing_support::RegisterOnce(L, "Event", RegisterEvent);
    testing_support::RegisterOnce(L, "ScreenStack", RegisterScreenStack);
    testing_support::RegisterOnce(L, "Screen", RegisterScreen);
    testing_support::RegisterOnce(L, "GameScreen", RegisterGameScreen);
    testing_support::RegisterOnce(L, "GameObject", RegisterGameObject);
    testing_support::RegisterOnce(L, "Portal", RegisterPortal);
    testing_support::RegisterOnce(L, "Task", RegisterTask);
}

} // namespace game_fixtures
