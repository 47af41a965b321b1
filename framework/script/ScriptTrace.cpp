/*
 * Walks the running Lua call stack, innermost level first, to say where an error happened.
 * DescribeError puts ScriptPosition's prefix before a message that lacks one, then gathers a
 * FrameLine for each Lua frame up to the limit. Frames without a current line, such as C
 * functions, are skipped throughout. The Lua stack is left as it was found.
 */
#include "framework/script/ScriptTrace.h"

#include <lua.hpp>

#include <cctype>

namespace wf::script {

namespace {

// Lua functions listed at most; deeper ones are summed up as "...".
const int kTracebackFrames = 8;

// The frame's "l" fields must be filled by lua_getinfo first; Lua reports -1 there for a C
// function.
bool IsLuaFrame(const lua_Debug& frame)
{
    return frame.currentline > 0;
}

ph::string Position(const lua_Debug& frame)
{
    return ph::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ": ";
}

// "chunk:12: " at the start of the first line, as Lua writes positions.
bool StartsWithPosition(const ph::string& message)
{
    const std::size_t end = message.find('\n');
    const ph::string first = message.substr(0, end);
    // Tries each colon, since a path may hold one: in "C:/a.lua:12: bad" the first has no digits
    // after it, the second is followed by 12 and ": " and matches.
    for (std::size_t colon = first.find(':'); colon != ph::string::npos; colon = first.find(':', colon + 1)) {
        std::size_t digit = colon + 1;
        while (digit < first.size() && std::isdigit(static_cast<unsigned char>(first[digit])))
            ++digit;
        if (digit > colon + 1 && first.compare(digit, 2, ": ") == 0)
            return true;
    }
    return false;
}

// The global name of the frame's function (a function the engine called
// by name has no other); empty when no global holds it.
ph::string GlobalName(lua_State* L, lua_Debug& frame)
{
    ph::string name;
    lua_getinfo(L, "f", &frame);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // From the top: value, key, globals, function, hence -4. The key's type is tested first
        // because lua_tostring would convert a number key in place and confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_rawequal(L, -1, -4)) {
            name = lua_tostring(L, -2);
            lua_pop(L, 2);
            break;
        }
        lua_pop(L, 1);
    }
    // Both ways out of the loop leave just the globals table and the function here.
    lua_pop(L, 2);
    return name;
}

ph::string FrameLine(lua_State* L, lua_Debug& frame)
{
    lua_getinfo(L, "Sln", &frame);
    ph::string line = "\n\t" + Position(frame) + "in ";
    ph::string global;
    if (*frame.namewhat != '\0')
        line += "function '" + ph::string(frame.name ? frame.name : "?") + "'";
    else if (*frame.what != 'm' && !(global = GlobalName(L, frame)).empty())
        line += "function '" + global + "'";
    else if (*frame.what == 'm')
        line += "main chunk";
    else
        line += "function <" + ph::string(frame.short_src) + ":" + std::to_string(frame.linedefined) + ">";
    return line;
}

} // namespace

ph::string ScriptPosition(lua_State* L)
{
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (IsLuaFrame(frame))
            return Position(frame);
    }
    return ph::string();
}

ph::string DescribeError(lua_State* L, const ph::string& message, bool withPosition)
{
    ph::string text = message;
    if (withPosition && !StartsWithPosition(message))
        text = ScriptPosition(L) + message;
    ph::string traceback;
    int listed = 0;
    bool more = false;
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "l", &frame);
        if (!IsLuaFrame(frame))
            continue;
        // Tested before adding, so "..." appears only when a ninth Lua frame exists.
        if (listed == kTracebackFrames) {
            more = true;
            break;
        }
        traceback += FrameLine(L, frame);
        ++listed;
    }
    if (listed < 2)
        return text;
    return text + "\nstack traceback:" + traceback + (more ? "\n\t..." : "");
}

} // namespace wf::script
