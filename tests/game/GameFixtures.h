#pragma once

#include "framework/ScriptVM.h"
#include "framework/script/ObjectScript.h"
#include "framework/script/ParticleScript.h"
#include "framework/script/RendererScript.h"
#include "framework/script/SceneObjectScript.h"
#include "framework/script/ScriptHolder.h"
#include "game/EventScript.h"
#include "game/GameObjectScript.h"
#include "game/GameScreenScript.h"
#include "game/PortalScript.h"
#include "game/ScreenScript.h"
#include "game/ScreenStackScript.h"
#include "game/ScriptUtilities.h"
#include "game/TaskScript.h"

#include <luabind/luabind.hpp>

namespace game_fixtures {

// Registers what the game-layer scripts of these tests use, once per Lua
// state, bases before derived classes.
inline void RegisterGameClasses(lua_State* L)
{
    luabind::object globals = luabind::globals(L);
    if (globals["Task"])
        return;
    wf::RegisterObject(L);
    wf::RegisterCompositeObject(L);
    wf::RegisterElement(L);
    wf::RegisterAnimation(L);
    wf::RegisterSpriteElement(L);
    wf::RegisterParticleSystem(L);
    RegisterScriptUtilities(L);
    RegisterEventDispatcher(L);
    RegisterEvent(L);
    RegisterScreenStack(L);
    RegisterScreen(L);
    RegisterGameScreen(L);
    RegisterGameObject(L);
    RegisterPortal(L);
    RegisterTask(L);
}

} // namespace game_fixtures
