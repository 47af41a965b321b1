#pragma once

struct lua_State;

// The scene classes after "Object" (RegisterObject), in this order, each
// before the classes that name it as a base.
namespace wf {

// "CompositeObject".
void RegisterCompositeObject(lua_State* L);
// "Element".
void RegisterElement(lua_State* L);

} // namespace wf
