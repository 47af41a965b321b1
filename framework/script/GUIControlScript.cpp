/*
 * Exposes the GUI control classes to Lua and adapts some of their calls to plain script types.
 * Small free functions with one fixed signature stand in for overloaded C++ methods; those
 * registered under the same script name form an overload set that luabind resolves by the argument
 * types. The action setters wrap a script function name in an invocation object, and the factories
 * hand out autoreleased controls. Bases must be registered before their subclasses: GUIControl
 * first, and ProgressBar before Slider.
 */
#include "framework/script/GUIControlScript.h"

#include "framework/Button.h"
#include "framework/InvocationScript.h"
#include "framework/ListView.h"
#include "framework/ProgressBar.h"
#include "framework/Slider.h"
#include "framework/TextField.h"
#include "framework/script/ScriptHolder.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

void SetActionByName(GUIControl& control, const ph::string& name)
{
    // AdoptPointer takes over the reference made by new, and the temporary drops it at the end of
    // the statement. The invocation lives on only through a reference that the control holds.
    control.SetAction(ph::AdoptPointer(new ScriptNamedInvocationArg<GUIControl*>(name)).Get());
}

// The argument count picks the overload: SetAction("OnClick", handler) comes here, while
// SetAction("OnClick") goes to SetActionByName. A luabind::object refers to its value through the
// Lua registry, so a copy of it keeps the target from being collected.
void SetActionByMethod(GUIControl& control, const ph::string& name, const luabind::object& target)
{
    control.SetAction(ph::AdoptPointer(new ScriptNamedInvocationTargetArg<GUIControl*>(name, target)).Get());
}

// Invocations have no script class of their own; scripts see a counted object.
ph::RefCounter* GetAction(const GUIControl& control)
{
    // The pointer converts to its RefCounter base, which RegisterObject makes known to luabind, so
    // scripts can call AddRef, Release and Autorelease on the result.
    return control.GetAction();
}

// The type of the value picks the overload: SetAttribute("a", 0.5) comes here, SetAttribute("a",
// "0.5") goes to the string version.
void SetFloatAttribute(GUIControl& control, const ph::string& name, float value)
{
    control.SetAttribute(name, value);
}

void SetStringAttribute(GUIControl& control, const ph::string& name, const ph::string& value)
{
    // The value goes on as text; nothing is parsed into a number on this side.
    control.SetAttribute(name, value);
}

// SelectItem("3") comes here and passes the text, not the number 3.
void SelectItemByText(ListView& list, const ph::string& text)
{
    list.SelectItem(text);
}

// SelectItem(3) passes 3 as an item value; choosing by position goes through SetSelectedPos or the
// selectedPos property.
void SelectItemByValue(ListView& list, int value)
{
    list.SelectItem(value);
}

void SetButtonTextureByName(Button& button, const ph::string& name)
{
    button.SetTexture(name);
}

// luabind turns nil into a null pointer, so SetTexture(nil) matches this overload and not the one
// that takes a name.
void SetButtonTexture(Button& button, pr::Animation* animation)
{
    button.SetTexture(animation);
}

// Takes an int so that scripts can pass a plain number. The cast does no range check, so the
// number must be that of an existing ButtonMode.
void SetButtonMode(Button& button, int mode)
{
    button.SetMode(static_cast<Button::ButtonMode>(mode));
}

void SetKnobTextureByName(Slider& slider, const ph::string& name)
{
    slider.SetKnobTexture(name);
}

// As with the button texture, a string selects the version by name, while an animation object or
// nil selects this one.
void SetKnobTexture(Slider& slider, pr::Animation* animation)
{
    slider.SetKnobTexture(animation);
}

// Registered on Slider under a name that ProgressBar also has; the entry of the subclass takes
// precedence, so on a slider SetBackgroundTexture runs this function.
void SetSliderBackground(Slider& slider, const ph::string& name)
{
    slider.SetBackgroundTexture(name);
}

// Factories: autoreleased, so a control nobody attaches dies with the pool.
Button* CreateButton(const ph::string& name, const ph::string& textureName)
{
    return ph::Autorelease(new Button(name, textureName));
}

