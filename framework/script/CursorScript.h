#pragma once

struct lua_State;

namespace wf {

// "Cursor" (no Lua base, no constructor) and CreateCursorByTextureName;
// before the classes whose methods take cursors.
void RegisterCursor(lua_State* L);

} // namespace wf
