#pragma once

struct lua_State;

namespace wf {

// Defines the Lua 5.1 standard functions that 5.2 lacks (setfenv, getfenv,
// table.getn, math.mod, gcinfo, ...) and makes the script loaders text-only.
// Returns false when the definitions failed to run (logged).
bool InstallLua51Compatibility(lua_State* L);

} // namespace wf
