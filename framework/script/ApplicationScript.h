#pragma once

struct lua_State;

namespace wf {

// Script class "Application" (no Lua base, no constructor; values are plain
// pointers that do not own the application) and the globals GetMousePosX,
// GetMousePosY, GetApplication and DoFile.
void RegisterApplication(lua_State* L);

} // namespace wf
