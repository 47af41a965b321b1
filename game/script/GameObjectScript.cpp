/*
 * Binds GameObject to Lua with the methods scripts call on the objects of a scene. Small free
 * functions stand between luabind and the class: two give each AddParticleSystem overload a
 * function of its own, and one fixes the type in which the bounds are returned. Once the class is
 * registered, its construction by scripts is refused.
 */
#include "game/script/GameObjectScript.h"

#include "framework/particles/ParticleSystem.h"
#include "framework/script/ScriptConstruction.h"
#include "framework/script/ScriptHolder.h"
#include "game/screens/GameObject.h"
#include "game/tasks/EventDispatcher.h"
#include "render/Animation.h"

#include <luabind/luabind.hpp>

namespace {

wf::ParticleSystem* AddSystemByTexture(
    GameObject& object, const ph::string& description, const ph::string& textureName, bool overObject)
{
    return object.AddParticleSystem(description, textureName, overObject);
}

wf::ParticleSystem* AddSystemByAnimation(
    GameObject& object, const ph::string& description, pr::Animation* sprite, bool overObject)
{
    return object.AddParticleSystem(description, sprite, overObject);
}

// Returns the rectangle by value, so the script gets a copy of its own.
ph::Rect Bounds(const GameObject& object)
{
    return object.GetBounds();
}

} // namespace

void RegisterGameObject(lua_State* L)
{
    using namespace luabind;
    // Both AddParticleSystem entries share one script name; luabind picks by the second argument,
    // a texture name or an Animation.
    module(L)[class_<GameObject, bases<wf::SpriteElement, EventDispatcher>, wf::ScriptHolder<GameObject>>("GameObject")
                  .def("AddListener", &GameObject::AddListener)
                  .def("AddParticleSystem", &AddSystemByTexture)
                  .def("AddParticleSystem", &AddSystemByAnimation)
                  .def("GetParticleSystemByIndex", &GameObject::GetParticleSystemByIndex)
                  .def("GetBounds", &Bounds)
                  .def("SetCursorName", &GameObject::SetCursorName)
                  .def("AttachJumpTo", &GameObject::AttachJumpTo)
                  .def("ReplaceBy", &GameObject::ReplaceBy)];
    wf::RefuseScriptConstruction(L, typeid(GameObject), "game objects are made by a game screen's CreateObject");
}
