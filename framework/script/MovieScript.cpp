#include "framework/script/MovieScript.h"

#include "framework/media/MovieElement.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Not autoreleased and never released by the engine: the element stays
// valid for the rest of the run unless the script gives its reference back.
MovieElement* CreateMovie()
{
    auto* movie = new MovieElement;
    ScriptHolderBase::GrantCreationReference(movie);
    return movie;
}

} // namespace

void RegisterMovieElement(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        class_<MovieElement, bases<SpriteElement>, ScriptHolder<MovieElement>>("MovieElement")
            .def("PlayMovie", &MovieElement::PlayMovie)
            .def("StopMovie", &MovieElement::StopMovie)
            .def("IsPlaying", &MovieElement::IsPlaying)
            .def("SetRepeat", &MovieElement::SetRepeat)
            .def("setVolume", &MovieElement::setVolume),
        def("CreateMovie", &CreateMovie)
    ];
    // clang-format on
}

} // namespace wf
