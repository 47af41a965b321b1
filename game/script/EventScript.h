#pragma once

struct lua_State;

// Script class "EventDispatcher"; before RegisterEvent.
void RegisterEventDispatcher(lua_State* L);
// Script class "Event", derivable by scripts; after "RefCounter".
void RegisterEvent(lua_State* L);
