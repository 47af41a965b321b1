#pragma once

struct lua_State;

namespace wf {

// Script class "Timer" (base "Object", registered first) and the global
// factories CreateTimer and CreateEchoTimer.
void RegisterTimer(lua_State* L);

} // namespace wf
