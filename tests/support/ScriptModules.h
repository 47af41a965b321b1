#pragma once

#include "main/ScriptRegistration.h"

#include <luabind/luabind.hpp>

#include <initializer_list>

namespace testing_support {

// True when the state already has the module's global.
inline bool HasScriptGlobal(lua_State* L, const char* name)
{
    return bool(luabind::globals(L)[name]);
}

// Registers the named modules of the program's table and the bases they
// need, skipping what the state has: the fixtures of one program share it,
// and luabind refuses a class registered twice. Links the "entry" library.
inline void RegisterModules(lua_State* L, std::initializer_list<const char*> names)
{
    RegisterScriptModules(L, names, HasScriptGlobal);
}

} // namespace testing_support
