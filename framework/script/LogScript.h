#pragma once

struct lua_State;

namespace wf {

// The globals VLog (level, text) and VSetLogLevel (level); the first of all
// registrations.
void RegisterLogFunctions(lua_State* L);
// The global DebugLog (text): a line in the developer console, not the log.
void RegisterDebugLog(lua_State* L);

} // namespace wf