// Unlike CreateButton, this factory and the ones below take no arguments: the script sets up the
// control afterwards through its methods and properties.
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

// Both bases, Element and RenderClipper, must be known to luabind before this runs, since a class
// takes over the members of its bases when it is registered.
void RegisterGUIControl(lua_State* L)
{
    using namespace luabind;
    // Each property here uses the same C++ functions as the methods beside it, so control.enabled
    // = false and control:SetEnabled(false) have the same effect.
    module(L)[class_<GUIControl, bases<Element, pr::RenderClipper>, ScriptHolder<GUIControl>>("GUIControl")
                  .def("SetRect", &GUIControl::SetRect)
                  .def("GetRect", &GUIControl::GetRect)
                  .def("GetTag", &GUIControl::GetTag)
                  .def("SetTag", &GUIControl::SetTag)
                  .property("tag", &GUIControl::GetTag, &GUIControl::SetTag)
                  .def("GetAction", &GetAction)
                  .def("SetAction", &SetActionByName)
                  .def("SetAction", &SetActionByMethod)
                  .def("IsEnabled", &GUIControl::IsEnabled)
                  .def("SetEnabled", &GUIControl::SetEnabled)
                  .property("enabled", &GUIControl::IsEnabled, &GUIControl::SetEnabled)
                  .def("Enable", &GUIControl::Enable)
                  .def("Disable", &GUIControl::Disable)
                  .def("SetActionSound", &GUIControl::SetActionSound)
                  .def("SetOverSound", &GUIControl::SetOverSound)
                  .def("SetAttribute", &SetFloatAttribute)
                  .def("SetAttribute", &SetStringAttribute)
                  .def("GetKeyEquivalent", &GUIControl::GetKeyEquivalent)
                  .def("SetKeyEquivalent", &GUIControl::SetKeyEquivalent)
                  .property("keyEquivalent", &GUIControl::GetKeyEquivalent, &GUIControl::SetKeyEquivalent)];
}

void RegisterProgressBar(lua_State* L)
{
    using namespace luabind;
    // value and progress are both read through GetValue and differ only in the setter. After an
    // assignment to either one, both names therefore read the same number.
    module(L)[class_<ProgressBar, bases<GUIControl>, ScriptHolder<ProgressBar>>("ProgressBar")
                  .def("GetValue", &ProgressBar::GetValue)
                  .def("SetValue", &ProgressBar::SetValue)
                  .property("value", &ProgressBar::GetValue, &ProgressBar::SetValue)
                  .def("GetProgress", &ProgressBar::GetValue)
                  .def("SetProgress", &ProgressBar::SetProgress)
                  .property("progress", &ProgressBar::GetValue, &ProgressBar::SetProgress)
                  .def("GetVerticalMargin", &ProgressBar::GetVerticalMargin)
                  .def("SetVerticalMargin", &ProgressBar::SetVerticalMargin)
                  .property("verticalMargin", &ProgressBar::GetVerticalMargin, &ProgressBar::SetVerticalMargin)
                  .def("GetHorizontalMargin", &ProgressBar::GetHorizontalMargin)
                  .def("SetHorizontalMargin", &ProgressBar::SetHorizontalMargin)
                  .property("horizontalMargin", &ProgressBar::GetHorizontalMargin, &ProgressBar::SetHorizontalMargin)
                  .def("SetBackgroundTexture", &ProgressBar::SetBackgroundTexture)
                  .def("SetProgressTexture", &ProgressBar::SetProgressTexture),
        def("CreateProgressBar", &CreateProgressBar)];
}

