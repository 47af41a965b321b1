#pragma once

struct lua_State;

// Script classes "KestinGUIElement" (bases "GUIElement" and
// "EventDispatcher", registered first), then "SimplePanel", "SimpleLabel"
// and "SimpleButton" with their factories. None has a constructor.
void RegisterKestinGUIElement(lua_State* L);
void RegisterSimplePanel(lua_State* L);
void RegisterSimpleLabel(lua_State* L);
void RegisterSimpleButton(lua_State* L);
