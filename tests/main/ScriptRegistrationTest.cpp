// The registration table: its order, its declared bases against the classes
// luabind records, and registering a part of it.
#include "main/ScriptRegistration.h"
#include "framework/script/LuabindInternals.h"
#include "framework/script/ScriptVM.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

namespace internals = wf::script::internals;
using internals::ClassRep;

lua_State* FreshState()
{
    wf::ScriptVM::GetInstance().Close();
    return testing_support::OpenScriptState();
}

TEST(ScriptRegistrationTest, EveryModuleComesAfterItsBases)
{
    EXPECT_EQ("", ScriptModuleOrderFault());
    EXPECT_STREQ("ElementDirectCalls", ScriptModules().back().name);
}

// Registered one by one, each module defines its global, and every Lua base
// of its classes belongs to the module itself or to one it declares.
TEST(ScriptRegistrationTest, DeclaredBasesCoverTheLuaBases)
{
    lua_State* L = FreshState();
    std::map<const ClassRep*, std::string> owner;
    for (const ScriptModule& module : ScriptModules()) {
        module.registration(L);
        if (&module != &ScriptModules().back()) {
            EXPECT_TRUE(testing_support::HasScriptGlobal(L, module.name)) << module.name;
        }
        internals::ForEachClass(L, [&](ClassRep* rep) { owner.emplace(rep, module.name); });
    }
    for (const auto& [rep, module] : owner) {
        const std::set<std::string> allowed = ScriptModulesWithBases({ module.c_str() });
        for (const ClassRep* base : internals::BasesOf(*rep)) {
            ASSERT_TRUE(owner.count(base)) << internals::ClassName(*rep);
            EXPECT_TRUE(allowed.count(owner[base])) << module << " (" << internals::ClassName(*rep) << ") derives from "
                                                    << internals::ClassName(*base) << " of " << owner[base];
        }
    }
}

TEST(ScriptRegistrationTest, PartRegistersTheNamedModulesWithTheirBasesOnce)
{
    lua_State* L = FreshState();
    testing_support::RegisterModules(L, { "Slider", "Event" });
    for (const char* name :
        { "Slider", "ProgressBar", "GUIControl", "RenderClipper", "Element", "CompositeObject", "Object", "Event" })
        EXPECT_TRUE(testing_support::HasScriptGlobal(L, name)) << name;
    for (const char* name : { "SimpleButton", "EventDispatcher", "Console", "wfButton" })
        EXPECT_FALSE(testing_support::HasScriptGlobal(L, name)) << name;
    // A second request registers only what is missing; luabind would refuse the rest.
    testing_support::RegisterModules(L, { "wfButton", "Slider" });
    EXPECT_TRUE(testing_support::HasScriptGlobal(L, "wfButton"));
    EXPECT_TRUE(wf::ScriptVM::GetInstance().DoString("t_slider = Slider ~= nil and wfButton ~= nil"));
}

} // namespace
