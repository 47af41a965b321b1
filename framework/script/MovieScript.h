#pragma once

struct lua_State;

namespace wf {

// Script class "MovieElement" (base "SpriteElement", registered first) and
// the global factory CreateMovie.
void RegisterMovieElement(lua_State* L);

} // namespace wf
