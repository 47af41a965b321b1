#pragma once

struct lua_State;

namespace wf {

// The script class Animator and the globals CreateAnimator and
// MakePositionKeysBySpline. Needs RegisterObject first.
void RegisterAnimator(lua_State* L);

} // namespace wf
