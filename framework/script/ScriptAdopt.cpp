/*
 * Moves references between Lua and the engine: the functions that give one up first claim a
 * recorded reference from ScriptHolderBase and touch the count only when that succeeds, so an
 * unmatched call leaves it alone.
 */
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
    // Nil means the Lua part has already been collected, so there is nothing to pin.
    if (!lua_isnil(L, -1))
        luabind::handle(L, -1).swap(self.m_strong_ref);
    lua_settop(L, top);
}

void ScriptAddRef(ph::RefCounter* object)
{
    if (!object)
        return;
    object->AddRef();
    ScriptHolderBase::AddHandReference(object);
}

void ScriptRelease(ph::RefCounter* object)
{
    if (!object)
        return;
    // A script-constructed object after one AddRef accepts two Releases, the first for the AddRef
    // and the second for its creation; a third is refused.
    if (!ScriptHolderBase::TakeHandReference(object) && !ScriptHolderBase::TakeCreationReference(object)) {
        PH_LOG(1, "Release ignored: the script holds no reference to this object");
        return;
    }
    object->Release();
}

ph::RefCounter* ScriptAutorelease(ph::RefCounter* object)
{
    if (!object)
        return nullptr;
    if (!ScriptHolderBase::TakeCreationReference(object) && !ScriptHolderBase::TakeHandReference(object)) {
        PH_LOG(1, "Autorelease ignored: the script holds no reference to this object");
        return object;
    }
    return ph::Autorelease(object);
}

} // namespace wf
