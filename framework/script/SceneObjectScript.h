#pragma once

struct lua_State;

// The scene classes after "Object" (RegisterObject), in this order, each
// before the classes that name it as a base.
namespace wf {

// "CompositeObject".
void RegisterCompositeObject(lua_State* L);
// "Element".
void RegisterElement(lua_State* L);
// "SpriteElement" and CreateSprite.
void RegisterSpriteElement(lua_State* L);
// "CompositionElement" and CreateCompositionElement.
void RegisterCompositionElement(lua_State* L);
// "CompositionSequence" and CreateCompositionSequence; after "RenderClipper".
void RegisterCompositionSequence(lua_State* L);
// Direct calls for the element methods a scene calls per object every
// frame (position, angle, scale, opacity); after every registration.
void AddElementDirectCalls(lua_State* L);

} // namespace wf
