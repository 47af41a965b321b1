#pragma once

struct lua_State;

// "ScreenStack" (no constructor: scripts get the main stack). Needs
// "RefCounter" first.
void RegisterScreenStack(lua_State* L);
