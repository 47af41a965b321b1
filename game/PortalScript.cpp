/*
 * Registers Portal with its one method on top of GameObject, then blocks construction; the block
 * comes second because it needs the class registered.
 */
#include "game/PortalScript.h"

#include "framework/script/ScriptConstruction.h"
#include "framework/script/ScriptHolder.h"
#include "game/GameObject.h"
#include "game/GameScreen.h"
#include "game/Portal.h"

#include <luabind/luabind.hpp>

void RegisterPortal(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Portal, bases<GameObject>, wf::ScriptHolder<Portal>>("Portal").def(
        "GetDestination", &Portal::GetDestination)];
    wf::RefuseScriptConstruction(L, typeid(Portal), "nothing makes portals");
}
