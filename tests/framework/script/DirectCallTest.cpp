// Direct calls must be invisible to scripts: the same results as luabind's
// dispatch for every call, the exact ones and the failing ones alike.
#include "framework/script/DirectCall.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using wf::ScriptVM;

// The test class whose methods get direct calls. Its reference count lets either a script or the
// engine side own an instance.
class Mover : public ph::RefCounter {
public:
    void Set(float v) { value = v; }
    float Get() const { return value; }
    // The weights make argument order visible: Move(1, 2) adds 1 * 10 + 2 = 12, while swapped
    // arguments would add 21.
    void Move(float dx, float dy) { value += dx * 10 + dy; }
    // Throws to check that a C++ exception crosses either call path as the same Lua error text.
    void Fail(float) { throw std::runtime_error("mover failed"); }
    float value = 0;
};

// Adds nothing of its own, so calls on it go through entries inherited from Mover.
class Walker : public Mover { };

// Defines "Move" again with another arity, hiding the inherited one.
class Jumper : public Mover {
public:
    // Move(1, 2, 3) adds 100 + 20 + 3 = 123. The two-argument form from Mover is an error on this
    // class.
    void Move(float dx, float dy, float dz) { value += dx * 100 + dy * 10 + dz; }
};

// Unrelated to Mover. Passed as self, it must be refused although it is reference counted too.
class Other : public ph::RefCounter { };

// The engine side's owning reference. The script value made from it does not keep the object
// alive, so resetting this pointer leaves the script with a dead object.
ph::Pointer<Mover> engineMover;

Mover* EngineMover()
{
    return engineMover.Get();
}

void Register(lua_State* L)
{
    using namespace luabind;
    // Mover is listed first because luabind needs a base registered before the classes that name
    // it in bases.
    module(L)[class_<Mover, wf::ScriptHolder<Mover>>("Mover")
                  .def(constructor<>())
                  .def("Set", &Mover::Set)
                  .def("Get", &Mover::Get)
                  .def("Move", &Mover::Move)
                  .def("Fail", &Mover::Fail)
                  .property("v", &Mover::Get, &Mover::Set),
        class_<Walker, bases<Mover>, wf::ScriptHolder<Walker>>("Walker").def(constructor<>()),
        class_<Jumper, bases<Mover>, wf::ScriptHolder<Jumper>>("Jumper")
            .def(constructor<>())
            .def("Move", &Jumper::Move),
        class_<Other, wf::ScriptHolder<Other>>("Other").def(constructor<>()), def("EngineMover", &EngineMover)];
}

// Needs the classes registered first, because it replaces entries that already exist. Only Mover's
// methods are named; derived classes that did not redefine them pick up the change as well.
void AddDirectCalls(lua_State* L)
{
    wf::script::AddDirectCall<&Mover::Set, Mover>(L, "Set");
    wf::script::AddDirectCall<&Mover::Get, Mover>(L, "Get");
    wf::script::AddDirectCall<&Mover::Move, Mover>(L, "Move");
    wf::script::AddDirectCall<&Mover::Fail, Mover>(L, "Fail");
}

// Each chunk returns what it saw; failures come back as the error text.
const char* const kCases[] = {
    "local m = Mover() m:Set(2.5) return m:Get()",
    "local w = Walker() w:Set(3) w:Move(1, 2) return w:Get()",
    "local w = Walker() local set = w.Set set(w, 4) return w.Get(w)",
    "local j = Jumper() j:Move(1, 2, 3) return j:Get()",
    "local j = Jumper() j:Move(1, 2) return j:Get()",
    "class 'Runner' (Walker) function Runner:__init() Walker.__init(self) end\n"
    "local r = Runner() r:Move(2, 0) return r:Get()",
    "local m = Mover() m:Set(1, 2) return m:Get()",
    "local m = Mover() m:Set('1') return m:Get()",
    "local m = Mover() m:Set() return m:Get()",
    "local m = Mover() m.Set(nil, 1) return m:Get()",
    "local m = Mover() m.Set(Other(), 1) return m:Get()",
    "local m = Mover() m.Set({}, 1) return m:Get()",
    "local m = Mover() m:Fail(1) return m:Get()",
    "local m = EngineMover() m:Set(5) return m:Get()",
    "local m = EngineMover() release() return m:Get()",
    "local m = EngineMover() release() m:Set(1) return 0",
};

