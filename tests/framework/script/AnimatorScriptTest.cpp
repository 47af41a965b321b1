/*
 * Runs Lua code that builds and plays Animators, then checks the result on a C++ element. Scripts
 * put an animator on the shared Stage through AttachToStage, the test updates the stage by hand,
 * and the element's position or opacity tells what the animator did. The script state outlives a
 * single test, so the global "a" and the stage are cleaned up after each one.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/animation/Animator.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>

namespace {

using testing_support::LogCapture;

// The element the scripts' animators go on.
ph::Pointer<wf::Element>& Stage()
{
    // A static rather than a fixture member, because the plain function called from Lua has no
    // fixture to ask.
    static ph::Pointer<wf::Element> stage;
    return stage;
}

void AttachToStage(wf::Animator* animator)
{
    Stage()->Add(animator);
}

class AnimatorScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        // Other suites in this program may have registered Object already.
        if (!luabind::globals(L)["Animator"]) {
            testing_support::RegisterModules(L, { "Animator" });
            luabind::module(L)[luabind::def("AttachToStage", &AttachToStage)];
        }
        pool = std::make_unique<ph::AutoreleasePool>();
        Stage().Adopt(new wf::Element);
    }

    void TearDown() override
    {
        // The script's hold on the animator goes first, then the stage and the pool; the
        // collection at the end can then clear what Lua still keeps of the dropped object.
        Run("a = nil");
        Stage().Reset();
        pool.reset();
        wf::ScriptVM::GetInstance().CollectGarbage();
    }

    // A failed ASSERT returns from Run only, so the calling test carries on after a script error.
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }

    lua_State* L = nullptr;
    std::unique_ptr<ph::AutoreleasePool> pool;
};

TEST_F(AnimatorScriptTest, ScriptBuiltFadeRunsOnItsElement)
{
    // SetKey takes trace, time and value; trace 4 drives the opacity. Play applies the first key
    // at once, before any update.
    Run("a = Animator()\n"
        "a:SetKey(4, 0, 0) a:SetKey(4, 0.25, 1)\n"
        "AttachToStage(a) a:Autorelease()\n"
        "a:Play()");
    wf::Element& stage = *Stage();
    EXPECT_FLOAT_EQ(0, stage.GetOpacity());
    stage.Update(0.125f);
    EXPECT_FLOAT_EQ(0.5f, stage.GetOpacity());
    // Runs past the last key at 0.25: the end value holds and the finished animator stays
    // attached.
    stage.Update(0.25f);
    EXPECT_FLOAT_EQ(1, stage.GetOpacity());
    EXPECT_EQ(1, stage.GetChildCount());
}

TEST_F(AnimatorScriptTest, MethodTable)
{
    struct Case {
        const char* name;
        // Runs on a = Animator() with x keys (0, 0) and (1, 10), attached.
        const char* code;
        float frame;
        float x;
        float duration;
    };
    // Reversed, 0.25 s in gives 10 - 2.5 = 7.5. At 2 frames a second a step needs 0.5 s, so 0.25 s
    // changes nothing. Shift moves the keys to 0.5 and 1.5, so time 1 is halfway, at 5.
    // SetAnimationTime lengthens the run without stretching the keys: at 2 s x is 10, not 5.
    const Case cases[] = {
        { "SetMode reverse", "a:SetMode(1) a:Play()", 0.25f, 7.5f, 1 },
        { "PlayAt waits", "a:PlayAt(0.5)", 0.25f, 0, 1 },
        { "setFPS holds the step back", "a:setFPS(2) a:Play()", 0.25f, 0, 1 },
        { "SetToFinish", "a:Play() a:SetToFinish()", 0.25f, 10, 1 },
        { "SetToStart", "a:SetMode(1) a:Play() a:SetToStart()", 0.25f, 0, 1 },
        { "Shift", "a:Shift(0.5) a:Play()", 1, 5, 1.5f },
        { "SetAnimationTime", "a:SetAnimationTime(4) a:Play()", 2, 10, 4 },
        { "SetLifeTime extends", "a:SetLifeTime(0, 3) a:Play()", 0.5f, 5, 3 },
        { "unknown trace ids are ignored", "a:SetKey(9, 5, 1) a:SetKey(0, 5, 1) a:reserve(12, 4) a:Play()", 0.5f, 5,
            1 },
        { "EraseAllKeys", "a:EraseAllKeys() a:SetKey(1, 0, 3) a:Play()", 0.5f, 3, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pool and stage, so no animator from an earlier case is still at
        // work.
        ph::AutoreleasePool local;
        Stage().Adopt(new wf::Element);
        Run("a = Animator() a:SetKey(1, 0, 0) a:SetKey(1, 1, 10) AttachToStage(a) a:Autorelease()");
        Run(c.code);
        Stage()->Update(c.frame);
        EXPECT_FLOAT_EQ(c.x, Stage()->GetX());
        auto* a = luabind::object_cast<wf::Animator*>(luabind::globals(L)["a"]);
        EXPECT_FLOAT_EQ(c.duration, a->GetAnimationTime());
        Run("a = nil");
    }
}

TEST_F(AnimatorScriptTest, KeyCountsFromScriptsAreBounded)
{
    ph::logVerbosity = 2;
    // Script numbers are floating point, so values that fit no 32-bit count can arrive: 2^31 is
    // one too many, 0/0 is NaN and math.huge is infinite. Refusal is a warning, not a script
    // error, so Run still succeeds.
    const char* refused[] = { "2^31", "-1", "0/0", "math.huge", "1000001" };
    for (const char* count : refused) {
        SCOPED_TRACE(count);
        LogCapture log;
        Run(std::string("a = Animator() a:reserve(1, ") + count + ")");
        EXPECT_TRUE(log.Contains("WARN: reserve refused: a key count of "));
    }
    LogCapture log;
    Run("a = Animator() a:reserve(1, 1000) a:reserve(2, 0)");
    EXPECT_FALSE(log.Contains("refused"));
}

TEST_F(AnimatorScriptTest, CreateAnimatorLivesOnOnceAttached)
{
    {
        // The pool ends before the animator is played. From then on the stage's reference has to
        // keep it alive, through the garbage collection as well.
        ph::AutoreleasePool phase;
        Run("a = CreateAnimator() a:SetKey(2, 0, 4) a:SetKey(2, 1, 8) AttachToStage(a)");
    }
    wf::ScriptVM::GetInstance().CollectGarbage();
    ASSERT_EQ(1, Stage()->GetChildCount());
    Run("a:Play()");
    Stage()->Update(0.5f);
    EXPECT_FLOAT_EQ(6, Stage()->GetY());
}

} // namespace
