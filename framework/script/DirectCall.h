#pragma once

#include "framework/script/LuabindInternals.h"
#include "framework/script/ScriptHolder.h"

#include <lua.hpp>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace wf::script {

// Gives a registered method a direct path from Lua: the class table entry
// of `name` in T's class, and in every class that inherited the same
// function, becomes a C function that converts the arguments and calls the
// method itself. Only the exact call takes it (a live, matching value and a
// number for each parameter, nothing more); every other call goes on to
// luabind's function, so errors, logs and overloads stay luabind's.
// Call after every class is registered and before any script runs: Lua
// classes copy the entry from their base when they are made.
template <auto Method, class T> void AddDirectCall(lua_State* L, const char* name);

// Puts a C __index in front of luabind's in the instance metatable: a name
// whose entry in the instance's table is a C function (a bound method) or a
// property is answered there, as luabind would; everything else (a field of
// the Lua class or of the instance itself, a name the instance's table
// lacks) goes on to luabind's own. Call once, after luabind::open.
void InstallInstanceIndex(lua_State* L);

namespace detail {

// The stack index 1 as a non-null T*, or null where luabind must decide.
template <class T, bool NeedsMutable> T* DirectSelf(lua_State* L)
{
    internals::Instance* rep = internals::InstanceWithMetatable(L, 1, lua_upvalueindex(2));
    if (!rep || (NeedsMutable && internals::IsConstInstance(*rep)))
        return nullptr;
    std::pair<void*, int> cast;
    {
        // A dead value is reported once, by luabind's own call.
        QuietDeadScriptValues quiet;
        cast = internals::CastInstance(*rep, internals::IdOf<T>());
    }
    return cast.second >= 0 ? static_cast<T*>(cast.first) : nullptr;
}

// Calls the function in upvalue 1 with the whole stack and returns its results.
int CallLuabindFunction(lua_State* L);
// Replaces table[name] by a closure of `call` over the old value in every
// registered class whose table holds the same value as `owner`'s.
void InstallDirectCall(lua_State* L, internals::ClassRep* owner, const char* name, lua_CFunction call);

template <class M> struct MethodTraits;
template <class C, class R, class... A> struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr bool kMutable = true;
    static constexpr int kArity = int(sizeof...(A));
    using Args = std::tuple<A...>;
    static_assert((std::is_floating_point_v<A> && ...), "numbers only");
};
template <class C, class R, class... A> struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {
    static constexpr bool kMutable = false;
};

template <class Self, class Method, std::size_t... I>
auto Invoke(Self* self, Method method, lua_State* L, std::index_sequence<I...>)
{
    using Args = typename MethodTraits<Method>::Args;
    (void)L; // unused without parameters
    return (self->*method)(static_cast<std::tuple_element_t<I, Args>>(lua_tonumber(L, int(I) + 2))...);
}

template <class T, auto Method> int CallDirect(lua_State* L)
{
    using Traits = MethodTraits<decltype(Method)>;
    using R = typename Traits::Result;
    static_assert(std::is_void_v<R> || std::is_floating_point_v<R>, "no result or a number");
    if (lua_gettop(L) != 1 + Traits::kArity)
        return CallLuabindFunction(L);
    for (int i = 2; i <= 1 + Traits::kArity; ++i)
        if (lua_type(L, i) != LUA_TNUMBER)
            return CallLuabindFunction(L);
    T* self = DirectSelf<T, Traits::kMutable>(L);
    if (!self)
        return CallLuabindFunction(L);
    try {
        if constexpr (std::is_void_v<R>) {
            Invoke(self, Method, L, std::make_index_sequence<Traits::kArity>());
            return 0;
        } else {
            lua_pushnumber(L, Invoke(self, Method, L, std::make_index_sequence<Traits::kArity>()));
            return 1;
        }
    } catch (...) {
        internals::PushExceptionMessage(L);
    }
    // Raised outside the handler: Lua's error unwinds past C++ frames.
    return lua_error(L);
}

} // namespace detail

template <auto Method, class T> void AddDirectCall(lua_State* L, const char* name)
{
    static_assert(std::is_base_of_v<typename detail::MethodTraits<decltype(Method)>::Class, T>);
    detail::InstallDirectCall(L, internals::FindClass(L, typeid(T)), name, &detail::CallDirect<T, Method>);
}

} // namespace wf::script
