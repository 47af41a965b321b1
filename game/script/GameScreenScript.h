#pragma once

struct lua_State;

// The script class "GameScreen" (base "Screen"); after RegisterScreen and
// RegisterTask.
void RegisterGameScreen(lua_State* L);
