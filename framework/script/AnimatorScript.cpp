#include "framework/script/AnimatorScript.h"

#include "base/Log.h"
#include "base/RefCounter.h"
#include "framework/animation/Animator.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Autoreleased: it lives on once an element takes it as a child.
Animator* CreateAnimator()
{
    return ph::Autorelease(new Animator);
}

// A key count from a script, or false (logged) outside 0 .. MaxScriptKeys:
// the number arrives as a Lua number and is checked before any conversion.
bool ScriptKeyCount(const char* what, double count, unsigned& checked)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(count >= 0 && count <= Animator::MaxScriptKeys)) {
        PH_LOG(1, what << " refused: a key count of " << count << " is outside 0 to " << Animator::MaxScriptKeys);
        return false;
    }
    // Drops a fraction: 2.7 becomes 2. The range test above keeps the conversion defined.
    checked = static_cast<unsigned>(count);
    return true;
}

// A free function whose first parameter is the animator, which luabind can bind as a method.
void Reserve(Animator& animator, int id, double count)
{
    unsigned checked = 0;
    if (ScriptKeyCount("reserve", count, checked))
        animator.Reserve(id, checked);
}

// Scripts give the end point before the second control point, the same order the called function
// takes.
void KeysBySpline(Animator* animator, const ph::Vec2& start, const ph::Vec2& c1, const ph::Vec2& end,
    const ph::Vec2& c2, double count, float timeScale, float timeOffset)
{
    unsigned checked = 0;
    if (ScriptKeyCount("MakePositionKeysBySpline", count, checked))
        MakePositionKeysBySpline(animator, start, c1, end, c2, checked, timeScale, timeOffset);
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
                  .def("reserve", &Reserve)
                  .def("EraseAllKeys", &Animator::EraseAllKeys),
        def("CreateAnimator", &CreateAnimator), def("MakePositionKeysBySpline", &KeysBySpline)];
}

} // namespace wf
