/*
 * Binds the scene object classes to Lua through luabind, from CompositeObject down to
 * CompositionSequence, so that scripts can create, move and play them. Each Register function
 * names its base classes to luabind, so they have to run from base to derived. The free functions
 * in the unnamed namespace are bound where a member alone will not do: to copy or convert a value,
 * or to hand a new object's reference to the current pool. CompositionElement and
 * CompositionSequence refuse to be constructed from a script, and their Create functions are the
 * way in.
 */
#include "framework/script/SceneObjectScript.h"

#include "framework/animation/Animator.h"
#include "framework/animation/CompositionElement.h"
#include "framework/animation/CompositionSequence.h"
#include "framework/script/DirectCall.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptColor.h"
#include "framework/script/ScriptConstruction.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Element.h"
#include "framework/tree/InvocationScript.h"
#include "framework/tree/SpriteElement.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// By value: a reference into the element would outlive it in a script.
ph::Vec2 GetCenter(const Element& element)
{
    // The property hands a script its own copy, so writing to element.center.x changes only that
    // copy. A script moves the center by assigning a whole value, which goes through
    // Element::SetCenter.
    return element.GetCenter();
}

// Bound as the setter in place of the member, because a script number arrives as a double and has
// to become a 32-bit colour. ColorFromNumber wraps it: 4278190335 comes through as 0xFF0000FF, -1
// becomes 0xFFFFFFFF and NaN becomes 0.
void SetBlendColor(SpriteElement& sprite, double color)
{
    // Virtual: a sequence passes the colour on to its sprites.
    sprite.SetBlendColor(script::ColorFromNumber(color));
}

// A new sprite element in the current pool: attach it in this phase.
SpriteElement* CreateSprite()
{
    // The reference from new goes to the pool, so the caller owns nothing. A sprite that nobody
    // has retained when the pool lets go is destroyed.
    return ph::Autorelease(new SpriteElement);
}

// A new element on a one-frame animation of the texture, in the current
// pool: attach it in this phase. The element holds the animation.
CompositionElement* CreateCompositionElement(const ph::string& textureName)
{
    // adopt takes over the creation reference instead of adding one. The local pointer gives it up
    // on return, which leaves the animation to the element; without adopt the count would stay one
    // too high and the animation would never be freed.
    ph::Pointer<pr::Animation> animation(new pr::Animation(textureName), ph::adopt);
    return ph::Autorelease(new CompositionElement(animation.Get()));
}

// A new, stopped sequence in the current pool.
CompositionSequence* CreateCompositionSequence()
{
    return ph::Autorelease(new CompositionSequence);
}

// target[method] (target, sequence) at the end.
void SetEndAction(CompositionSequence& sequence, const ph::string& method, const luabind::object& target)
{
    // This pointer owns the action only until the function returns, so the sequence has to take a
    // reference of its own in SetEndAction for the action to last until the end.
    ph::Pointer<InvocationArg<CompositionSequence*>> action(
        new ScriptNamedInvocationTargetArg<CompositionSequence*>(method, target), ph::adopt);
    sequence.SetEndAction(action.Get());
}

} // namespace

void RegisterCompositeObject(lua_State* L)
{
    using namespace luabind;
    // Add and Remove are members of Object bound here, so scripts reach them on this class and on
    // those derived from it. There is no getter and setter pair to bind, so plain class_ is
    // enough.
    module(L)[class_<CompositeObject, bases<Object>, ScriptHolder<CompositeObject>>("CompositeObject")
                  .def("Add", &Object::Add)
                  .def("Remove", &Object::Remove)
                  .def("GetChildByName", &CompositeObject::GetChildByName)];
}

