/*
 * Binds the portal class to Lua with one method of its own, the others coming from GameObject, and
 * then refuses its construction by scripts.
 */
#include "game/script/PortalScript.h"

#include "framework/script/ScriptConstruction.h"
#include "framework/script/ScriptHolder.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/screens/Portal.h"

#include <luabind/luabind.hpp>

void RegisterPortal(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Portal, bases<GameObject>, wf::ScriptHolder<Portal>>("Portal").def(
        "GetDestination", &Portal::GetDestination)];
    wf::RefuseScriptConstruction(L, typeid(Portal), "nothing makes portals");
}
