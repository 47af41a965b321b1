/*
 * Implements the calls that need luabind's class registry or exception handling, so that their
 * headers stay out of LuabindInternals.h. Lookups start from the registry kept for the given Lua
 * state.
 */
#include "framework/script/LuabindInternals.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/exception_handler.hpp>
#include <luabind/typeid.hpp>

namespace wf::script::internals {

ClassRep* FindClass(lua_State* L, const std::type_info& type)
{
    return luabind::detail::class_registry::get_registry(L)->find_class(luabind::type_id(type));
}

// Walks the registry's own map, so visit must not register classes.
void ForEachClass(lua_State* L, const std::function<void(ClassRep*)>& visit)
{
    for (const auto& entry : luabind::detail::class_registry::get_registry(L)->get_classes())
        visit(entry.second);
}

void PushInstanceMetatable(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, luabind::detail::class_registry::get_registry(L)->cpp_instance());
}

void PushClassTable(lua_State* L, const ClassRep& rep)
{
    rep.get_table(L);
}

void PushDefaultTable(lua_State* L, const ClassRep& rep)
{
    rep.get_default_table(L);
}

const char* ClassName(const ClassRep& rep)
{
    return rep.name();
}

// Rethrows the current exception to find its type, which is why it works only inside a catch
// block.
void PushExceptionMessage(lua_State* L)
{
    luabind::detail::handle_exception_aux(L);
}

} // namespace wf::script::internals
