#pragma once

#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <luabind/luabind.hpp>

namespace game_fixtures {

// Registers what the game-layer scripts of these tests use and the state
// lacks, bases before derived classes.
inline void RegisterGameClasses(lua_State* L)
{
    testing_support::RegisterModules(
        L, { "Animation", "ParticleSystem", "Point", "Event", "ScreenStack", "GameScreen", "Portal", "Task" });
}

} // namespace game_fixtures
