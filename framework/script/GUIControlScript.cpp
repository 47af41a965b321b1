/*
 * Exposes the GUI controls to Lua as a small class tree with factory functions. The free functions
 * at the top adapt C++ calls to signatures luabind can bind: one plain function for each overload,
 * with an integer in place of an enum. The Register functions then bind these adapters and the
 * controls' own methods. luabind looks up base classes while registering, so GUIControl has to
 * come before the other controls and ProgressBar before Slider.
 */
#include "framework/script/GUIControlScript.h"

#include "framework/gui/Button.h"
#include "framework/gui/ListView.h"
#include "framework/gui/ProgressBar.h"
#include "framework/gui/Slider.h"
#include "framework/gui/TextField.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InvocationScript.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Wraps a script function's name in an invocation that passes the control as its argument. The
// adopting pointer takes over the reference from new and lasts until the end of the statement, so
// the invocation exists for the whole SetAction call; after that it lives only through references
// others hold.
void SetActionByName(GUIControl& control, const ph::string& name)
{
    control.SetAction(ph::AdoptPointer(new ScriptNamedInvocationArg<GUIControl*>(name)).Get());
}

// Same ownership as in SetActionByName, but the invocation also carries a Lua value as the target
// that goes with the name.
void SetActionByMethod(GUIControl& control, const ph::string& name, const luabind::object& target)
{
    control.SetAction(ph::AdoptPointer(new ScriptNamedInvocationTargetArg<GUIControl*>(name, target)).Get());
}

// Invocations have no script class of their own; scripts see a counted object.
ph::RefCounter* GetAction(const GUIControl& control)
{
    return control.GetAction();
}

// Has one exact signature, so its address is unambiguous; together with SetStringAttribute it
// forms the Lua overload pair SetAttribute.
void SetFloatAttribute(GUIControl& control, const ph::string& name, float value)
{
    control.SetAttribute(name, value);
}

void SetStringAttribute(GUIControl& control, const ph::string& name, const ph::string& value)
{
    control.SetAttribute(name, value);
}

// Text form of the Lua method SelectItem; SelectItemByValue is the integer form.
void SelectItemByText(ListView& list, const ph::string& text)
{
    list.SelectItem(text);
}

void SelectItemByValue(ListView& list, int value)
{
    list.SelectItem(value);
}

void SetButtonTextureByName(Button& button, const ph::string& name)
{
    button.SetTexture(name);
}

void SetButtonTexture(Button& button, pr::Animation* animation)
{
    button.SetTexture(animation);
}

// Scripts pass the mode as a plain integer, while the button takes its own enum. The cast maps
// number to enumerator directly, so renumbering ButtonMode changes what existing script calls
// mean.
void SetButtonMode(Button& button, int mode)
{
    button.SetMode(static_cast<Button::ButtonMode>(mode));
}

void SetKnobTextureByName(Slider& slider, const ph::string& name)
{
    slider.SetKnobTexture(name);
}

void SetKnobTexture(Slider& slider, pr::Animation* animation)
{
    slider.SetKnobTexture(animation);
}

// ProgressBar also registers a SetBackgroundTexture. Slider gets an entry of its own under that
// name, so that a call on a slider reaches Slider's method.
void SetSliderBackground(Slider& slider, const ph::string& name)
{
    slider.SetBackgroundTexture(name);
}

// Factories: autoreleased, so a control nobody attaches dies with the pool.
Button* CreateButton(const ph::string& name, const ph::string& textureName)
{
    // Takes the same two strings in the same order as the script constructor of wfButton, but the
    // result belongs to the current pool and not to a script value.
    return ph::Autorelease(new Button(name, textureName));
}

ListView* CreateListView()
{
    return ph::Autorelease(new ListView);
}

TextField* CreateTextField()
{
    return ph::Autorelease(new TextField);
}

ProgressBar* CreateProgressBar()
{
    return ph::Autorelease(new ProgressBar);
}

Slider* CreateSlider()
{
    return ph::Autorelease(new Slider);
}

} // namespace

// The bases Element and RenderClipper must be registered already. Two definitions under one name
// make an overload set, and luabind picks by the arguments: SetAction("f") has one string and goes
// to SetActionByName, SetAction("f", t) has a second value and goes to SetActionByMethod.
void RegisterGUIControl(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<GUIControl, bases<Element, pr::RenderClipper>, ScriptHolder<GUIControl>>("GUIControl")
                  .def("SetRect", &GUIControl::SetRect)
                  .def("GetRect", &GUIControl::GetRect)
                  .def_accessors("tag", "GetTag", "SetTag", &GUIControl::GetTag, &GUIControl::SetTag)
                  .def("GetAction", &GetAction)
                  .def("SetAction", &SetActionByName)
                  .def("SetAction", &SetActionByMethod)
                  .def_accessors("enabled", "IsEnabled", "SetEnabled", &GUIControl::IsEnabled, &GUIControl::SetEnabled)
                  .def("Enable", &GUIControl::Enable)
                  .def("Disable", &GUIControl::Disable)
                  .def("SetActionSound", &GUIControl::SetActionSound)
                  .def("SetOverSound", &GUIControl::SetOverSound)
                  .def("SetAttribute", &SetFloatAttribute)
                  .def("SetAttribute", &SetStringAttribute)
                  .def_accessors("keyEquivalent", "GetKeyEquivalent", "SetKeyEquivalent", &GUIControl::GetKeyEquivalent,
                      &GUIControl::SetKeyEquivalent)];
}

