#pragma once

#include <typeinfo>

struct lua_State;

// The script class "GameObject" (bases "SpriteElement" and
// "EventDispatcher"), without constructor: calling it raises an error.
void RegisterGameObject(lua_State* L);

// Makes calling the registered class of the type (and of the Lua classes
// derived from it later) raise "no constructor for class <name>" followed
// by the reason, instead of running a constructor inherited from a base.
void RefuseScriptConstruction(lua_State* L, const std::type_info& type, const char* reason);
