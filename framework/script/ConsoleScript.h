#pragma once

#include "base/String.h"

struct lua_State;

namespace wf {

// The global ShowConsole, the class "Console" (Lua base "Element", no
// constructor) with Log, BlockExecution and RegisterCommand, and the global
// Console (the main console, not owned by scripts); then the built-in
// command names and the chunk defining ConsoleCommands and
// ProcessConsoleCommand. Needs "Element" registered first.
bool RegisterConsole(lua_State* L);

// The source name and current line of the script function that called into
// the engine (Lua stack level 1); false, leaving both alone, when none.
bool DescribeScriptCaller(ph::string& source, ph::string& line);

} // namespace wf
