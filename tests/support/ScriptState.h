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

} // namespace testing_support
