/*
 * Lets scripts create particle systems and control them. Two adapters give the overloaded
 * rectangle setter one plain signature each, and the factory returns an object owned by the
 * current pool.
 */
#include "framework/script/ParticleScript.h"

#include "base/RefCounter.h"
#include "framework/particles/ParticleSystem.h"
#include "framework/script/ScriptHolder.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Autoreleased: it dies with the current pool unless attached or retained.
ParticleSystem* CreateParticleSystem(const ph::string& descriptionName, pr::Animation* sprite)
{
    // The script passes the description name first, the constructor wants the sprite first, so the
    // arguments swap here.
    return ph::Autorelease(new ParticleSystem(sprite, descriptionName));
}

// Number form of SetEmiterRect: a call such as (0, 0, 40, 20, true) lands here, while a rectangle
// and a flag go to SetEmiterRectArea.
void SetEmiterRectValues(ParticleSystem& system, float x, float y, float w, float h, bool elliptic)
{
    system.SetEmiterRect(x, y, w, h, elliptic);
}

void SetEmiterRectArea(ParticleSystem& system, const ph::Rect& area, bool elliptic)
{
    system.SetEmiterRect(area, elliptic);
}

} // namespace

// Element must already be registered, as must the animation class for scripts to pass a sprite.
void RegisterParticleSystem(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ParticleSystem, bases<Element>, ScriptHolder<ParticleSystem>>("ParticleSystem")
                  .def("MoveTo", &ParticleSystem::MoveTo)
                  .def("Fire", &ParticleSystem::Fire)
                  .def("GetParticleSprite", &ParticleSystem::GetParticleSprite)
                  .def("SetEmiterRect", &SetEmiterRectValues)
                  .def("SetEmiterRect", &SetEmiterRectArea)
                  .def("GetEmiterRect", &ParticleSystem::GetEmiterRect),
        def("CreateParticleSystem", &CreateParticleSystem)];
}

} // namespace wf
