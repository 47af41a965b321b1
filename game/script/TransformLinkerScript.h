#pragma once

struct lua_State;

// The script class "LinkAnimationHelper" (base "Element"), without
// constructor, and LinkElementsTranformations; after RegisterElement.
void RegisterTransformLinker(lua_State* L);
