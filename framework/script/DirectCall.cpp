/*
 * Speeds up two paths from Lua into luabind objects by placing C closures in front of luabind's
 * functions. One settles name lookups from the instance's own table, the other takes over a
 * method's entry in the class tables. Both keep the luabind function they cover as an upvalue and
 * hand it what they do not handle, so that function must be in place before either is installed.
 */
#include "framework/script/DirectCall.h"

#include "base/Log.h"

namespace wf::script {

namespace {

// The instance's table holds its own fields over the class table, or is the
// class table itself; luabind's __index (upvalue 1) looks there first too.
int IndexInstance(lua_State* L)
{
    lua_getuservalue(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, 3);
    if (lua_CFunction entry = lua_tocfunction(L, 4)) {
        if (!internals::IsPropertyEntry(entry))
            return 1;
        // A property entry keeps its getter in upvalue 1, so the read becomes a call with the
        // instance as the argument.
        lua_getupvalue(L, 4, 1);
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    if (lua_type(L, 4) != LUA_TNIL)
        return 1;
    lua_CFunction luabindIndex = lua_tocfunction(L, lua_upvalueindex(1));
    lua_settop(L, 2);
    return luabindIndex(L);
}

} // namespace

void InstallInstanceIndex(lua_State* L)
{
    internals::PushInstanceMetatable(L);
    lua_getfield(L, -1, "__index");
    // Wrapping a second time would make IndexInstance its own fallback and recurse without end on
    // a missing name, so a repeated call changes nothing.
    if (!lua_tocfunction(L, -1) || lua_tocfunction(L, -1) == &IndexInstance) {
        lua_pop(L, 2);
        return;
    }
    lua_pushcclosure(L, &IndexInstance, 1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

} // namespace wf::script

namespace wf::script::detail {

int CallLuabindFunction(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void InstallDirectCall(lua_State* L, internals::ClassRep* owner, const char* name, lua_CFunction call)
{
    if (!owner) {
        PH_LOG(0, "direct call " << name << ": the class is not registered");
        return;
    }
    internals::PushClassTable(L, *owner);
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        PH_LOG(0, "direct call " << name << ": no such method in " << internals::ClassName(*owner));
        lua_pop(L, 1);
        return;
    }
    int original = lua_gettop(L);
    // The copy becomes upvalue 1, the fallback, and the metatable upvalue 2, which DirectSelf
    // compares with; the original stays on the stack for the loop below.
    lua_pushvalue(L, original);
    internals::PushInstanceMetatable(L);
    lua_pushcclosure(L, call, 2);
    int direct = lua_gettop(L);
    internals::ForEachClass(L, [&](internals::ClassRep* rep) {
        internals::PushClassTable(L, *rep);
        lua_getfield(L, -1, name);
        // A class that overrides the method holds another function here and keeps it.
        bool inherited = lua_rawequal(L, -1, original);
        lua_pop(L, 1);
        if (inherited) {
            lua_pushvalue(L, direct);
            lua_setfield(L, -2, name);
        }
        lua_pop(L, 1);
    });
    lua_pop(L, 2);
}

} // namespace wf::script::detail
