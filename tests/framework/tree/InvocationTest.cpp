/*
 * Drives the callable objects that hide a Lua function, a Lua global name, a method name on a Lua
 * target or a C++ member function behind Invoke. The script fixture defines a Lua function that
 * writes its arguments as text into the global "last", so a test invokes an object and then reads
 * that text back. Failing calls are checked through the captured log, and the Lua stack must
 * return to the height noted in SetUp. The native kinds are checked with a counting object and no
 * script state.
 */
#include "framework/tree/Invocation.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/animation/Timer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/InvocationScript.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <memory>
#include <string>

namespace {

using testing_support::LogCapture;
using wf::ScriptVM;

class ScriptInvocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Timer" });
        // Taken after the modules are registered, so whatever the setup leaves on the stack
        // belongs to the baseline.
        top = lua_gettop(L);
        // record (...) describes its arguments in the global "last".
        Run("target = { name = 'target' }\n"
            "local function describe(v)\n"
            "  if v == target then return 'target' end\n"
            "  if type(v) == 'userdata' then return 'timer:' .. v:GetTimeToFire() end\n"
            "  return tostring(v)\n"
            "end\n"
            "function record(...)\n"
            "  local parts = {}\n"
            "  for i = 1, select('#', ...) do parts[i] = describe((select(i, ...))) end\n"
            "  last = table.concat(parts, ',')\n"
            "end\n"
            "function target:Method(...) record(self, ...) end\n"
            "last = nil");
        // Adopting takes over the reference that new created. The 2.5 set below comes back through
        // GetTimeToFire as "timer:2.5", which shows that the very timer reached the script.
        timer = ph::AdoptPointer(new wf::Timer);
        timer->SetTimeToFire(2.5f);
    }
    void TearDown() override
    {
        timer.Reset();
        EXPECT_EQ(top, lua_gettop(L));
    }

    // A failed ASSERT here returns from Run only; the calling test is marked as failed but goes
    // on. Run works through the ScriptVM singleton and Global through L, so both have to refer to
    // the same Lua state.
    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }
    luabind::object Global(const char* name) { return luabind::globals(L)[name]; }
    std::string Last()
    {
        // The global is nil until record has run, and object_cast to a string would fail on nil.
        // "(none)" marks that case and differs from what record leaves after a call without
        // arguments.
        luabind::object last = Global("last");
        return luabind::type(last) == LUA_TSTRING ? luabind::object_cast<std::string>(last) : "(none)";
    }

    lua_State* L = nullptr;
    int top = 0;
    ph::Pointer<wf::Timer> timer;
};