// Names looked up on instances; each chunk returns what it found.
const char* const kLookups[] = {
    "local m = Mover() return type(m.Set)",
    "local m = Mover() m.v = 3 return m.v",
    "local w = Walker() w:Set(2) return w.v + w:Get()",
    "local j = Jumper() j:Move(1, 2, 3) return j:Get()",
    "local m = Mover() m.Set = function() return 'own' end return m.Set() .. type(Mover().Set)",
    "local m = Mover() m.extra = 7 m:Set(1) return m.extra + m.v",
    "local m = Mover() return tostring(m.missing)",
    "local m = Mover() return tostring(m[1])",
    "local m = EngineMover() release() return type(m.Set)",
    "local m = EngineMover() release() return m.v",
    "class 'Racer' (Walker)\n"
    "function Racer:__init() Walker.__init(self) self.speed = 4 end\n"
    "function Racer:Run() return self.speed end\n"
    "local r = Racer() r:Set(1) return r:Run() + r:Get() + r.v",
    "class 'Liar' (Mover)\n"
    "function Liar:__init() Mover.__init(self) end\n"
    "function Liar:Get() return 'lua' end\n"
    "return Liar():Get() .. Liar().v",
    "class 'Indexed' (Mover)\n"
    "function Indexed:__init() Mover.__init(self) end\n"
    "function Indexed:__index(k) return 'idx' end\n"
    "local x = Indexed() return tostring(x.unknown) .. type(x.Set)",
};

// Puts luabind's own __index back in place of the engine's.
void RestoreLuabindIndex(lua_State* L)
{
    // Relies on the engine's __index keeping luabind's function as its first upvalue. The stack
    // grows to metatable, engine function, luabind function; setfield stores the last one in the
    // metatable and pops it, and the final pop removes the other two.
    wf::script::internals::PushInstanceMetatable(L);
    lua_getfield(L, -1, "__index");
    ASSERT_NE(nullptr, lua_getupvalue(L, -1, 1));
    lua_setfield(L, -3, "__index");
    lua_pop(L, 2);
}

// A fresh state with the classes, without or with the direct calls.
lua_State* OpenWithClasses(bool direct)
{
    ScriptVM::GetInstance().Close();
    lua_State* L = testing_support::OpenScriptState();
    Register(L);
    if (direct)
        AddDirectCalls(L);
    return L;
}

