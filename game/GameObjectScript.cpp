/*
 * Exposes GameObject to Lua while keeping scripts from constructing one. RegisterGameObject binds
 * the methods and then calls RefuseScriptConstruction, which finds the class by its C++ type and
 * plants a raising "__init" in its tables. The class must therefore be registered in the same Lua
 * state first.
 */
#include "game/GameObjectScript.h"

#include "base/Log.h"
#include "framework/ParticleSystem.h"
#include "framework/script/ScriptHolder.h"
#include "game/EventDispatcher.h"
#include "game/GameObject.h"
#include "render/Animation.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>

#include <string>

namespace {

// The class table's "__init": raises the message in upvalue 1.
int RefusedConstructor(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    // Does not return: Lua unwinds to the nearest protected call. The return only satisfies the
    // signature.
    return lua_error(L);
}

// AddParticleSystem is overloaded. Two plain functions give luabind one unambiguous pointer each,
// and the type of the second script argument, string or animation, picks between them.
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

// By value, so the script's rectangle stays valid after the object is gone.
ph::Rect Bounds(const GameObject& object)
{
    return object.GetBounds();
}

} // namespace

void RegisterGameObject(lua_State* L)
{
    using namespace luabind;
    // luabind resolves bases by type, so SpriteElement and EventDispatcher have to be registered
    // before this runs.
    module(L)[class_<GameObject, bases<wf::SpriteElement, EventDispatcher>, wf::ScriptHolder<GameObject>>("GameObject")
                  .def("AddListener", &GameObject::AddListener)
                  .def("AddParticleSystem", &AddSystemByTexture)
                  .def("AddParticleSystem", &AddSystemByAnimation)
                  .def("GetParticleSystemByIndex", &GameObject::GetParticleSystemByIndex)
                  .def("GetBounds", &Bounds)
                  .def("SetCursorName", &GameObject::SetCursorName)
                  .def("AttachJumpTo", &GameObject::AttachJumpTo)
                  .def("ReplaceBy", &GameObject::ReplaceBy)];
    RefuseScriptConstruction(L, typeid(GameObject), "game objects are made by a game screen's CreateObject");
}

void RefuseScriptConstruction(lua_State* L, const std::type_info& type, const char* reason)
{
    luabind::detail::class_rep* rep
        = luabind::detail::class_registry::get_registry(L)->find_class(luabind::type_id(type));
    if (!rep) {
        PH_LOG(0, "script class for " << type.name() << " is not registered");
        return;
    }
    // Without an entry of its own the class would run its base's
    // constructor and hand the script a base object under its name. The
    // class call reads the table, Base.__init(self) the default table.
    const std::string message = std::string("no constructor for class ") + rep->name() + ": " + reason;
    for (bool defaults : { false, true }) {
        if (defaults)
            rep->get_default_table(L);
        else
            rep->get_table(L);
        lua_pushliteral(L, "__init");
        // Lua copies the text, so the closure does not depend on the local string after this
        // function returns.
        lua_pushstring(L, message.c_str());
        lua_pushcclosure(L, &RefusedConstructor, 1);
        // Raw, so no metamethod of the table can intercept the write. It pops key and value; the
        // pop below removes the table and leaves the stack as each round found it.
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}
