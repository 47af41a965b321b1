#pragma once

struct lua_State;

// Script classes "BaseEffect", "PulsatingEffect" (constructor, base
// "BaseEffect") and "FadeEffect" (base "BaseEffect", factory
// CreateFadeEffect), registered in that order.
void RegisterGUIEffect(lua_State* L);
void RegisterPulsatingEffect(lua_State* L);
void RegisterFadeEffect(lua_State* L);