// Runs each chunk in one state and returns a text per chunk. It also appends a dead-object line
// count per chunk to deadLines, so both lists share the chunk's index.
std::vector<std::string> RunCases(bool direct, std::vector<int>* deadLines, const std::vector<const char*>& cases)
{
    lua_State* L = OpenWithClasses(direct);
    // The baseline must be luabind alone, for name lookup as well as for calls.
    if (!direct)
        RestoreLuabindIndex(L);
    // Lets a chunk destroy the engine's object in the middle of its run. The lambda captures
    // nothing, so it converts to the plain function pointer luabind is given.
    luabind::globals(L)["release"] = luabind::make_function<void (*)()>(L, [] { engineMover.Reset(); });
    std::vector<std::string> seen;
    for (const char* chunk : cases) {
        // A new object per chunk, since an earlier one may have been released or changed. Adopting
        // takes over the initial reference, which makes this pointer the only owner.
        engineMover = ph::Pointer<Mover>(new Mover, ph::adopt);
        LogCapture log;
        int top = lua_gettop(L);
        // A load error and a runtime error both leave their message on top of the stack, so one
        // branch reads either. A message that is not a string becomes "?".
        if (luaL_loadstring(L, chunk) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
            seen.push_back(std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?"));
        else
            seen.push_back(lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil");
        // Drops the result or the error message, so a failing chunk does not shift the stack for
        // the next one.
        lua_settop(L, top);
        int dead = 0;
        // The comparison adds 1 for each captured line that holds the message and 0 otherwise.
        for (const std::string& line : log.Lines())
            dead += line.find("script object used after the engine destroyed it") != std::string::npos;
        deadLines->push_back(dead);
    }
    // Released while the script state is still open, then the state is closed.
    engineMover.Reset();
    ScriptVM::GetInstance().Close();
    return seen;
}

TEST(DirectCallTest, EveryCallEndsAsLuabindsOwnDispatch)
{
    std::vector<int> deadLinesBefore, deadLinesAfter;
    const std::vector<const char*> cases(std::begin(kCases), std::end(kCases));
    const std::vector<std::string> before = RunCases(false, &deadLinesBefore, cases);
    const std::vector<std::string> after = RunCases(true, &deadLinesAfter, cases);
    // Has to be fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(kCases[i]);
        EXPECT_EQ(before[i], after[i]);
        EXPECT_EQ(deadLinesBefore[i], deadLinesAfter[i]);
    }
    // The exact calls did their work, the rest failed.
    EXPECT_EQ("2.5", after[0]);
    // Set(3), then Move(1, 2): 3 + 10 + 2 = 15, through a method inherited by Walker.
    EXPECT_EQ("15", after[1]);
    EXPECT_EQ("4", after[2]);
    EXPECT_EQ("123", after[3]);
    // Runner is a class defined in Lua on top of Walker, and Move(2, 0) gives 20 through both
    // levels.
    EXPECT_EQ("20", after[5]);
    EXPECT_EQ("error: std::runtime_error: 'mover failed'", after[12]);
    EXPECT_EQ("5", after[13]);
    // At least one line is required here, while the loop above already demands the same count on
    // both paths.
    EXPECT_LE(1, deadLinesAfter[14]);
    EXPECT_LE(1, deadLinesAfter[15]);
    for (size_t i : { 14, 15 })
        EXPECT_NE(std::string::npos, after[i].find(": script object used after the engine destroyed it (Mover)"))
            << after[i];
    // Wrong argument count, wrong argument type or wrong self. Even the numeric string '1' is
    // refused for a float. rfind from position 0 tests for the prefix only.
    for (size_t i : { 4, 6, 7, 8, 9, 10, 11 })
        EXPECT_EQ(0u, after[i].rfind("error: ", 0)) << kCases[i];
}

// Compares name lookup on instances rather than calls. Chunks 7, 11 and 12 have no fixed
// expectation below and are only held equal between the two runs.
TEST(DirectCallTest, LookupsFindWhatLuabindsIndexFinds)
{
    std::vector<int> deadLinesBefore, deadLinesAfter;
    const std::vector<const char*> cases(std::begin(kLookups), std::end(kLookups));
    const std::vector<std::string> before = RunCases(false, &deadLinesBefore, cases);
    const std::vector<std::string> after = RunCases(true, &deadLinesAfter, cases);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(kLookups[i]);
        EXPECT_EQ(before[i], after[i]);
        EXPECT_EQ(deadLinesBefore[i], deadLinesAfter[i]);
    }
    EXPECT_EQ("function", after[0]);
    EXPECT_EQ("3", after[1]);
    EXPECT_EQ("4", after[2]);
    EXPECT_EQ("123", after[3]);
    // A function stored on one instance hides the method there, while a new Mover still finds the
    // class's method.
    EXPECT_EQ("ownfunction", after[4]);
    EXPECT_EQ("8", after[5]);
    EXPECT_EQ("nil", after[6]);
    // Looking up a method on a destroyed object still works. Reading the property v, in the next
    // chunk, calls the getter and therefore raises.
    EXPECT_EQ("function", after[8]);
    EXPECT_NE(std::string::npos, after[9].find(": script object used after the engine destroyed it (Mover)"))
        << after[9];
    // speed 4 from the Lua field, plus 1 from Get and 1 from the property v.
    EXPECT_EQ("6", after[10]);
}

TEST(DirectCallTest, InheritedEntriesBecomeDirectAndRedefinedOnesStay)
{
    lua_State* L = OpenWithClasses(false);
    // Saves the entries as luabind made them. This has to happen before the direct calls are
    // added, or there would be nothing to compare with.
    ASSERT_TRUE(ScriptVM::GetInstance().DoString("t_set, t_move = Walker().Set, Jumper().Move"));
    AddDirectCalls(L);
    // Walker shares Mover's replaced Set, while Jumper keeps its own Move, the very entry saved
    // before.
    ASSERT_TRUE(ScriptVM::GetInstance().DoString("assert(Mover().Set == Walker().Set and Walker().Set ~= t_set)\n"
                                                 "assert(Jumper().Move == t_move and Walker().Move ~= t_move)\n"
                                                 "t_set, t_move = nil, nil"));
    ScriptVM::GetInstance().Close();
}

} // namespace
