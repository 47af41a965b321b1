#include "framework/script/SceneObjectScript.h"

#include "framework/CompositeObject.h"
#include "framework/Element.h"
#include "framework/SpriteElement.h"
#include "framework/script/ScriptColor.h"
#include "framework/script/ScriptHolder.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// By value: a reference into the element would outlive it in a script.
ph::Vec2 GetCenter(const Element& element)
{
    return element.GetCenter();
}

void SetBlendColor(SpriteElement& sprite, double color)
{
    sprite.SetBlendColor(script::ColorFromNumber(color));
}

// A new sprite element in the current pool: attach it in this phase.
SpriteElement* CreateSprite()
{
    return ph::Autorelease(new SpriteElement);
}

} // namespace

void RegisterCompositeObject(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<CompositeObject, bases<Object>, ScriptHolder<CompositeObject>>("CompositeObject")
                  .def("Add", &Object::Add)
                  .def("Remove", &Object::Remove)
                  .def("GetChildByName", &CompositeObject::GetChildByName)];
}

void RegisterElement(lua_State* L)
{
    using namespace luabind;
    module(
        L)[class_<Element, bases<CompositeObject>, ScriptHolder<Element>>("Element")
               .def("GetX", &Element::GetX)
               .def("SetX", &Element::SetX)
               .property("x", &Element::GetX, &Element::SetX)
               .def("GetY", &Element::GetY)
               .def("SetY", &Element::SetY)
               .property("y", &Element::GetY, &Element::SetY)
               .def("SetXY", &Element::SetXY)
               .def("GetZ", &Object::GetZ)
               .def("SetZ", &Object::SetZ)
               .property("z", &Object::GetZ, &Object::SetZ)
               .property("center", &GetCenter, &Element::SetCenter)
               .def("SetHotSpot", &Element::SetHotSpot)
               .def("GetScale", &Element::GetScale)
               .def("SetScale", &Element::SetScale)
               .property("scale", &Element::GetScale, &Element::SetScale)
               .def("GetScaleX", &Element::GetScaleX)
               .def("SetScaleX", &Element::SetScaleX)
               .property("scaleX", &Element::GetScaleX, &Element::SetScaleX)
               .def("GetScaleY", &Element::GetScaleY)
               .def("SetScaleY", &Element::SetScaleY)
               .property("scaleY", &Element::GetScaleY, &Element::SetScaleY)
               .def("SetScaleXY", &Element::SetScaleXY)
               .def("GetAngle", &Element::GetAngle)
               .def("SetAngle", &Element::SetAngle)
               .property("angle", &Element::GetAngle, &Element::SetAngle)
               .def("GetTransparency", &Element::GetTransparency)
               .def("SetTransparency", &Element::SetTransparency)
               .property("transparency", &Element::GetTransparency, &Element::SetTransparency)
               .def("GetOpacity", &Element::GetOpacity)
               .def("SetOpacity", &Element::SetOpacity)
               .property("opacity", &Element::GetOpacity, &Element::SetOpacity)
               .def("GetIgnoresMouse", &Element::GetIgnoresMouse)
               .def("SetIgnoresMouse", &Element::SetIgnoresMouse)
               .property("ignoresMouse", &Element::GetIgnoresMouse, &Element::SetIgnoresMouse)
               .def("GetIgnoresParentOpacity", &Element::GetIgnoresParentOpacity)
               .def("SetIgnoresParentOpacity", &Element::SetIgnoresParentOpacity)
               .property("ignoresParentOpacity", &Element::GetIgnoresParentOpacity, &Element::SetIgnoresParentOpacity)
               .def("LinkTo", &Element::LinkTo)
               .def("linkWithoutOffset", &Element::linkWithoutOffset)];
}

void RegisterSpriteElement(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<SpriteElement, bases<Element>, ScriptHolder<SpriteElement>>("SpriteElement")
                  .def(constructor<>())
                  .def("GetAnimation", &SpriteElement::GetAnimation)
                  .def("GetTexture", &SpriteElement::GetAnimation)
                  .def("SetAnimation", &SpriteElement::SetAnimation)
                  .def("GetBlendColor", &SpriteElement::GetBlendColor)
                  .def("SetBlendColor", &SetBlendColor)
                  .property("blendColor", &SpriteElement::GetBlendColor, &SetBlendColor)
                  .def("GetBlendMode", &SpriteElement::GetBlendMode)
                  .def("SetBlendMode", &SpriteElement::SetBlendMode)
                  .property("blendMode", &SpriteElement::GetBlendMode, &SpriteElement::SetBlendMode)
                  .def("GetHitTestBoundsOnly", &SpriteElement::GetHitTestBoundsOnly)
                  .def("SetHitTestBoundsOnly", &SpriteElement::SetHitTestBoundsOnly)
                  .property(
                      "hitTestBoundsOnly", &SpriteElement::GetHitTestBoundsOnly, &SpriteElement::SetHitTestBoundsOnly),
        def("CreateSprite", &CreateSprite)];
}

} // namespace wf