void RegisterElement(lua_State* L)
{
    using namespace luabind;
    // Each def_accessors gives a script three ways to one value: element.x, element:GetX() and
    // element:SetX(v). center uses property alone because its getter is the copying free function,
    // and so it has no method names. The chain depends on ScriptClass's own def and property
    // returning ScriptClass; luabind's return class_, on which the next def_accessors would not
    // compile.
    module(L)[script::ScriptClass<Element, bases<CompositeObject>, ScriptHolder<Element>>("Element")
                  .def_accessors("x", "GetX", "SetX", &Element::GetX, &Element::SetX)
                  .def_accessors("y", "GetY", "SetY", &Element::GetY, &Element::SetY)
                  .def("SetXY", &Element::SetXY)
                  .def_accessors("z", "GetZ", "SetZ", &Object::GetZ, &Object::SetZ)
                  .property("center", &GetCenter, &Element::SetCenter)
                  .def("SetHotSpot", &Element::SetHotSpot)
                  .def_accessors("scale", "GetScale", "SetScale", &Element::GetScale, &Element::SetScale)
                  .def_accessors("scaleX", "GetScaleX", "SetScaleX", &Element::GetScaleX, &Element::SetScaleX)
                  .def_accessors("scaleY", "GetScaleY", "SetScaleY", &Element::GetScaleY, &Element::SetScaleY)
                  .def("SetScaleXY", &Element::SetScaleXY)
                  .def_accessors("angle", "GetAngle", "SetAngle", &Element::GetAngle, &Element::SetAngle)
                  .def_accessors("transparency", "GetTransparency", "SetTransparency", &Element::GetTransparency,
                      &Element::SetTransparency)
                  .def_accessors("opacity", "GetOpacity", "SetOpacity", &Element::GetOpacity, &Element::SetOpacity)
                  .def_accessors("ignoresMouse", "GetIgnoresMouse", "SetIgnoresMouse", &Element::GetIgnoresMouse,
                      &Element::SetIgnoresMouse)
                  .def_accessors("ignoresParentOpacity", "GetIgnoresParentOpacity", "SetIgnoresParentOpacity",
                      &Element::GetIgnoresParentOpacity, &Element::SetIgnoresParentOpacity)
                  .def("LinkTo", &Element::LinkTo)
                  .def("linkWithoutOffset", &Element::linkWithoutOffset)];
}

// Covers a chosen few of the methods RegisterElement has already bound, under the same names and
// with the same members. A method renamed or rebound there has to be changed here too, or the two
// bindings drift apart.
void AddElementDirectCalls(lua_State* L)
{
    script::AddDirectCall<&Element::SetXY, Element>(L, "SetXY");
    script::AddDirectCall<&Element::SetX, Element>(L, "SetX");
    script::AddDirectCall<&Element::SetY, Element>(L, "SetY");
    script::AddDirectCall<&Element::GetX, Element>(L, "GetX");
    script::AddDirectCall<&Element::GetY, Element>(L, "GetY");
    script::AddDirectCall<&Element::SetAngle, Element>(L, "SetAngle");
    script::AddDirectCall<&Element::GetAngle, Element>(L, "GetAngle");
    script::AddDirectCall<&Element::SetScale, Element>(L, "SetScale");
    script::AddDirectCall<&Element::SetOpacity, Element>(L, "SetOpacity");
}

void RegisterSpriteElement(lua_State* L)
{
    using namespace luabind;
    // The constructor lets a script make a sprite by calling the class, besides CreateSprite,
    // whose object belongs to the pool instead. GetTexture is bound to the same member as
    // GetAnimation, so both names return the animation.
    module(L)[script::ScriptClass<SpriteElement, bases<Element>, ScriptHolder<SpriteElement>>("SpriteElement")
                  .def(constructor<>())
                  .def("GetAnimation", &SpriteElement::GetAnimation)
                  .def("GetTexture", &SpriteElement::GetAnimation)
                  .def("SetAnimation", &SpriteElement::SetAnimation)
                  .def_accessors(
                      "blendColor", "GetBlendColor", "SetBlendColor", &SpriteElement::GetBlendColor, &SetBlendColor)
                  .def_accessors("blendMode", "GetBlendMode", "SetBlendMode", &SpriteElement::GetBlendMode,
                      &SpriteElement::SetBlendMode)
                  .def_accessors("hitTestBoundsOnly", "GetHitTestBoundsOnly", "SetHitTestBoundsOnly",
                      &SpriteElement::GetHitTestBoundsOnly, &SpriteElement::SetHitTestBoundsOnly),
        def("CreateSprite", &CreateSprite)];
}

