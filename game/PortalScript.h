#pragma once

struct lua_State;

// The script class "Portal" (base "GameObject"), without constructor; after
// RegisterGameObject.
void RegisterPortal(lua_State* L);
