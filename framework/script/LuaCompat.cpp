/*
 * Fills a newer Lua state with functions that Lua 5.1 scripts expect. newproxy is a C function
 * because plain Lua code cannot create a userdata; the rest is a Lua chunk that adds functions
 * where the name is nil and replaces the loaders in any case. The chunk uses the debug, table,
 * string and math libraries, so these must be open first.
 */
#include "framework/script/LuaCompat.h"

#include "base/Log.h"

#include <lua.hpp>

#include <cstring>

namespace wf {

namespace {

// newproxy ([boolean | proxy]): an empty userdata, with a fresh metatable
// for true, or sharing another proxy's metatable.
int NewProxy(lua_State* L)
{
    // Pads a missing argument with nil and drops extra ones, so the userdata pushed next is at
    // index 2.
    lua_settop(L, 1);
    lua_newuserdata(L, 0);
    if (lua_toboolean(L, 1) == 0)
        return 1;
    if (lua_isboolean(L, 1)) {
        lua_newtable(L);
        lua_setmetatable(L, 2);
        return 1;
    }
    // lua_getmetatable fails for a userdata without a metatable, so the result of newproxy(false)
    // is refused as a proxy too.
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1))
        return luaL_argerror(L, 1, "boolean or proxy expected");
    lua_setmetatable(L, 2);
    return 1;
}

// Written in Lua; runs once on the fresh state. Levels count as in 5.1
// (1 = the caller of getfenv/setfenv).
const char* const compatChunk = R"lua(
local G, debug, type, error, select = _G, debug, type, error, select
local rawload, rawloadfile = load, loadfile

local function envslot(f)
  local i = 1
  while true do
    local name = debug.getupvalue(f, i)
    if name == "_ENV" then return i end
    if name == nil then return nil end
    i = i + 1
  end
end

local function func(f, level, fname)
  if f == nil then f = 1 end
  if type(f) == "function" then return f end
  if type(f) ~= "number" then
    error("bad argument #1 to '" .. fname .. "' (number expected, got " .. type(f) .. ")", level + 1)
  end
  if f < 0 then error("bad argument #1 to '" .. fname .. "' (level must be non-negative)", level + 1) end
  if f == 0 then return nil end
  local info = debug.getinfo(f + level, "f")
  if info == nil then error("bad argument #1 to '" .. fname .. "' (invalid level)", level + 1) end
  return info.func
end

if getfenv == nil then
  function getfenv(f)
    f = func(f, 2, "getfenv")
    if f == nil then return G end
    local i = envslot(f)
    if i == nil then return G end
    local _, env = debug.getupvalue(f, i)
    return env
  end
end

if setfenv == nil then
  function setfenv(f, t)
    if type(t) ~= "table" then
      error("bad argument #2 to 'setfenv' (table expected, got " .. type(t) .. ")", 2)
    end
    f = func(f, 2, "setfenv")
    if f == nil then return nil end
    local i = envslot(f)
    if i ~= nil then debug.upvaluejoin(f, i, function() return t end, 1) end
    return f
  end
end

if gcinfo == nil then
  function gcinfo() return math.floor(collectgarbage("count")) end
end

table.getn = table.getn or function(t) return #t end
table.setn = table.setn or function() error("'setn' is obsolete", 2) end
table.foreach = table.foreach or function(t, f)
  for k, v in pairs(t) do
    local r = f(k, v)
    if r ~= nil then return r end
  end
end
table.foreachi = table.foreachi or function(t, f)
  for i = 1, #t do
    local r = f(i, t[i])
    if r ~= nil then return r end
  end
end
math.mod = math.mod or math.fmod
string.gfind = string.gfind or string.gmatch

-- Text chunks only: binary chunks are refused by every loader.
function load(chunk, name, mode, ...)
  if select("#", ...) > 0 then return rawload(chunk, name, "t", ...) end
  return rawload(chunk, name, "t")
end
function loadfile(name, mode, ...)
  if select("#", ...) > 0 then return rawloadfile(name, "t", ...) end
  return rawloadfile(name, "t")
end
function loadstring(text, name) return load(text, name) end
function dofile(name)
  local f, message = loadfile(name)
  if f == nil then error(message, 2) end
  return f()
end
)lua";

} // namespace

// In the chunk, getfenv(1) asks debug.getinfo for level 1 + 2 = 3, past func and getfenv to their
// caller. setfenv joins the function's _ENV to a new closure's upvalue instead of assigning to it,
// because functions of one chunk share _ENV and would all change.
bool InstallLua51Compatibility(lua_State* L)
{
    int top = lua_gettop(L);
    lua_getglobal(L, "newproxy");
    bool hasProxy = !lua_isnil(L, -1);
    lua_settop(L, top);
    if (!hasProxy) {
        lua_pushcfunction(L, &NewProxy);
        lua_setglobal(L, "newproxy");
    }
    // The "=" makes Lua show the chunk name as plain compat51 in messages. A failed load skips the
    // call, and either failure leaves its message on top for the log.
    bool ok = luaL_loadbufferx(L, compatChunk, std::strlen(compatChunk), "=compat51", "t") == LUA_OK
        && lua_pcall(L, 0, 0, 0) == LUA_OK;
    if (!ok)
        PH_LOG(0, "Lua 5.1 compatibility failed:\n" << lua_tostring(L, -1));
    lua_settop(L, top);
    return ok;
}

} // namespace wf