void RegisterCompositionElement(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<CompositionElement, bases<SpriteElement>, ScriptHolder<CompositionElement>>("CompositionElement")
                  .def("GetTexture", &SpriteElement::GetAnimation)
                  .def("GetEffector", &CompositionElement::GetEffector)
                  .def("SetParentElement", &CompositionElement::SetParentElement),
        def("CreateCompositionElement", &CreateCompositionElement)];
    // SpriteElement has a script constructor that this class would otherwise inherit. The refusal
    // looks the class up by its type, so it has to follow the registration; if the class is not
    // found, it only logs and refuses nothing. Calling CompositionElement() then raises "no
    // constructor for class CompositionElement: composition elements are made by
    // CreateCompositionElement".
    RefuseScriptConstruction(
        L, typeid(CompositionElement), "composition elements are made by CreateCompositionElement");
}

void RegisterCompositionSequence(lua_State* L)
{
    using namespace luabind;
    using Sequence = CompositionSequence;
    // Both bases must be registered by now, so RegisterRenderClipper has to run first as well as
    // RegisterCompositionElement. The casts on Rewind and RewindChildren pick one overload each,
    // since the address of an overloaded member is ambiguous without them.
    module(
        L)[script::ScriptClass<Sequence, bases<CompositionElement, pr::RenderClipper>, ScriptHolder<Sequence>>(
               "CompositionSequence")
               .def("Play", &Sequence::Play)
               .def("PlayAt", &Sequence::PlayAt)
               .def_accessors("duration", "GetDuration", "SetDuration", &Sequence::GetDuration, &Sequence::SetDuration)
               .def("SetZeroDuration", &Sequence::SetZeroDuration)
               .def_accessors("speed", "GetSpeed", "SetSpeed", &Sequence::GetSpeed, &Sequence::SetSpeed)
               .def_accessors("cyclic", "IsCyclic", "SetCyclic", &Sequence::IsCyclic, &Sequence::SetCyclic)
               // Told apart by the argument's type: a boolean or a number.
               .def("Rewind", static_cast<void (CompositionElement::*)(bool)>(&CompositionElement::Rewind))
               .def("Rewind", static_cast<void (CompositionElement::*)(float)>(&CompositionElement::Rewind))
               .def("RewindChildren", static_cast<void (Sequence::*)(bool)>(&Sequence::RewindChildren))
               .def("RewindChildren", static_cast<void (Sequence::*)(float)>(&Sequence::RewindChildren))
               .def("DestroysOnEnd", &Sequence::DestroysOnEnd)
               .def("SetDestroysOnEnd", &Sequence::SetDestroysOnEnd)
               .def("Pause", &Sequence::Pause)
               .def("Resume", &Sequence::Resume)
               .def("IsPaused", &Sequence::IsSequencePaused)
               .def("GetCurrentTime", &Sequence::GetCurrentTime)
               .def("SetEndAction", &SetEndAction)
               .def("ClearEndAction", &Sequence::ClearEndAction)
               .def("GetElementByName", &Sequence::GetElementByName)
               .def("AddElement", &Sequence::AddElement)
               .def("RegisterParentInfo", &Sequence::RegisterParentInfo)
               .def("ResolveParentInformation", &Sequence::ResolveParentInformation),
        def("CreateCompositionSequence", &CreateCompositionSequence)];
    // The refusal text is fixed per class, so sequences get their own, which names the function
    // that makes them.
    RefuseScriptConstruction(L, typeid(CompositionSequence), "sequences are made by CreateCompositionSequence");
}

} // namespace wf
