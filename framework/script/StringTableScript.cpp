/*
 * Exposes the string table registry to Lua through thin forwarders. Each one fetches the registry
 * instance when it is called, so registration binds functions only and no registry state is kept
 * here.
 */
#include "framework/script/StringTableScript.h"

#include "framework/app/StringTableRegistry.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace {

void SetStringTable(const ph::string& fileName)
{
    StringTableRegistry::Instance().SetStringTable(fileName);
}

// Kept apart from the two-argument form under its own C++ name, so each has an unambiguous address
// to bind although Lua sees one name.
ph::string GetDefaultString(const ph::string& key)
{
    return StringTableRegistry::Instance().GetLocalizedString(key);
}

ph::string GetNamedString(const ph::string& key, const ph::string& tableName)
{
    return StringTableRegistry::Instance().GetLocalizedString(key, tableName);
}

void SetNamedStringTable(const ph::string& fileName, const ph::string& tableName)
{
    StringTableRegistry::Instance().SetNamedStringTable(fileName, tableName);
}

} // namespace

namespace wf {

void RegisterStringTables(lua_State* L)
{
    using namespace luabind;
    // One Lua function; luabind picks the form by the number of arguments.
    module(L)[def("SetStringTable", &SetStringTable), def("GetLocalizedString", &GetDefaultString),
        def("GetLocalizedString", &GetNamedString), def("SetNamedStringTable", &SetNamedStringTable)];
}

} // namespace wf
