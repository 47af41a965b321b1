#pragma once

#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"

#include <luabind/luabind.hpp>

namespace testing_support {

// The process's Lua state, opened again when an application has closed it:
// the tests of one program share the process.
inline lua_State* OpenScriptState()
{
    wf::ScriptVM::GetInstance().Reopen();
    return wf::ScriptVM::GetInstance().GetState();
}

// True the first time a fixture asks with its key in this state, so that it
// registers its classes once per state, not once per process.
inline bool FirstUseInState(lua_State* L, const char* key)
{
    luabind::object registry = luabind::registry(L);
    if (registry[key])
        return false;
    registry[key] = true;
    return true;
}

// Runs the registration unless the state already has a global of that name:
// the fixtures of one program share the state, and luabind refuses a class
// registered twice.
inline void RegisterOnce(lua_State* L, const char* name, void (*registration)(lua_State*))
{
    if (!luabind::globals(L)[name])
        registration(L);
}

} // namespace testing_support
