#include "framework/script/ScriptAdopt.h"

#include "base/Log.h"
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
    ScriptHolderBase* holder = ScriptHolderBase::FindConstructed(object);
    if (holder) {
        holder->GiveUpCreationReference();
    } else if (auto* derived = dynamic_cast<luabind::wrap_base*>(object);
               derived && luabind::detail::wrap_access::ref(*derived).m_strong_ref.is_valid()) {
        // Adopted by the engine: the script value owns no reference to give.
        PH_LOG(1, "Autorelease ignored: the engine owns this script object");
        return object;
    }
    return ph::Autorelease(object);
}

} // namespace wf
