#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

struct lua_State;

// One script-visible module: the global its registration defines, the
// registration, and the modules whose classes its classes derive from.
struct ScriptModule {
    const char* name;
    void (*registration)(lua_State*);
    const char* bases[2];
};

// Every module in registration order: each after its bases, the element
// direct calls last (Lua classes copy their bases' entries when made).
const std::vector<ScriptModule>& ScriptModules();
// The module of that name, or null.
const ScriptModule* FindScriptModule(const std::string& name);
// The named modules and every module they stand on through their bases; a
// name the table lacks is left out with a level-0 line.
std::set<std::string> ScriptModulesWithBases(std::initializer_list<const char*> names);
// Empty when every module comes after the modules it names as bases; else what is out of order.
std::string ScriptModuleOrderFault();

// Registers every module with the state in table order; debug builds first check the declared bases.
void RegisterScriptModules(lua_State* L);
// Registers the named modules and the bases they need, in table order, skipping any for which `registered` is true.
void RegisterScriptModules(
    lua_State* L, std::initializer_list<const char*> names, bool (*registered)(lua_State*, const char*));
