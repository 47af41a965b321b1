/*
 * Checks when a timer fires and when it leaves its parent, first from C++ and then through the
 * script functions. The C++ tests count down a timer with fixed frames and log the firing frames
 * in a Probe. The script tests share a fixture whose Lua function record counts calls and
 * describes their arguments, and whose Tick renews the autorelease pool before updating the
 * parent. Timers made in a script survive a tick only if they are attached to that parent.
 */
#include "framework/animation/Timer.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Invocation.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using wf::ScriptVM;

// Counts firings; may act on its timer when it fires.
class Probe : public ph::RefCounter {
public:
    // The frame is noted before the hook runs, so a hook that restarts the timer can't hide the
    // firing that called it.
    void Fire()
    {
        fired.push_back(frame);
        if (onFire)
            onFire();
    }
    int frame = 0;
    std::vector<int> fired;
    // Empty unless a test sets it; the test is responsible for keeping alive whatever it captures.
    std::function<void()> onFire;
};

// A firing adds the period to what is left instead of starting afresh, and happens at most once
// per frame. With period 0.1, a frame of 0.35 leaves -0.25, fires and goes to -0.15; the frames of
// 0.01 after it reach -0.16 and -0.07 and fire as well, then the rest is positive at 0.03 and the
// firing stops.
TEST(TimerTest, FrameTable)
{
    struct Case {
        const char* name;
        float period;
        bool cyclic;
        std::vector<float> frames;
        std::vector<int> fires;
        // Update results, one per frame.
        std::vector<bool> keeps;
        // Period to restart with in the first firing's callback (< 0: none).
        float restartWith = -1;
    };
    // In the restart case the new period of 0.375 replaces the old one without being added a
    // second time: firing in frame 2 leads to 5 and 8. A one-shot timer returns false after firing
    // even if its callback has set a new time.
    const Case cases[] = {
        { "one-shot fires in the fifth frame", 0.625f, false, std::vector<float>(5, 0.125f), { 5 },
            { true, true, true, true, false } },
        { "cyclic fires every fifth frame", 0.625f, true, std::vector<float>(10, 0.125f), { 5, 10 },
            std::vector<bool>(10, true) },
        // Periods and frames that are not binary fractions leave rounding
        // remainders that must not delay the firing by a frame.
        { "0.5 s in 0.1 s frames fires in the fifth", 0.5f, false, std::vector<float>(5, 0.1f), { 5 },
            { true, true, true, true, false } },
        { "0.3 s in 0.1 s frames fires in the third", 0.3f, true, std::vector<float>(9, 0.1f), { 3, 6, 9 },
            std::vector<bool>(9, true) },
        { "1 s in 60 Hz frames fires in the sixtieth", 1.f, false, std::vector<float>(60, 1.f / 60), { 60 },
            [] {
                std::vector<bool> keeps(60, true);
                keeps.back() = false;
                return keeps;
            }() },
        { "60 s in 60 Hz frames fires in frame 3600", 60.f, false, std::vector<float>(3600, 1.f / 60), { 3600 },
            [] {
                std::vector<bool> keeps(3600, true);
                keeps.back() = false;
                return keeps;
            }() },
        { "long frame: fires once per frame until positive", 0.1f, true, { 0.35f, 0.01f, 0.01f, 0.01f, 0.01f },
            { 1, 2, 3 }, std::vector<bool>(5, true) },
        { "period 0 fires at the first update", 0.f, false, { 0.1f }, { 1 }, { false } },
        { "cyclic period 0 fires every frame", 0.f, true, { 0.1f, 0.1f, 0.1f }, { 1, 2, 3 }, { true, true, true } },
        { "restart in the callback counts the new period once", 0.25f, true, std::vector<float>(8, 0.125f), { 2, 5, 8 },
            std::vector<bool>(8, true), 0.375f },
        { "one-shot restarted in its callback is still reaped", 0.25f, false, { 0.125f, 0.125f }, { 2 },
            { true, false }, 1.f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::AutoreleasePool pool;
        ph::Pointer<Probe> probe(new Probe, ph::adopt);
        ph::Pointer<wf::Timer> timer(new wf::Timer(wf::MakeInvocation(probe.Get(), &Probe::Fire), c.period), ph::adopt);
        timer->SetCyclic(c.cyclic);
        bool restarted = false;
        if (c.restartWith >= 0)
            probe->onFire = [&] {
                // Only the first firing restarts the timer, so the third one shows that a cyclic
                // timer goes on with the new period by itself.
                if (!restarted)
                    timer->SetTimeToFire(c.restartWith);
                restarted = true;
            };
        std::vector<bool> keeps;
        for (float dt : c.frames) {
            ++probe->frame;
            // There is no parent here, so a false result is only recorded and the timer remains
            // usable.
            keeps.push_back(timer->Update(dt));
        }
        EXPECT_EQ(c.fires, probe->fired);
        EXPECT_EQ(c.keeps, keeps);
    }
}

TEST(TimerTest, PausedTimerUnderAParentKeepsItsCountdown)
{
    ph::AutoreleasePool pool;
    ph::Pointer<Probe> probe(new Probe, ph::adopt);
    ph::Pointer<wf::CompositeObject> parent(new wf::CompositeObject, ph::adopt);
    wf::Timer* timer = new wf::Timer(wf::MakeInvocation(probe.Get(), &Probe::Fire), 0.5f);
    parent->Add(timer);
    // Gives up the reference from new and leaves the parent as the only owner. The raw pointer
    // must not be used after the timer has fired, since the parent then drops it.
    timer->Release();
    parent->Update(0.25f);
    timer->Stop();
    for (int i = 0; i < 4; ++i)
        parent->Update(0.25f);
    EXPECT_TRUE(probe->fired.empty());
    EXPECT_FLOAT_EQ(0.25f, timer->GetRemainingTime());
    timer->Go();
    parent->Update(0.25f);
    EXPECT_EQ(1u, probe->fired.size());
    // The update of a one-shot timer returned false, and the parent removed it in that same frame.
    EXPECT_EQ(nullptr, parent->GetChildAt(0));
}

class TimerScriptTest : public ::testing::Test {
protected:
    // The stack height is taken after the modules are registered, so TearDown measures only what
    // the tests leave behind. The pool exists before the first object is created.
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Timer" });
        top = lua_gettop(L);
        pool = std::make_unique<ph::AutoreleasePool>();
        parent = ph::AdoptPointer(new wf::CompositeObject);
        luabind::globals(L)["parent"] = static_cast<wf::Object*>(parent.Get());
        // Describes each argument as text and joins them with commas, so one string shows which
        // arguments arrived and in what order. Method passes its self on as the first argument,
        // which makes a correct target visible as 'target'.
        Run("target = {}\n"
            "local function describe(v)\n"
            "  if v == target then return 'target' end\n"
            "  if type(v) == 'userdata' then return 'timer:' .. v.timeToFire end\n"
            "  return tostring(v)\n"
            "end\n"
            "function record(...)\n"
            "  local parts = {}\n"
            "  for i = 1, select('#', ...) do parts[i] = describe((select(i, ...))) end\n"
            "  fired = (fired or 0) + 1\n"
            "  last = table.concat(parts, ',')\n"
            "end\n"
            "function target:Method(...) record(self, ...) end\n"
            "fired = 0 last = nil");
    }
    // The order matters: the script's reference to the parent goes first, then the C++ one, then
    // the pool with whatever it still holds. Only then can the collection free the Lua values the
    // timers kept.
    void TearDown() override
    {
        Run("parent = nil");
        parent.Reset();
        pool.reset();
        ScriptVM::GetInstance().CollectGarbage();
        EXPECT_EQ(top, lua_gettop(L));
    }
    // A failed assertion returns from this helper only; the calling test goes on.
    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }
    luabind::object Global(const char* name) { return luabind::globals(L)[name]; }
    // A call without arguments gives an empty string, so "(none)" is what tells apart that no call
    // took place.
    std::string Last()
    {
        luabind::object last = Global("last");
        return luabind::type(last) == LUA_TSTRING ? luabind::object_cast<std::string>(last) : "(none)";
    }
    int Fired() { return luabind::object_cast<int>(Global("fired")); }
    // A new pool per frame, as the tick has.
    void Tick(float dt)
    {
        // The old pool has to be gone before the new one is created. Assigning directly would
        // build the new pool while the old one still existed.
        pool.reset();
        pool = std::make_unique<ph::AutoreleasePool>();
        parent->Update(dt);
    }

    lua_State* L = nullptr;
    int top = 0;
    std::unique_ptr<ph::AutoreleasePool> pool;
    ph::Pointer<wf::CompositeObject> parent;
};

