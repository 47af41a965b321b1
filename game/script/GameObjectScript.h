#pragma once

struct lua_State;

// The script class "GameObject" (bases "SpriteElement" and
// "EventDispatcher"), without constructor: calling it raises an error.
void RegisterGameObject(lua_State* L);
