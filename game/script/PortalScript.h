#pragma once

struct lua_State;

// The script class "Portal" (base "GameObject"), without constructor
// (calling it raises an error); after RegisterGameObject.
void RegisterPortal(lua_State* L);
