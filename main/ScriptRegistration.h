#pragma once

struct lua_State;

// Registers every script-visible module with the state, in the fixed order
// (each class after its bases).
void RegisterScriptModules(lua_State* L);
