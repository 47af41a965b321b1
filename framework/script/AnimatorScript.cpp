#include "framework/script/AnimatorScript.h"

#include "base/RefCounter.h"
#include "framework/Animator.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Autoreleased: it lives on once an element takes it as a child.
Animator* CreateAnimator()
{
    return ph::Autorelease(new Animator);
}

} // namespace

void RegisterAnimator(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Animator, bases<Object>, ScriptHolder<Animator>>("Animator")
                  .def(constructor<>())
                  .def("setFPS", &Animator::SetFPS)
                  .def("SetMode", &Animator::SetMode)
                  .def("SetKey", &Animator::SetKey)
                  .def("Play", &Animator::Play)
                  .def("SetLifeTime", &Animator::SetLifeTime)
                  .def("SetAnimationTime", &Animator::SetAnimationTime)
                  .def("PlayAt", &Animator::PlayAt)
                  .def("SetToStart", &Animator::SetToStart)
                  .def("SetToFinish", &Animator::SetToFinish)
                  .def("Shift", &Animator::Shift)
                  .def("reserve", &Animator::Reserve)
                  .def("EraseAllKeys", &Animator::EraseAllKeys),
        def("CreateAnimator", &CreateAnimator), def("MakePositionKeysBySpline", &MakePositionKeysBySpline)];
}

} // namespace wf
