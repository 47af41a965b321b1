#pragma once

struct lua_State;

namespace wf {

// Script classes "RefCounter" and "Object"; the first of the scene
// registrations, before every class that names them as bases.
void RegisterObject(lua_State* L);

} // namespace wf
