#pragma once

#include <luabind/class.hpp>

#include <utility>

namespace wf::script {

// luabind's class_ with one step more: def_accessors binds a getter and a
// setter under their method names and as one property, the common triple
//   .def("GetX", &Element::GetX).def("SetX", &Element::SetX)
//   .property("x", &Element::GetX, &Element::SetX)
// written as
//   .def_accessors("x", "GetX", "SetX", &Element::GetX, &Element::SetX)
template <class T, class... X> class ScriptClass : public luabind::class_<T, X...> {
public:
    using Base = luabind::class_<T, X...>;
    using Base::Base;

    template <class... A> ScriptClass& def(A&&... args);
    template <class... A> ScriptClass& property(A&&... args);
    template <class Get, class Set>
    ScriptClass& def_accessors(const char* property, const char* getName, const char* setName, Get get, Set set);
};

template <class T, class... X> template <class... A> ScriptClass<T, X...>& ScriptClass<T, X...>::def(A&&... args)
{
    Base::def(std::forward<A>(args)...);
    return *this;
}

template <class T, class... X> template <class... A> ScriptClass<T, X...>& ScriptClass<T, X...>::property(A&&... args)
{
    Base::property(std::forward<A>(args)...);
    return *this;
}

template <class T, class... X>
template <class Get, class Set>
ScriptClass<T, X...>& ScriptClass<T, X...>::def_accessors(
    const char* property, const char* getName, const char* setName, Get get, Set set)
{
    Base::def(getName, get);
    Base::def(setName, set);
    Base::property(property, get, set);
    return *this;
}

} // namespace wf::script