// The plain functions pass only the optional target. The echo ones add the timer as the last
// argument, and its timeToFire still reads 0.5 when it fires, so it is the period and not the time
// left.
TEST_F(TimerScriptTest, OverloadTable)
{
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        { "CreateTimer(0.5, 'record')", "" },
        { "CreateTimer(0.5, 'Method', target)", "target" },
        { "CreateTimer(0.5, record)", "" },
        { "CreateTimer(0.5, record, target)", "target" },
        { "CreateEchoTimer(0.5, 'record')", "timer:0.5" },
        { "CreateEchoTimer(0.5, 'Method', target)", "target,timer:0.5" },
        { "CreateEchoTimer(0.5, record)", "timer:0.5" },
        { "CreateEchoTimer(0.5, record, target)", "target,timer:0.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::string text = std::string("fired = 0 last = nil local t = ") + c.call
            + " assert(t.cyclic == false and t:GetTimeToFire() == 0.5) t:AttachTo(parent)";
        Run(text.c_str());
        for (int frame = 0; frame < 4; ++frame)
            Tick(0.125f);
        EXPECT_EQ(1, Fired());
        EXPECT_EQ(c.expected, Last());
        // A fifth tick shows that the timer is gone after its single call at 4 * 0.125 = 0.5.
        Tick(0.125f);
        EXPECT_EQ(1, Fired());
    }
}

