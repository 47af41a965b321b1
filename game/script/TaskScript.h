#pragma once

struct lua_State;

// The script class "Task" (bases "EventDispatcher" and "RefCounter"); after
// RegisterEvent.
void RegisterTask(lua_State* L);
