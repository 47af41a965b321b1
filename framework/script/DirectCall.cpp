#include "framework/script/DirectCall.h"

#include "base/Log.h"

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
    lua_pushvalue(L, original);
    lua_pushcclosure(L, call, 1);
    int direct = lua_gettop(L);
    internals::ForEachClass(L, [&](internals::ClassRep* rep) {
        internals::PushClassTable(L, *rep);
        lua_getfield(L, -1, name);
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
