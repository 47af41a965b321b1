#include "framework/script/ConsoleScript.h"

#include "framework/console/Console.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cstring>
#include <string>

namespace wf {

namespace {

// Loaded from memory under its own text as chunk name.
const char kConsoleChunk[] = R"(ConsoleCommands = {
    exit = function(words)
        GetApplication():PerformExit()
        return "exiting."
    end,
    collectGarbage = function(words)
        collectgarbage()
        return "calling garbage collector"
    end,
    dropTextureCache = function(words)
        GetApplication():DropTextureCache()
        return "dropping texture cahce"
    end,
}

function ProcessConsoleCommand(console, command)
    local words = {}
    for word in string.gmatch(command, "%w+") do
        table.insert(words, word)
    end
    for name, action in pairs(ConsoleCommands) do
        if name == words[1] then
            return action(words) or ""
        end
    end
    return "Command not found: '" .. command .. "'"
end
)";

void ShowConsole()
{
}

// Load and run errors are ignored: the console then works without
// ProcessConsoleCommand and every entered line logs the named-call error.
void RunConsoleChunk(lua_State* L)
{
    const int top = lua_gettop(L);
    if (luaL_loadbufferx(L, kConsoleChunk, std::strlen(kConsoleChunk), kConsoleChunk, "t") == LUA_OK)
        lua_pcall(L, 0, 0, 0);
    // A failed load or call leaves its error message on the stack; going back to the old top drops
    // it.
    lua_settop(L, top);
}

} // namespace

bool RegisterConsole(lua_State* L)
{
    using namespace luabind;
    module(L)[def("ShowConsole", &ShowConsole),
        class_<Console, bases<Element>, ScriptHolder<Console>>("Console")
            .def("Log", &Console::Print)
            .def("BlockExecution", &Console::BlockExecution)
            .def("RegisterCommand", &Console::RegisterCommand)];
    Console* console = Console::GetMainConsole();
    // The class has just been registered under this same global name, so the assignment must come
    // after it: it puts the instance in the place of the class.
    globals(L)["Console"] = console;
    console->RegisterCommand("exit");
    console->RegisterCommand("collectGarbage");
    console->RegisterCommand("dropTextureCache");
    RunConsoleChunk(L);
    return true;
}

bool DescribeScriptCaller(ph::string& source, ph::string& line)
{
    lua_State* L = ScriptVM::GetInstance().GetState();
    if (!L)
        return false;
    lua_Debug caller;
    if (!lua_getstack(L, 1, &caller) || !lua_getinfo(L, "Sln", &caller))
        return false;
    source = caller.source ? caller.source : "?";
    // Lua reports -1 when the caller has no line information, as for a C function, and the text is
    // then "-1".
    line = std::to_string(caller.currentline);
    return true;
}

} // namespace wf
