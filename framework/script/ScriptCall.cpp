#include "framework/script/ScriptCall.h"

#include "base/Log.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"

#include <luabind/detail/object_rep.hpp>

#include <cstring>

namespace wf::script {

lua_State* LuaPartState(const luabind::wrap_base& object)
{
    // weak_ref asserts when asked for the state of an empty reference, so
    // its single implementation pointer is read to tell empty ones apart.
    const luabind::weak_ref& self = luabind::detail::wrap_access::ref(object);
    static_assert(sizeof(luabind::weak_ref) == sizeof(void*), "weak_ref holds one pointer");
    void* impl = nullptr;
    std::memcpy(&impl, static_cast<const void*>(&self), sizeof impl);
    return impl ? self.state() : nullptr;
}

} // namespace wf::script

namespace wf::script::detail {

namespace {

// Protected step: pushes container[key]. Runs inside lua_pcall because an
// __index metamethod may raise.
int LookupField(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

bool IsIndexable(lua_State* L, int index)
{
    int type = lua_type(L, index);
    if (type == LUA_TTABLE)
        return true;
    if (type != LUA_TUSERDATA && type != LUA_TSTRING)
        return false;
    if (!lua_getmetatable(L, index))
        return false;
    lua_pop(L, 1);
    return true;
}

// Replaces the container at the top with container[key]; false when the
// lookup raised (the error handler has logged it). Leaves one value either way.
bool Lookup(lua_State* L, const char* key)
{
    int container = lua_gettop(L);
    if (!IsIndexable(L, container)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return true;
    }
    lua_pushcfunction(L, &ScriptVM::ErrorHandler);
    lua_pushcfunction(L, &LookupField);
    lua_pushvalue(L, container);
    lua_pushstring(L, key);
    int failed = lua_pcall(L, 2, 1, container + 1);
    // Stack: container, handler, result (value or error).
    lua_replace(L, container);
    lua_settop(L, container);
    if (failed) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return false;
    }
    return true;
}

bool IsLuaFunction(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TFUNCTION && !lua_iscfunction(L, index);
}

} // namespace

lua_State* StateFor(const Callee& callee)
{
    switch (callee.kind) {
    case Callee::Kind::Value:
    case Callee::Kind::Method:
        return callee.value && callee.value->is_valid() ? callee.value->interpreter() : nullptr;
    case Callee::Kind::Override:
        return LuaPartState(*callee.self);
    case Callee::Kind::Global:
        break;
    }
    return ScriptVM::GetInstance().GetState();
}

CallStatus Run(lua_State* L, int top, int argumentCount, const Callee& callee, bool wantResult)
{
    // Pushes the callee (and self for method calls) above the arguments.
    bool withSelf = false;
    switch (callee.kind) {
    case Callee::Kind::Global:
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        if (!Lookup(L, callee.name)) {
            lua_settop(L, top);
            return CallStatus::RuntimeError;
        }
        break;
    case Callee::Kind::Value:
        callee.value->push(L);
        if (!*callee.value) {
            lua_settop(L, top);
            return CallStatus::Missing;
        }
        break;
    case Callee::Kind::Method:
        callee.value->push(L);
        if (!lua_toboolean(L, -1)) {
            lua_settop(L, top);
            return CallStatus::Missing;
        }
        lua_pushvalue(L, -1);
        if (!Lookup(L, callee.name)) {
            lua_settop(L, top);
            return CallStatus::RuntimeError;
        }
        if (lua_isnil(L, -1)) {
            lua_settop(L, top);
            return CallStatus::Missing;
        }
        // Stack: target, method; the call wants method, target.
        lua_insert(L, -2);
        withSelf = true;
        break;
    case Callee::Kind::Override: {
        // The Lua part, when the object has one and it is still alive.
        luabind::detail::wrap_access::ref(*callee.self).get(L);
        if (lua_isnil(L, -1)) {
            lua_settop(L, top);
            return CallStatus::Missing;
        }
        lua_pushvalue(L, -1);
        if (!Lookup(L, callee.name)) {
            lua_settop(L, top);
            return CallStatus::RuntimeError;
        }
        // The registered default is a C function: calling it would recurse.
        if (!IsLuaFunction(L, -1)) {
            lua_settop(L, top);
            return CallStatus::Missing;
        }
        lua_insert(L, -2);
        withSelf = true;
        break;
    }
    }

    // Stack: args..., callee[, self]. Reorder to handler, callee[, self], args.
    if (withSelf) {
        int function = top + argumentCount + 1;
        lua_pushvalue(L, function);
        lua_remove(L, function);
        lua_insert(L, top + 1);
        lua_insert(L, top + 2);
    } else {
        lua_insert(L, top + 1);
    }
    lua_pushcfunction(L, &ScriptVM::ErrorHandler);
    lua_insert(L, top + 1);

    int failed = lua_pcall(L, argumentCount + (withSelf ? 1 : 0), wantResult ? 1 : 0, top + 1);
    if (failed) {
        lua_settop(L, top);
        return CallStatus::RuntimeError;
    }
    return CallStatus::Ok;
}

void LogNamedFailure(const char* name, CallStatus status)
{
    if (status == CallStatus::RuntimeError)
        PH_LOG(0, "script call function " << name << " runtime error");
    else if (status == CallStatus::CastFailed)
        PH_LOG(0, "script call function " << name << " cast failed error");
}

} // namespace wf::script::detail

namespace wf::script {

luabind::object GetField(const luabind::object& container, const char* key)
{
    if (!container.is_valid())
        return luabind::object();
    lua_State* L = container.interpreter();
    int top = lua_gettop(L);
    container.push(L);
    detail::Lookup(L, key);
    luabind::object field(luabind::from_stack(L, -1));
    lua_settop(L, top);
    return field;
}

} // namespace wf::script
