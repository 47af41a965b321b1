#pragma once

struct lua_State;

// "BaseScreen", the derivable "Screen" and the global CreateScreen. Needs
// the scene classes up to "SpriteElement" and "Animation" first.
void RegisterScreen(lua_State* L);
