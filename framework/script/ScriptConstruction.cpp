#include "framework/script/ScriptConstruction.h"

#include "base/Log.h"
#include "framework/script/LuabindInternals.h"

#include <lua.hpp>

#include <string>

namespace wf {

namespace {

// The class table's "__init": raises the message in upvalue 1.
int RefusedConstructor(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    return lua_error(L);
}

} // namespace

void RefuseScriptConstruction(lua_State* L, const std::type_info& type, const char* reason)
{
    const script::internals::ClassRep* rep = script::internals::FindClass(L, type);
    if (!rep) {
        PH_LOG(0, "script class for " << type.name() << " is not registered");
        return;
    }
    // Without an entry of its own the class would run its base's
    // constructor and hand the script a base object under its name. The
    // class call reads the table, Base.__init(self) the default table.
    const std::string message
        = std::string("no constructor for class ") + script::internals::ClassName(*rep) + ": " + reason;
    for (bool defaults : { false, true }) {
        if (defaults)
            script::internals::PushDefaultTable(L, *rep);
        else
            script::internals::PushClassTable(L, *rep);
        lua_pushliteral(L, "__init");
        lua_pushstring(L, message.c_str());
        lua_pushcclosure(L, &RefusedConstructor, 1);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}

} // namespace wf
