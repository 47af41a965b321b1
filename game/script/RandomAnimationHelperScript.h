#pragma once

struct lua_State;

// The script class "RandomAnimationHelper" (base "Element"), without
// constructor, and CreateRandomAnimationHelper; after RegisterAnimator.
void RegisterRandomAnimationHelper(lua_State* L);
