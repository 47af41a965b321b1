/*
 * Binds the random animation helper to Lua as an element with four setters and a factory function
 * that takes the place of a constructor.
 */
#include "game/script/RandomAnimationHelperScript.h"

#include "framework/animation/Animator.h"
#include "framework/script/ScriptHolder.h"
#include "game/animation/RandomAnimationHelper.h"

#include <luabind/luabind.hpp>

void RegisterRandomAnimationHelper(lua_State* L)
{
    using namespace luabind;
    // No getters are registered, so scripts can set the seed, the intervals and the animations but
    // cannot read them back through this class.
    module(L)[class_<RandomAnimationHelper, bases<wf::Element>, wf::ScriptHolder<RandomAnimationHelper>>(
                  "RandomAnimationHelper")
                  .def("SetRandomSeed", &RandomAnimationHelper::SetRandomSeed)
                  .def("SetIntervalDistribution", &RandomAnimationHelper::SetIntervalDistribution)
                  .def("SetWaitAnimationToAnd", &RandomAnimationHelper::SetWaitAnimationToAnd)
                  .def("SetTargetAnimation", &RandomAnimationHelper::SetTargetAnimation),
        def("CreateRandomAnimationHelper", &CreateRandomAnimationHelper)];
}
