#pragma once

#include <typeinfo>

struct lua_State;

namespace wf {

// Makes calling the registered class of the type (and of the Lua classes
// derived from it later) raise "no constructor for class <name>: " followed
// by the reason, instead of running a constructor inherited from a base.
// Call it right after the class's registration.
void RefuseScriptConstruction(lua_State* L, const std::type_info& type, const char* reason);

} // namespace wf
