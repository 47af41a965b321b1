/*
 * Exposes sprites, animations and the clipping interface to Lua, plus factories for animations.
 * The factories differ in ownership: one returns a counted pointer that the script value holds,
 * the other an object left to the current pool. RefCounter has to be registered before the sprite
 * classes.
 */
#include "framework/script/RendererScript.h"

#include "base/Pointer.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "render/Animation.h"
#include "render/RenderClipper.h"
#include "render/ResourceCache.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Held by the script value: the animation lives while the script keeps it.
ph::Pointer<pr::Animation> CreateAnimationByTextureName(const ph::string& name)
{
    // Adopting takes over the reference that new created instead of adding one. With an extra
    // reference the count would never reach zero and the animation would outlive its script value.
    return ph::Pointer<pr::Animation>(new pr::Animation(name), ph::adopt);
}

// In the current pool: attach it in this phase.
pr::Animation* CreateAnimation(
    const ph::string& name, float x, float y, float w, float h, int frames, float framesPerSecond)
{
    // There may be no current cache; the animation is then still created, with a null texture.
    ResourceCache* cache = ResourceCache::Current();
    pr::Texture* texture = cache ? cache->GetTexture(name) : nullptr;
    // The order differs from the script call: frame count, texture and speed come first, then the
    // rectangle.
    return ph::Autorelease(new pr::Animation(frames, texture, framesPerSecond, x, y, w, h));
}

} // namespace

// Sprite comes before Animation in the list because it is its base. Both animation factories by
// texture name bind the same function, so Animation("a") and CreateAnimationByTextureName("a") do
// the same.
void RegisterAnimation(lua_State* L)
{
    using namespace luabind;
    // The global Animation comes after the class of that name and replaces
    // it as a global; instances keep their class.
    module(L)[script::ScriptClass<pr::Sprite, bases<ph::RefCounter>, ScriptHolder<pr::Sprite>>("Sprite")
                  .def("SetHotSpot", &pr::Sprite::SetHotSpot)
                  .def("SetBlendMode", &pr::Sprite::SetBlendMode)
                  .def("GetWidth", &pr::Sprite::GetWidth)
                  .def("GetHeight", &pr::Sprite::GetHeight)
                  .def("GetHotX", &pr::Sprite::GetHotX)
                  .def("GetHotY", &pr::Sprite::GetHotY)
                  .def_accessors("color", "GetColor", "SetColor", &pr::Sprite::GetColor, &pr::Sprite::SetColor)
                  .def("GetColorStr", &pr::Sprite::GetColorStr)
                  .def("generateAlphaTestCache", &pr::Sprite::generateAlphaTestCache),
        script::ScriptClass<pr::Animation, bases<pr::Sprite>, ScriptHolder<pr::Animation>>("Animation")
            .def("Play", &pr::Animation::Play)
            .def("Stop", &pr::Animation::Stop)
            .def("Resume", &pr::Animation::Resume)
            .def("IsPlaying", &pr::Animation::IsPlaying)
            .def_accessors("mode", "GetMode", "SetMode", &pr::Animation::GetMode, &pr::Animation::SetMode)
            .def_accessors("speed", "GetSpeed", "SetSpeed", &pr::Animation::GetSpeed, &pr::Animation::SetSpeed)
            .def_accessors("frames", "GetFrames", "SetFrames", &pr::Animation::GetFrames, &pr::Animation::SetFrames)
            .def_accessors("frame", "GetFrame", "SetFrame", &pr::Animation::GetFrame, &pr::Animation::SetFrame)
            .def("SetTextureRect", &pr::Animation::SetTextureRect)
            .def("Rewind", &pr::Animation::Rewind),
        def("CreateAnimationByTextureName", &CreateAnimationByTextureName),
        def("Animation", &CreateAnimationByTextureName), def("CreateAnimation", &CreateAnimation)];
}

// Has neither a base nor a ScriptHolder, so a script value of this class takes no part in
// reference counting. It must be registered before GUIControl, which lists it as a second base and
// passes these clipping methods on to the controls.
void RegisterRenderClipper(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<pr::RenderClipper>("RenderClipper")
                  .def("SetClippingRect", &pr::RenderClipper::SetClippingRect)
                  .def("ResetClippingRect", &pr::RenderClipper::ResetClippingRect)
                  .def("AssignClippingRect", &pr::RenderClipper::AssignClippingRect)];
}

} // namespace wf
