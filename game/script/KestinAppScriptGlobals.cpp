/*
 * Copies a bool or a string into a named Lua global through one shared template, which does
 * nothing while the script VM has no state.
 */
#include "game/script/KestinAppScriptGlobals.h"

#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"

#include <luabind/luabind.hpp>

namespace {

template <class T> void SetGlobal(const char* name, const T& value)
{
    lua_State* L = wf::ScriptVM::GetInstance().GetState();
    // A global that already has this name is replaced.
    if (L)
        luabind::globals(L)[name] = value;
}

} // namespace

void SetScriptGlobal(const char* name, bool value)
{
    SetGlobal(name, value);
}

void SetScriptGlobal(const char* name, const ph::string& value)
{
    SetGlobal(name, value);
}