TEST_F(ScriptInvocationTest, EachKindMakesItsCall)
{
    using TimerArg = wf::InvocationArg<wf::Timer*>;
    luabind::object f = Global("record");
    luabind::object t = Global("target");
    struct Case {
        const char* name;
        std::function<void()> invoke;
        const char* expected;
    };
    // The returned closure keeps its own reference in held, so the invocation lives as long as the
    // table row that calls it. Script kinds report a null native target, even those bound to a Lua
    // target.
    auto plain = [](wf::Invocation* made) {
        ph::Pointer<wf::Invocation> held(made, ph::adopt);
        EXPECT_EQ(nullptr, held->GetTarget());
        return [held] { held->Invoke(); };
    };
    auto withArg = [this](TimerArg* made) {
        ph::Pointer<TimerArg> held(made, ph::adopt);
        EXPECT_EQ(nullptr, held->GetTarget());
        // The closure holds a bare pointer; the fixture's timer member owns the object and
        // outlasts the table.
        wf::Timer* argument = timer.Get();
        return [held, argument] { held->Invoke(argument); };
    };
    // A target always arrives ahead of the argument. Stored functions get it as their first
    // parameter, and Method gets it as self and hands it on to record, so both ways end in
    // "target,timer:2.5".
    const Case cases[] = {
        { "ScriptInvocation", plain(new wf::ScriptInvocation(f)), "" },
        { "ScriptInvocationTarget", plain(new wf::ScriptInvocationTarget(f, t)), "target" },
        { "ScriptNamedInvocation", plain(new wf::ScriptNamedInvocation("record")), "" },
        { "ScriptNamedInvocationTarget", plain(new wf::ScriptNamedInvocationTarget("Method", t)), "target" },
        { "ScriptInvocationArg", withArg(new wf::ScriptInvocationArg<wf::Timer*>(f)), "timer:2.5" },
        { "ScriptInvocationTargetArg", withArg(new wf::ScriptInvocationTargetArg<wf::Timer*>(f, t)),
            "target,timer:2.5" },
        { "ScriptNamedInvocationArg", withArg(new wf::ScriptNamedInvocationArg<wf::Timer*>("record")), "timer:2.5" },
        { "ScriptNamedInvocationTargetArg", withArg(new wf::ScriptNamedInvocationTargetArg<wf::Timer*>("Method", t)),
            "target,timer:2.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, a kind that calls nothing could pass on the text left by the row
        // before.
        Run("last = nil");
        LogCapture log;
        c.invoke();
        EXPECT_EQ(c.expected, Last());
        EXPECT_FALSE(log.Contains("ERROR"));
        EXPECT_EQ(top, lua_gettop(L));
    }
}

TEST_F(ScriptInvocationTest, MethodIsLookedUpAtEachCall)
{
    // The invocation is built before the method is replaced, so it must keep the name and not the
    // function found at construction.
    ph::Pointer<wf::Invocation> call(new wf::ScriptNamedInvocationTarget("Method", Global("target")), ph::adopt);
    Run("function target:Method() last = 'replaced' end");
    call->Invoke();
    EXPECT_EQ("replaced", Last());
}

TEST_F(ScriptInvocationTest, FailuresAreDroppedOrLoggedByKind)
{
    Run("function raises() error('stored boom') end "
        "bare = {} "
        "function target:Raise() error('method boom') end");
    struct Case {
        const char* name;
        wf::Invocation* made;
        bool namedLine;
        const char* line;
    };
    // Only the kinds that call a global by its name are expected to write the line with that name;
    // a nil function, a false target or a missing method has to pass quietly through Invoke. Each
    // row carries the first reference of a new object, which the loop adopts.
    const Case cases[] = {
        { "stored function raises", new wf::ScriptInvocation(Global("raises")), false, "" },
        { "stored method raises", new wf::ScriptNamedInvocationTarget("Raise", Global("target")), false, "" },
        { "target lacks the method", new wf::ScriptNamedInvocationTarget("Missing", Global("bare")), false, "" },
        { "nil function", new wf::ScriptInvocation(luabind::object()), false, "" },
        { "false target", new wf::ScriptNamedInvocationTarget("Method", luabind::object(L, false)), false, "" },
        { "global raises", new wf::ScriptNamedInvocation("raises"), true,
            "ERROR: script call function raises runtime error" },
        { "global missing", new wf::ScriptNamedInvocation("nowhere"), true,
            "ERROR: script call function nowhere runtime error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<wf::Invocation> held(c.made, ph::adopt);
        LogCapture log;
        held->Invoke();
        if (c.namedLine)
            EXPECT_TRUE(log.Has(c.line));
        else
            EXPECT_FALSE(log.Contains("script call function"));
        // A raised error leaves a message on the Lua stack, so this shows that failing calls also
        // clean up after themselves.
        EXPECT_EQ(top, lua_gettop(L));
    }
    // The missing method logs nothing at all: the nil check comes first.
    LogCapture log;
    // The loop only ruled out one wording for this case; here no error line of any wording is
    // accepted.
    ph::Pointer<wf::Invocation> missing(new wf::ScriptNamedInvocationTarget("Missing", Global("bare")), ph::adopt);
    missing->Invoke();
    EXPECT_FALSE(log.Contains("ERROR"));

    // The global-name argument kind logs the same way.
    ph::Pointer<wf::InvocationArg<wf::Timer*>> echo(new wf::ScriptNamedInvocationArg<wf::Timer*>("raises"), ph::adopt);
    echo->Invoke(timer.Get());
    EXPECT_TRUE(log.Has("ERROR: script call function raises runtime error"));
}

// Native kinds
class Counter : public ph::RefCounter {
public:
    void Bump() { ++bumps; }
    void Add(float value) { total += value; }
    int bumps = 0;
    float total = 0;
};

// The virtual destructor and the data member give this base a real size, which pushes the Counter
// part of Both away from the start of the object.
class Other {
public:
    virtual ~Other() = default;
    int other = 0;
};

class Both : public Other, public Counter { };

TEST(NativeInvocationTest, CallsTheMemberAndReportsTheObjectsOwnAddress)
{
    Both both;
    Counter* asCounter = &both;
    // If both addresses were equal, the GetTarget checks below could not tell the whole object
    // from its Counter part.
    ASSERT_NE(static_cast<void*>(asCounter), static_cast<void*>(&both));
    ph::Pointer<wf::Invocation> bump(new wf::InvocationImplVoid<Counter>(asCounter, &Counter::Bump), ph::adopt);
    ph::Pointer<wf::InvocationArg<float>> add(
        new wf::InvocationImplArg<Counter, float>(asCounter, &Counter::Add), ph::adopt);
    bump->Invoke();
    bump->Invoke();
    add->Invoke(1.5f);
    EXPECT_EQ(2, both.bumps);
    EXPECT_FLOAT_EQ(1.5f, both.total);
    // The invocation was given the Counter pointer but reports the start of the complete object,
    // so a caller can compare the result with the object's own address.
    EXPECT_EQ(static_cast<void*>(&both), bump->GetTarget());
    EXPECT_EQ(static_cast<void*>(&both), add->GetTarget());

    // A null object is allowed: Invoke does nothing and the target is null, just as with the base
    // class.
    ph::Pointer<wf::Invocation> empty(new wf::InvocationImplVoid<Counter>(nullptr, &Counter::Bump), ph::adopt);
    empty->Invoke();
    EXPECT_EQ(nullptr, empty->GetTarget());
    ph::Pointer<wf::Invocation> base(new wf::Invocation, ph::adopt);
    base->Invoke();
    EXPECT_EQ(nullptr, base->GetTarget());
}

TEST(NativeInvocationTest, MakeInvocationIsAutoreleased)
{
    ph::Pointer<Counter> counter(new Counter, ph::adopt);
    ph::Pointer<wf::Invocation> kept;
    {
        ph::AutoreleasePool pool;
        // The pool holds the only reference, hence a count of 1 and no adopt. Assigning to kept
        // adds a second one, and closing the pool takes the first away, which leaves 1.
        wf::Invocation* made = wf::MakeInvocation(counter.Get(), &Counter::Bump);
        EXPECT_EQ(1, made->GetCount());
        kept = made;
        EXPECT_EQ(2, made->GetCount());
    }
    EXPECT_EQ(1, kept->GetCount());
    kept->Invoke();
    EXPECT_EQ(1, counter->bumps);
    // The count never rose, so the invocation does not keep its object alive; whoever makes one
    // must see to that.
    EXPECT_EQ(1, counter->GetCount());
}

} // namespace