// 0.625 in steps of 0.125 is exact in binary, while 0.5 in steps of 0.1 leaves a rounding
// remainder. Both must fire in the fifth tick, without slipping to the sixth.
TEST_F(TimerScriptTest, NamedTimerFiresInTheFifthFrameAndCyclicEveryFifth)
{
    const struct {
        const char* period;
        float frame;
    } cases[] = { { "0.625", 0.125f }, { "0.5", 0.1f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        Run((std::string("fired = 0 local t = CreateTimer(") + c.period + ", 'record') t:AttachTo(parent)").c_str());
        std::vector<int> fires;
        for (int frame = 1; frame <= 6; ++frame) {
            Tick(c.frame);
            // The list grows by at most one entry per tick, so a surplus call would show up as a
            // firing in a later tick.
            if (Fired() > static_cast<int>(fires.size()))
                fires.push_back(frame);
            if (frame == 5) {
                EXPECT_EQ(nullptr, parent->GetChildAt(0));
            }
        }
        EXPECT_EQ(std::vector<int> { 5 }, fires);

        Run((std::string("fired = 0 local t = CreateTimer(") + c.period
            + ", 'record') t.cyclic = true t:AttachTo(parent)")
                .c_str());
        fires.clear();
        for (int frame = 1; frame <= 10; ++frame) {
            Tick(c.frame);
            if (Fired() > static_cast<int>(fires.size()))
                fires.push_back(frame);
        }
        EXPECT_EQ((std::vector<int> { 5, 10 }), fires);
        // The cyclic timer would otherwise stay attached and add its calls to the next period's
        // count.
        parent->ClearChildren();
    }
}

// The callback destroys its own timer while that timer is firing. At 0.25 it would fire three
// times in six ticks, so a count of 1 and an empty parent show that the destruction took effect at
// once.
TEST_F(TimerScriptTest, PropertiesAndEchoDestroy)
{
    Run("local t = CreateEchoTimer(0.25, function(timer) fired = fired + 1 timer:Destroy() end)\n"
        "t.cyclic = true assert(t.cyclic) t.timeToFire = 0.125 assert(t.timeToFire == 0.125)\n"
        "t:SetTimeToFire(0.25) assert(t:GetTimeToFire() == 0.25) t:AttachTo(parent)");
    for (int frame = 0; frame < 6; ++frame)
        Tick(0.125f);
    EXPECT_EQ(1, Fired());
    EXPECT_EQ(0, parent->GetChildCount());
}

TEST_F(TimerScriptTest, FactoryResultDiesAtPoolEndUnlessAttached)
{
    // The weak table doesn't keep the functions alive, so an entry disappears once its timer, the
    // last holder, is gone.
    Run("weak = setmetatable({}, { __mode = 'v' })\n"
        "local loose, kept = function() end, function() end\n"
        "weak.loose, weak.kept = loose, kept\n"
        "CreateTimer(0, loose)\n"
        "CreateTimer(1, kept):AttachTo(parent)");
    // A dt of 0 renews the pool without bringing the attached timer closer to firing.
    Tick(0.f);
    ScriptVM::GetInstance().CollectGarbage();
    Run("assert(weak.loose == nil, 'loose timer alive') assert(weak.kept ~= nil, 'attached timer gone')");
    ASSERT_NE(nullptr, parent->GetChildAt(0));
    // The parent's reference is the only one left, so neither the pool nor the script still owns
    // the timer.
    EXPECT_EQ(1, parent->GetChildAt(0)->GetCount());
}

// One timer holds the function itself and the other its name. Two ticks with two calls each make
// 4, so an error neither removes a cyclic timer nor keeps the next child from its update.
TEST_F(TimerScriptTest, ErrorsInCallbacksDoNotStopTheTimer)
{
    testing_support::LogCapture log;
    Run("function boom() fired = fired + 1 error('timer boom') end\n"
        "local a = CreateTimer(0.125, boom) a.cyclic = true a:AttachTo(parent)\n"
        "local b = CreateTimer(0.125, 'boom') b.cyclic = true b:AttachTo(parent)");
    Tick(0.125f);
    Tick(0.125f);
    EXPECT_EQ(4, Fired());
    EXPECT_TRUE(log.Has("ERROR: script call function boom runtime error"));
}

// The coroutine has finished and may be collected before the first tick, so the timer's callback
// must not depend on the Lua thread that created it.
TEST_F(TimerScriptTest, TimerMadeInsideACoroutineOutlivesIt)
{
    Run("local co = coroutine.create(function()\n"
        "  local t = CreateTimer(0.125, function() fired = fired + 1 end, {})\n"
        "  t.cyclic = true t:AttachTo(parent)\n"
        "end)\n"
        "assert(coroutine.resume(co))");
    ScriptVM::GetInstance().CollectGarbage();
    Tick(0.125f);
    Tick(0.125f);
    EXPECT_EQ(2, Fired());
}

} // namespace