void RegisterSlider(lua_State* L)
{
    using namespace luabind;
    // The knob texture can be set by name or by animation, and reading it back goes straight to
    // the C++ getter. Values, progress and margins come from the ProgressBar base.
    module(L)[class_<Slider, bases<ProgressBar>, ScriptHolder<Slider>>("Slider")
                  .def("GetKnobSize", &Slider::GetKnobSize)
                  .def("SetKnobSize", &Slider::SetKnobSize)
                  .property("knobSize", &Slider::GetKnobSize, &Slider::SetKnobSize)
                  .def("IsContinuous", &Slider::IsContinuous)
                  .def("SetContinuous", &Slider::SetContinuous)
                  .property("continuous", &Slider::IsContinuous, &Slider::SetContinuous)
                  .def("IsHorizontal", &Slider::IsHorizontal)
                  .def("SetHorizontal", &Slider::SetHorizontal)
                  .property("horizontal", &Slider::IsHorizontal, &Slider::SetHorizontal)
                  .def("SetBackgroundTexture", &SetSliderBackground)
                  .def("GetKnobTexture", &Slider::GetKnobTexture)
                  .def("SetKnobTexture", &SetKnobTextureByName)
                  .def("SetKnobTexture", &SetKnobTexture),
        def("CreateSlider", &CreateSlider)];
}

void RegisterTextField(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<TextField, bases<GUIControl>, ScriptHolder<TextField>>("TextField")
                  .def("GetText", &TextField::GetText)
                  .def("SetText", &TextField::SetText)
                  .property("text", &TextField::GetText, &TextField::SetText)
                  .def("IsEditable", &TextField::IsEditable)
                  .def("SetEditable", &TextField::SetEditable)
                  .property("editable", &TextField::IsEditable, &TextField::SetEditable)
                  .def("GetMaxLength", &TextField::GetMaxLength)
                  .def("SetMaxLength", &TextField::SetMaxLength)
                  .property("maxLength", &TextField::GetMaxLength, &TextField::SetMaxLength)
                  .def("GetAcceptsSeparatorCharacters", &TextField::GetAcceptsSeparatorCharacters)
                  .def("SetAcceptsSeparatorCharacters", &TextField::SetAcceptsSeparatorCharacters)
                  .property("acceptsSeparatorCharacters", &TextField::GetAcceptsSeparatorCharacters,
                      &TextField::SetAcceptsSeparatorCharacters),
        def("CreateTextField", &CreateTextField)];
}

void RegisterListView(lua_State* L)
{
    using namespace luabind;
    // An item can be selected in three ways: by text or by value through the two SelectItem
    // overloads, or by position through selectedPos.
    module(L)[class_<ListView, bases<GUIControl>, ScriptHolder<ListView>>("ListView")
                  .def("AddItem", &ListView::AddItem)
                  .def("RemoveAllItems", &ListView::RemoveAllItems)
                  .def("SelectItem", &SelectItemByText)
                  .def("SelectItem", &SelectItemByValue)
                  .def("GetSelectedItem", &ListView::GetSelectedItem)
                  .def("SetSelectionColor", &ListView::SetSelectionColor)
                  .def("GetSelectedPos", &ListView::GetSelectedPos)
                  .def("SetSelectedPos", &ListView::SetSelectedPos)
                  .property("selectedPos", &ListView::GetSelectedPos, &ListView::SetSelectedPos)
                  .def("GetSelectionAnimation", &ListView::GetSelectionAnimation)
                  .def("SetSelectionAnimation", &ListView::SetSelectionAnimation),
        def("CreateListView", &CreateListView)];
}

void RegisterButton(lua_State* L)
{
    using namespace luabind;
    // The script name is wfButton, not Button. Scripts get a button in two ways with the same
    // arguments: wfButton(name, textureName) constructs it through luabind, which keeps it in the
    // ScriptHolder, while CreateButton returns an autoreleased one. Caption and hint can only be
    // read here, while title can also be set.
    module(L)[class_<Button, bases<GUIControl>, ScriptHolder<Button>>("wfButton")
                  .def(constructor<const ph::string&, const ph::string&>())
                  .def("GetCaption", &Button::GetCaption)
                  .def("GetHint", &Button::GetHint)
                  .def("GetTitle", &Button::GetTitle)
                  .def("SetTitle", &Button::SetTitle)
                  .property("title", &Button::GetTitle, &Button::SetTitle)
                  .def("SetTexture", &SetButtonTextureByName)
                  .def("SetTexture", &SetButtonTexture)
                  .def("GetTexture", &Button::GetTexture)
                  .def("SetMode", &SetButtonMode),
        def("CreateButton", &CreateButton)];
}

} // namespace wf