// The properties value and progress share the getter GetValue, so both read the same number. They
// differ on writing: one goes through SetValue, the other through SetProgress.
void RegisterProgressBar(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<ProgressBar, bases<GUIControl>, ScriptHolder<ProgressBar>>("ProgressBar")
                  .def_accessors("value", "GetValue", "SetValue", &ProgressBar::GetValue, &ProgressBar::SetValue)
                  .def_accessors(
                      "progress", "GetProgress", "SetProgress", &ProgressBar::GetValue, &ProgressBar::SetProgress)
                  .def_accessors("verticalMargin", "GetVerticalMargin", "SetVerticalMargin",
                      &ProgressBar::GetVerticalMargin, &ProgressBar::SetVerticalMargin)
                  .def_accessors("horizontalMargin", "GetHorizontalMargin", "SetHorizontalMargin",
                      &ProgressBar::GetHorizontalMargin, &ProgressBar::SetHorizontalMargin)
                  .def("SetBackgroundTexture", &ProgressBar::SetBackgroundTexture)
                  .def("SetProgressTexture", &ProgressBar::SetProgressTexture),
        def("CreateProgressBar", &CreateProgressBar)];
}

// Names ProgressBar as its base, so the progress, value and margin members work on a slider
// without being listed again. SetKnobTexture accepts either a texture name or an animation, chosen
// by the argument's type.
void RegisterSlider(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<Slider, bases<ProgressBar>, ScriptHolder<Slider>>("Slider")
                  .def_accessors("knobSize", "GetKnobSize", "SetKnobSize", &Slider::GetKnobSize, &Slider::SetKnobSize)
                  .def_accessors(
                      "continuous", "IsContinuous", "SetContinuous", &Slider::IsContinuous, &Slider::SetContinuous)
                  .def_accessors(
                      "horizontal", "IsHorizontal", "SetHorizontal", &Slider::IsHorizontal, &Slider::SetHorizontal)
                  .def("SetBackgroundTexture", &SetSliderBackground)
                  .def("GetKnobTexture", &Slider::GetKnobTexture)
                  .def("SetKnobTexture", &SetKnobTextureByName)
                  .def("SetKnobTexture", &SetKnobTexture),
        def("CreateSlider", &CreateSlider)];
}

// Has no script constructor, so a script makes a text field through CreateTextField; each property
// below also gets a getter and a setter name.
void RegisterTextField(lua_State* L)
{
    using namespace luabind;
    module(
        L)[script::ScriptClass<TextField, bases<GUIControl>, ScriptHolder<TextField>>("TextField")
               .def_accessors("text", "GetText", "SetText", &TextField::GetText, &TextField::SetText)
               .def_accessors("editable", "IsEditable", "SetEditable", &TextField::IsEditable, &TextField::SetEditable)
               .def_accessors(
                   "maxLength", "GetMaxLength", "SetMaxLength", &TextField::GetMaxLength, &TextField::SetMaxLength)
               .def_accessors("acceptsSeparatorCharacters", "GetAcceptsSeparatorCharacters",
                   "SetAcceptsSeparatorCharacters", &TextField::GetAcceptsSeparatorCharacters,
                   &TextField::SetAcceptsSeparatorCharacters),
        def("CreateTextField", &CreateTextField)];
}

// SelectItem is chosen by the Lua type of its argument: SelectItem("3") looks for the text,
// SelectItem(3) for the value. The position in the list is a separate matter and goes through
// selectedPos.
void RegisterListView(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<ListView, bases<GUIControl>, ScriptHolder<ListView>>("ListView")
                  .def("AddItem", &ListView::AddItem)
                  .def("RemoveAllItems", &ListView::RemoveAllItems)
                  .def("SelectItem", &SelectItemByText)
                  .def("SelectItem", &SelectItemByValue)
                  .def("GetSelectedItem", &ListView::GetSelectedItem)
                  .def("SetSelectionColor", &ListView::SetSelectionColor)
                  .def_accessors("selectedPos", "GetSelectedPos", "SetSelectedPos", &ListView::GetSelectedPos,
                      &ListView::SetSelectedPos)
                  .def("GetSelectionAnimation", &ListView::GetSelectionAnimation)
                  .def("SetSelectionAnimation", &ListView::SetSelectionAnimation),
        def("CreateListView", &CreateListView)];
}

// The one control here that scripts can also construct directly, by calling wfButton(name,
// textureName); such an object is held through ScriptHolder. SetMode is bound to the adapter
// because luabind has no conversion for the enum by itself.
void RegisterButton(lua_State* L)
{
    using namespace luabind;
    module(L)[script::ScriptClass<Button, bases<GUIControl>, ScriptHolder<Button>>("wfButton")
                  .def(constructor<const ph::string&, const ph::string&>())
                  .def("GetCaption", &Button::GetCaption)
                  .def("GetHint", &Button::GetHint)
                  .def_accessors("title", "GetTitle", "SetTitle", &Button::GetTitle, &Button::SetTitle)
                  .def("SetTexture", &SetButtonTextureByName)
                  .def("SetTexture", &SetButtonTexture)
                  .def("GetTexture", &Button::GetTexture)
                  .def("SetMode", &SetButtonMode),
        def("CreateButton", &CreateButton)];
}

} // namespace wf
