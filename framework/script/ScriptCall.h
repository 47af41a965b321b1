#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>
#include <luabind/wrapper_base.hpp>

#include <exception>
#include <type_traits>
#include <utility>

// The one way the engine calls into Lua. Every call is protected (lua_pcall
// with the VM's error handler), never throws, never indexes a value that
// cannot be indexed and leaves the Lua stack as it found it.
//   right: script::CallMethod(target, "onClick", button);
//   wrong: luabind::call_member<void>(target, "onClick", button); // throws from a destructor
namespace wf::script {

enum class CallStatus {
    Ok,
    // No callee: a stored method that is nil, an override the Lua part lacks.
    Missing,
    RuntimeError,
    CastFailed,
};

// What a call invokes.
struct Callee {
    enum class Kind { Global, Value, Method, Override };
    Kind kind;
    // Global function or method name.
    const char* name = nullptr;
    // Function (Value) or target (Method).
    const luabind::object* value = nullptr;
    // Script-derived object whose Lua part holds the override.
    const luabind::wrap_base* self = nullptr;
};

// The state of a script-derived object's Lua part; null for objects the
// engine made, which have none.
lua_State* LuaPartState(const luabind::wrap_base& object);

// container[key] as Lua reads it (metamethods run), inside a protected call.
// Nil when the container cannot be indexed or the lookup raised (logged);
// an invalid object for an invalid container.
luabind::object GetField(const luabind::object& container, const char* key);

namespace detail {

// Stack from top + 1: the arguments. Pushes nothing on failure. On success
// with wantResult the result is at the top; the caller restores the top.
CallStatus Run(lua_State* L, int top, int argumentCount, const Callee& callee, bool wantResult);
// State of the callee: the value's interpreter, the self's Lua part, or the VM.
lua_State* StateFor(const Callee& callee);
// "script call function " + name + " runtime error" / " cast failed error".
void LogNamedFailure(const char* name, CallStatus status);

inline void PushArguments(lua_State*)
{
}

template <class A, class... Rest> void PushArguments(lua_State* L, const A& first, const Rest&... rest)
{
    luabind::object(L, first).push(L);
    PushArguments(L, rest...);
}

template <class R> struct CountedResult : std::false_type {
};
template <class T> struct CountedResult<ph::Pointer<T>> : std::true_type {
    using Object = T;
};

template <class R> bool ReadResult(lua_State* L, R& out)
{
    if constexpr (CountedResult<R>::value) {
        // An engine object, retained while its value is still on the stack;
        // nil gives an empty pointer, anything else of another kind fails.
        auto value = luabind::object_cast_nothrow<typename CountedResult<R>::Object*>(
            luabind::object(luabind::from_stack(L, -1)));
        if (!value)
            return false;
        out = *value;
        return true;
    } else if constexpr (std::is_same_v<R, bool>) {
        // Truth-valued methods must return a Lua boolean.
        if (lua_type(L, -1) != LUA_TBOOLEAN)
            return false;
        out = lua_toboolean(L, -1) != 0;
        return true;
    } else {
        auto value = luabind::object_cast_nothrow<R>(luabind::object(luabind::from_stack(L, -1)));
        if (!value)
            return false;
        out = *value;
        return true;
    }
}

// Runs the call; stores the result when R is not void. Stack-neutral.
template <class R, class... A> CallStatus Call(const Callee& callee, R* result, const A&... args)
{
    lua_State* L = StateFor(callee);
    if (!L)
        return CallStatus::Missing;
    int top = lua_gettop(L);
    try {
        PushArguments(L, args...);
    } catch (const std::exception&) {
        lua_settop(L, top);
        return CallStatus::CastFailed;
    }
    CallStatus status = Run(L, top, static_cast<int>(sizeof...(A)), callee, result != nullptr);
    if (status == CallStatus::Ok && result) {
        if constexpr (!std::is_void_v<R>) {
            if (!ReadResult(L, *result))
                status = CallStatus::CastFailed;
        }
    }
    lua_settop(L, top);
    return status;
}

} // namespace detail

// Global function name (args...). Failures are logged (Lua's message by the
// error handler, then the named line); returns false then.
template <class... A> bool CallGlobal(const ph::string& name, const A&... args)
{
    Callee callee { Callee::Kind::Global, name.c_str() };
    CallStatus status = detail::Call<void>(callee, nullptr, args...);
    detail::LogNamedFailure(name.c_str(), status);
    return status == CallStatus::Ok;
}

// Global function name (args...) for a result; the empty value on failure.
template <class R, class... A> R CallGlobalFor(const ph::string& name, const A&... args)
{
    Callee callee { Callee::Kind::Global, name.c_str() };
    R result {};
    CallStatus status = detail::Call<R>(callee, &result, args...);
    detail::LogNamedFailure(name.c_str(), status);
    return status == CallStatus::Ok ? result : R {};
}

// Stored function f (args...). Failures are dropped without a line of our own.
template <class... A> CallStatus CallValue(const luabind::object& function, const A&... args)
{
    Callee callee { Callee::Kind::Value, nullptr, &function };
    return detail::Call<void>(callee, nullptr, args...);
}

// target[name] (target, args...), looked up now. A nil method does nothing
// and logs nothing; failures are dropped.
template <class... A> CallStatus CallMethod(const luabind::object& target, const ph::string& name, const A&... args)
{
    Callee callee { Callee::Kind::Method, name.c_str(), &target };
    return detail::Call<void>(callee, nullptr, args...);
}

// A virtual of a script-derived class: runs the Lua part's method when it is
// a Lua function, else runDefault (also for engine-made objects, which have
// no Lua part). Errors are logged by name and yield runDefault's result.
template <class R, class Default, class... A>
R CallOverride(const luabind::wrap_base& self, const char* name, Default&& runDefault, const A&... args)
{
    Callee callee { Callee::Kind::Override, name, nullptr, &self };
    if constexpr (std::is_void_v<R>) {
        CallStatus status = detail::Call<void>(callee, nullptr, args...);
        detail::LogNamedFailure(name, status);
        // A void override that raised has run as far as it got; no default after it.
        if (status == CallStatus::Missing)
            runDefault();
    } else {
        R result {};
        CallStatus status = detail::Call<R>(callee, &result, args...);
        detail::LogNamedFailure(name, status);
        if (status != CallStatus::Ok)
            return runDefault();
        return result;
    }
}

} // namespace wf::script
