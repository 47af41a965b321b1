#pragma once

#include "base/String.h"

struct lua_State;

// Where a script error happened, for the log and for errors the binding
// layer raises itself (Lua adds no position to an error raised in C).
namespace wf::script {

// "chunk:line: " of the innermost Lua function running; empty when none runs.
ph::string ScriptPosition(lua_State* L);
// The message for the log: with withPosition, the position first when the
// message names none; then a short traceback when two or more Lua functions
// are running.
ph::string DescribeError(lua_State* L, const ph::string& message, bool withPosition);

} // namespace wf::script
