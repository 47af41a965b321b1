/*
 * Exposes the interface effects to Lua as one luabind base class and two classes derived from it.
 * The getters are defined on the base alone, and scripts reach them on a derived effect through
 * bases<GUIEffect>. luabind must know a base before a class names it, so RegisterGUIEffect has to
 * run before the other two functions.
 */
#include "game/script/GUIEffectScript.h"

#include "framework/script/ScriptHolder.h"
#include "game/effects/FadeEffect.h"
#include "game/effects/GUIEffect.h"
#include "game/effects/PulsatingEffect.h"

#include <luabind/luabind.hpp>

void RegisterGUIEffect(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<GUIEffect, wf::ScriptHolder<GUIEffect>>("BaseEffect")
                  .def("IsSuspendTarget", &GUIEffect::IsSuspendTarget)
                  .def("GetDuration", &GUIEffect::GetDuration)
                  .def("GetRepeatCount", &GUIEffect::GetRepeatCount)
                  .def("IsLooped", &GUIEffect::IsLooped)];
}

void RegisterPulsatingEffect(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<PulsatingEffect, bases<GUIEffect>, wf::ScriptHolder<PulsatingEffect>>("PulsatingEffect")
                  .def(constructor<float, float, int32_t, bool>())
                  .def("SetFading", &PulsatingEffect::SetFading)
                  .def("IsFading", &PulsatingEffect::IsFading)];
}

void RegisterFadeEffect(lua_State* L)
{
    using namespace luabind;
    // No constructor is defined for this class, so a script gets a fade from the factory function.
    module(L)[class_<FadeEffect, bases<GUIEffect>, wf::ScriptHolder<FadeEffect>>("FadeEffect"),
        def("CreateFadeEffect", &CreateFadeEffect)];
}
