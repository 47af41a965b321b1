/*
 * Registers the two root classes of the scene's script tree, the counted object and the scene
 * object derived from it. Reference counting calls from scripts go through free functions instead
 * of RefCounter's own members, while most Object entries bind its methods directly.
 */
#include "framework/script/ObjectScript.h"

#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Object.h"

#include <luabind/luabind.hpp>

#include <cstdio>

namespace wf {

namespace {

// "Object " and the address as "%p" prints it, whatever the class.
ph::string ObjectToString(const Object* object)
{
    // Enough room for a 64-bit address: 7 characters of prefix, about 18 for the pointer and the
    // final zero make 26.
    char text[64];
    std::snprintf(text, sizeof text, "Object %p", static_cast<const void*>(object));
    return text;
}

} // namespace

// RefCounter stands first in the list because Object names it as a base and the entries are
// registered in order. The property order reads and writes the object's Z value; visible and
// paused use the same functions as the methods beside them, so both spellings have the same
// effect.
void RegisterObject(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ph::RefCounter, ScriptHolder<ph::RefCounter>>("RefCounter")
                  .def("AddRef", &ScriptAddRef)
                  .def("Release", &ScriptRelease)
                  .def("Autorelease", &ScriptAutorelease),
        script::ScriptClass<Object, bases<ph::RefCounter>, ScriptHolder<Object>>("Object")
            .def("Destroy", &Object::Destroy)
            .def_accessors("name", "GetName", "SetName", &Object::GetName, &Object::SetName)
            .property("order", &Object::GetZ, &Object::SetZ)
            .def("IsVisible", &Object::IsVisible)
            .def("SetVisible", &Object::SetVisible)
            .def("Hide", &Object::Hide)
            .def("Show", &Object::Show)
            .property("visible", &Object::IsVisible, &Object::SetVisible)
            .def("IsPaused", &Object::IsPaused)
            .def("SetPaused", &Object::SetPaused)
            .def("Go", &Object::Go)
            .def("Stop", &Object::Stop)
            .property("paused", &Object::IsPaused, &Object::SetPaused)
            .def("AttachTo", &Object::AttachTo)
            .def("Detach", &Object::Detach)
            .def("Parent", &Object::Parent)
            .def("__tostring", &ObjectToString)];
}

} // namespace wf
