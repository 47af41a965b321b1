/*
 * Gives scripts global functions for writing to the log, setting its verbosity and printing to the
 * developer console.
 */
#include "framework/script/LogScript.h"

#include "base/Log.h"
#include "framework/console/Console.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

#include <algorithm>

namespace wf {

namespace {

// Levels outside the five known ones count as the nearest of them.
void VLog(int level, const ph::string& text)
{
    // Level 7 becomes 4 and level -2 becomes 0.
    const int32_t clamped = std::clamp(level, 0, 4);
    PH_LOG(clamped, text);
}

// Stores the number as given, without the clamping VLog does; it sets the verbosity shared by the
// whole program, not just by scripts.
void VSetLogLevel(int level)
{
    ph::logVerbosity = level;
}

void DebugLog(const ph::string& text)
{
    Console::GetMainConsole()->Print(text);
}

} // namespace

void RegisterLogFunctions(lua_State* L)
{
    using namespace luabind;
    module(L)[def("VLog", &VLog), def("VSetLogLevel", &VSetLogLevel)];
}

void RegisterDebugLog(lua_State* L)
{
    using namespace luabind;
    module(L)[def("DebugLog", &DebugLog)];
}

} // namespace wf
