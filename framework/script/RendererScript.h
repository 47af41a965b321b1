#pragma once

struct lua_State;

namespace wf {

// "Sprite", "Animation", CreateAnimationByTextureName, the global Animation
// and CreateAnimation; after the element classes.
void RegisterAnimation(lua_State* L);
// "RenderClipper"; before the classes that name it as a base.
void RegisterRenderClipper(lua_State* L);

} // namespace wf
