#pragma once

struct lua_State;

namespace wf {

// The globals SetStringTable, GetLocalizedString (key, or key and table
// name) and SetNamedStringTable.
void RegisterStringTables(lua_State* L);

} // namespace wf
