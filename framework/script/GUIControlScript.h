#pragma once

struct lua_State;

namespace wf {

// Script class "GUIControl" (bases "Element" and "RenderClipper"), without
// a constructor.
void RegisterGUIControl(lua_State* L);
// "ProgressBar" (base "GUIControl") and CreateProgressBar.
void RegisterProgressBar(lua_State* L);
// "Slider" (base "ProgressBar") and CreateSlider.
void RegisterSlider(lua_State* L);
// "TextField" (base "GUIControl") and CreateTextField.
void RegisterTextField(lua_State* L);
// "ListView" (base "GUIControl") and CreateListView.
void RegisterListView(lua_State* L);
// "wfButton" (base "GUIControl"), its constructor (name, texture name) and
// CreateButton.
void RegisterButton(lua_State* L);

} // namespace wf
