/*
 * Binds the game's GUI element and its panel, label and button to Lua. RegisterKestinGUIElement
 * has to run first, because the other three classes name its class as their base. Effects and
 * button actions pass through free functions here, which turn what a script supplies, an effect
 * object or a method name with its target, into a counted pointer that is held while the element
 * or button receives it. Scripts create the three widgets with the factory functions registered
 * beside them.
 */
#include "game/script/KestinGUIScript.h"

#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InvocationScript.h"
#include "game/effects/GUIEffect.h"
#include "game/gui/KestinGUIElement.h"
#include "game/gui/SimpleButton.h"
#include "game/gui/SimpleLabel.h"
#include "game/gui/SimplePanel.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace {

// The listener list keeps the effect: a constructed one hands its creation
// reference over, a factory's is retained.
void SetEffect(KestinGUIElement& element, const ph::string& eventType, GUIEffect* effect)
{
    // The local pointer keeps the effect alive during the call below and drops its own reference
    // on return; from then on the effect lives by the listener list's reference.
    ph::Pointer<GUIEffect> held = wf::AdoptScriptObject(effect);
    element.SetEffect(eventType, held.Get());
}

ph::string GetText(const SimpleLabel& label)
{
    // Returns the text by value, so the script's string does not depend on the label staying
    // alive.
    return label.GetText();
}

ph::Pointer<wf::GUIElement::Action> MethodAction(const ph::string& method, const luabind::object& target)
{
    // AdoptPointer takes over the reference the new action starts with instead of adding another,
    // so the action is freed when its last holder lets go. The action carries both the method name
    // and the target, and its argument type is the GUI element.
    return ph::AdoptPointer<wf::GUIElement::Action>(
        new wf::ScriptNamedInvocationTargetArg<wf::GUIElement*>(method, target));
}

void SetDoubleAction(SimpleButton& button, const ph::string& method, const luabind::object& target)
{
    // The temporary pointer lives to the end of the statement, so the action outlasts this call.
    // After that it exists only as long as something else holds a reference.
    button.SetDoubleAction(MethodAction(method, target).Get());
}

void SetRightAction(SimpleButton& button, const ph::string& method, const luabind::object& target)
{
    // The action has the same lifetime as in SetDoubleAction.
    button.SetRightAction(MethodAction(method, target).Get());
}

} // namespace

void RegisterKestinGUIElement(lua_State* L)
{
    using namespace luabind;
    // def_accessors takes the property name, then the script names of the getter and the setter,
    // then the two functions in the same order. Both bases have to be registered before this runs.
    module(L)[wf::script::ScriptClass<KestinGUIElement, bases<wf::GUIElement, EventDispatcher>,
        wf::ScriptHolder<KestinGUIElement>>("KestinGUIElement")
                  .def("SetEffect", &SetEffect)
                  .def("SetCursorName", &KestinGUIElement::SetCursorName)
                  .def_accessors("suspended", "IsSuspended", "SetSuspended", &KestinGUIElement::IsSuspended,
                      &KestinGUIElement::SetSuspended)];
}

void RegisterSimplePanel(lua_State* L)
{
    using namespace luabind;
    // Both factories give the same script class, so the texture and colour methods can be called
    // on a panel from either one.
    module(L)[class_<SimplePanel, bases<KestinGUIElement>, wf::ScriptHolder<SimplePanel>>("SimplePanel")
                  .def("GetBgTexture", &SimplePanel::GetBgTexture)
                  .def("SetBgTexture", &SimplePanel::SetBgTexture)
                  .def("GetBgColor", &SimplePanel::GetBgColor)
                  .def("SetBgColor", &SimplePanel::SetBgColor),
        def("CreateSimplePanelSolid", &CreateSimplePanelSolid),
        def("CreateSimplePanelTextured", &CreateSimplePanelTextured)];
}

void RegisterSimpleLabel(lua_State* L)
{
    using namespace luabind;
    // Alignment, font, scale, tracking and spacing are registered with setters alone, so a script
    // that needs those values later has to remember them itself. The text and both colours can be
    // read back.
    module(L)[class_<SimpleLabel, bases<KestinGUIElement>, wf::ScriptHolder<SimpleLabel>>("SimpleLabel")
                  .def("SetTextAlignment", &SimpleLabel::SetTextAlignment)
                  .def("GetText", &GetText)
                  .def("SetText", &SimpleLabel::SetText)
                  .def("GetTextColor", &SimpleLabel::GetTextColor)
                  .def("SetTextColor", &SimpleLabel::SetTextColor)
                  .def("GetBgColor", &SimpleLabel::GetBgColor)
                  .def("SetBgColor", &SimpleLabel::SetBgColor)
                  .def("SetFont", &SimpleLabel::SetFont)
                  .def("SetFontScale", &SimpleLabel::SetFontScale)
                  .def("SetFontTracking", &SimpleLabel::SetFontTracking)
                  .def("SetFontSpacing", &SimpleLabel::SetFontSpacing),
        def("CreateSimpleLabel", &CreateSimpleLabel)];
}

void RegisterSimpleButton(lua_State* L)
{
    using namespace luabind;
    // The quoted names are what scripts call, including the lower-case attachToMouse and
    // detachFromMouse. Changing one breaks the scripts that use it, while a C++ method can be
    // renamed freely as long as its string stays.
    module(L)[wf::script::ScriptClass<SimpleButton, bases<KestinGUIElement>, wf::ScriptHolder<SimpleButton>>(
                  "SimpleButton")
                  .def("SetTexture", &SimpleButton::SetTexture)
                  .def("GetTexture", &SimpleButton::GetTexture)
                  .def("GetCaption", &SimpleButton::GetCaption)
                  .def("SetSwitchMode", &SimpleButton::SetSwitchMode)
                  .def("IsSwitch", &SimpleButton::IsSwitch)
                  .def("SetHoverState", &SimpleButton::SetHoverState)
                  .def("HasHoverState", &SimpleButton::HasHoverState)
                  .def("SetSwitch", &SimpleButton::SetSwitch)
                  .def("GetSwitch", &SimpleButton::GetSwitch)
                  .def_accessors("hitTestBoundsOnly", "GetHitTestBoundsOnly", "SetHitTestBoundsOnly",
                      &SimpleButton::GetHitTestBoundsOnly, &SimpleButton::SetHitTestBoundsOnly)
                  .def("SetActionSound", &SimpleButton::SetActionSound)
                  .def("SetHoverSound", &SimpleButton::SetHoverSound)
                  .def("attachToMouse", &SimpleButton::attachToMouse)
                  .def("detachFromMouse", &SimpleButton::detachFromMouse)
                  .def("SetDoubleAction", &SetDoubleAction)
                  .def("SetRightAction", &SetRightAction),
        def("CreateSimpleButton", &CreateSimpleButton)];
}
