#pragma once

struct lua_State;

namespace wf {

// Script class "GUIElement" (base "Element", registered first), without a
// constructor: its subclasses come from the game's factories.
void RegisterGUIElement(lua_State* L);

} // namespace wf
