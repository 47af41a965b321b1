/*
 * Lets scripts set the target and source of a TransformLinker and link elements through a free
 * function; scripts find both by the quoted names, so their spelling must stay.
 */
#include "game/script/TransformLinkerScript.h"

#include "framework/script/ScriptHolder.h"
#include "game/animation/TransformLinker.h"

#include <luabind/luabind.hpp>

void RegisterTransformLinker(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<TransformLinker, bases<wf::Element>, wf::ScriptHolder<TransformLinker>>("LinkAnimationHelper")
                  .def("SetTransformTarget", &TransformLinker::SetTransformTarget)
                  .def("SetTransformSource", &TransformLinker::SetTransformSource),
        def("LinkElementsTranformations", &LinkElementsTranformations)];
}
