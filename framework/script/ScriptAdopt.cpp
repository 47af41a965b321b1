#include "framework/script/ScriptAdopt.h"

#include "framework/script/ScriptCall.h"

#include <lua.hpp>

namespace wf {

void PinLuaPart(luabind::wrap_base& object)
{
    luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(object);
    lua_State* L = script::LuaPartState(object);
    if (!L || self.m_strong_ref.is_valid())
        return;
    int top = lua_gettop(L);
    self.get(L);
    if (!lua_isnil(L, -1))
        luabind::handle(L, -1).swap(self.m_strong_ref);
    lua_settop(L, top);
}

ph::RefCounter* ScriptAutorelease(ph::RefCounter* object)
{
    if (!object)
        return nullptr;
    if (ScriptHolderBase* holder = ScriptHolderBase::FindConstructed(object))
        holder->GiveUpCreationReference();
    return ph::Autorelease(object);
}

} // namespace wf
