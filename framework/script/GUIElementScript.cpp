/*
 * Exposes GUIElement to Lua, with adapters that turn a script function's name, and optionally a
 * target value, into the invocation object the element takes as its action. Element must be
 * registered first, since it is the base class here.
 */
#include "framework/script/GUIElementScript.h"

#include "framework/gui/GUIElement.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InvocationScript.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// The temporary pointer adopts the new invocation's first reference and drops it when the
// statement ends, so only a reference taken during SetAction keeps the invocation alive.
void SetActionByName(GUIElement& element, const ph::string& name)
{
    element.SetAction(ph::AdoptPointer(new ScriptNamedInvocationArg<GUIElement*>(name)).Get());
}

void SetActionByMethod(GUIElement& element, const ph::string& name, const luabind::object& target)
{
    element.SetAction(ph::AdoptPointer(new ScriptNamedInvocationTargetArg<GUIElement*>(name, target)).Get());
}

// Invocations have no script class of their own; scripts see a counted object.
ph::RefCounter* GetAction(const GUIElement& element)
{
    return element.GetAction();
}

} // namespace

// Both SetAction forms share one Lua name; a call with just a name takes the first, one with a
// name and a target the second.
void RegisterGUIElement(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<GUIElement, bases<Element>, ScriptHolder<GUIElement>>("GUIElement")
                  .def("GetBounds", &GUIElement::GetBounds)
                  .def("GetAction", &GetAction)
                  .def("SetAction", &SetActionByName)
                  .def("SetAction", &SetActionByMethod)
                  .def("SetBounds", &GUIElement::SetBounds)
                  .def_accessors("enabled", "IsEnabled", "SetEnabled", &GUIElement::IsEnabled, &GUIElement::SetEnabled)
                  .def("Enable", &GUIElement::Enable)
                  .def("Disable", &GUIElement::Disable)];
}

} // namespace wf
