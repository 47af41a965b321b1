/*
 * Runs fade and pulse effects on GUI elements and checks opacity, scale and suspension at chosen
 * times. An effect is a listener that describes the change; a "show" event makes the shared
 * manager start an instance of it for one element, and the manager's Update moves the running
 * instances on. Several tests count these instances, because an instance also keeps its element
 * alive. The manager outlives a single element, so tests that loop over cases shut it down after
 * each one.
 */
#include "game/GameGUIFixture.h"

#include "base/WeakPointer.h"
#include "game/effects/CGUIEffectsManager.h"
#include "game/effects/FadeEffect.h"
#include "game/effects/GUIEffectInstance.h"
#include "game/effects/PulsatingEffect.h"
#include "game/gui/SimpleLabel.h"
#include "game/gui/SimplePanel.h"
#include "game/tasks/Event.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class GUIEffectTest : public GameGUITest {
protected:
    // The manager goes first, so that running instances let go of their elements before the
    // fixture takes the GUI down.
    void TearDown() override
    {
        CGUIEffectsManager::Shutdown();
        GameGUITest::TearDown();
    }
    // A label under the root with the effect on "show", triggered once.
    SimpleLabel* Triggered(GUIEffect* effect, float opacity = 1)
    {
        SimpleLabel* label = CreateSimpleLabel("l");
        root->Add(label);
        // The opacity has to be set before the trigger, because a fade measures itself against the
        // opacity it finds at its start.
        label->SetOpacity(opacity);
        label->SetEffect("show", effect);
        Trigger(label);
        return label;
    }
    // The event belongs to the current autorelease pool, so a pool must be alive here.
    static void Trigger(KestinGUIElement* element) { element->dispatchEvent(ph::Autorelease(new Event("show"))); }
    // Frames of dt through the manager.
    static void Advance(float seconds, float dt = 0.05f)
    {
        // Stopping half a frame early keeps rounding in t from adding a frame. For 0.25 seconds at
        // 0.05 the limit is 0.225, so frames start at 0, 0.05, 0.1, 0.15 and 0.2: five updates.
        for (float t = 0; t < seconds - dt / 2; t += dt)
            CGUIEffectsManager::Instance()->Update(dt);
    }
};

TEST_F(GUIEffectTest, FadeTable)
{
    struct Case {
        const char* name;
        float duration;
        float startOpacity;
        float at;
        float opacity;
        bool suspended;
    };
    // A positive duration fades from 0 up to the starting opacity, a negative one from the
    // starting opacity down to 0. With -1 and 0.8, a quarter of the way gives 0.8 * 0.75 = 0.6.
    // The element is suspended until the run ends.
    const Case cases[] = {
        { "fade in, half way", 0.5f, 1, 0.25f, 0.5f, true },
        { "fade in, at the end", 0.5f, 1, 0.5f, 1, false },
        { "fade out, quarter", -1, 0.8f, 0.25f, 0.6f, true },
        { "fade out, at the end", -1, 0.8f, 1, 0, false },
        { "fade in from 0 stays 0", 1, 0, 1, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleLabel* label = Triggered(CreateFadeEffect(c.duration), c.startOpacity);
        Advance(c.at);
        EXPECT_NEAR(c.opacity, label->GetOpacity(), 1e-4);
        EXPECT_EQ(c.suspended, label->IsSuspended());
        CGUIEffectsManager::Shutdown();
    }
}

TEST_F(GUIEffectTest, PulseTable)
{
    struct Case {
        const char* name;
        bool fading;
        float at;
        float scale;
    };
    // The scale follows 1 + 0.2 * sin(2 * pi * t) for two pulses of one second. Fading weakens
    // whole pulses, not single moments: the first keeps 0.2 even in its trough at 0.75, and the
    // second has half of it, 0.1. After 2 seconds the scale is back at 1.
    const Case cases[] = {
        { "first peak", true, 0.25f, 1.2f },
        { "back at half", true, 0.5f, 1 },
        { "first trough", true, 0.75f, 0.8f },
        { "second peak fades", true, 1.25f, 1.1f },
        { "second peak without fading", false, 1.25f, 1.2f },
        { "finished at the base", true, 2.5f, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer takes over the creation count, so the effect lives through the loop pass
        // whatever the label does with it.
        ph::Pointer<PulsatingEffect> pulse = ph::AdoptPointer(new PulsatingEffect(0.2f, 1, 2, false));
        pulse->SetFading(c.fading);
        SimpleLabel* label = Triggered(pulse.Get());
        Advance(c.at);
        EXPECT_NEAR(c.scale, label->GetScaleX(), 1e-3);
        EXPECT_NEAR(c.scale, label->GetScaleY(), 1e-3);
        CGUIEffectsManager::Shutdown();
    }
}

TEST_F(GUIEffectTest, DescriptionsFromLua)
{
    Run(R"(
        fade = CreateFadeEffect(-2)
        pulse = PulsatingEffect(0.1, 1, 3, true)
        result = string.format("%d %g %s %d %s", fade:GetRepeatCount(), fade:GetDuration(),
            tostring(fade:IsSuspendTarget()), pulse:GetRepeatCount(), tostring(pulse:IsFading()))
    )");
    // The fade keeps the sign of its duration. The last argument of the pulse, true, turns its
    // repeat count from 3 into -1.
    EXPECT_EQ("1 -2 false -1 true", Global<std::string>("result"));
}

TEST_F(GUIEffectTest, ASecondTriggerAfterTheFirstFinishedRunsToItsEnd)
{
    SimpleLabel* label = Triggered(CreateFadeEffect(-0.5f));
    Advance(0.5f);
    EXPECT_FLOAT_EQ(0, label->GetOpacity());
    // Finished instances are dropped.
    EXPECT_EQ(0u, CGUIEffectsManager::Instance()->GetInstanceCount());
    // The first run left the opacity at 0. A new fade out starts from the current value and would
    // stay at 0 without this line.
    label->SetOpacity(1);
    Trigger(label);
    EXPECT_TRUE(label->IsSuspended());
    Advance(0.25f);
    EXPECT_NEAR(0.5f, label->GetOpacity(), 1e-4);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(0, label->GetOpacity());
    EXPECT_FALSE(label->IsSuspended());
}

TEST_F(GUIEffectTest, ATriggerWhileRunningFinishesTheRunningOneFirst)
{
    // At 0.5 the opacity is 0.4. The second trigger first takes it to 0.8, the end of the first
    // run, so the new run passes 0.4 and ends at 0.8. Starting from 0.4 instead, it would only
    // reach 0.4.
    SimpleLabel* label = Triggered(CreateFadeEffect(1), 0.8f);
    Advance(0.5f);
    Trigger(label);
    // The first run ended at its end state, which the second starts from.
    EXPECT_EQ(1u, CGUIEffectsManager::Instance()->GetInstanceCount());
    Advance(0.5f);
    EXPECT_NEAR(0.4f, label->GetOpacity(), 1e-4);
    Advance(0.5f);
    EXPECT_NEAR(0.8f, label->GetOpacity(), 1e-4);
    EXPECT_FALSE(label->IsSuspended());
}

TEST_F(GUIEffectTest, ZeroDurationIsAtItsEndAtOnce)
{
    SimpleLabel* faded = Triggered(CreateFadeEffect(0), 0.7f);
    EXPECT_FLOAT_EQ(0.7f, faded->GetOpacity());
    EXPECT_FALSE(faded->IsSuspended());
    // The last argument asks for endless pulses, and still a duration of 0 ends the run at once
    // instead of keeping it alive.
    ph::Pointer<PulsatingEffect> pulse = ph::AdoptPointer(new PulsatingEffect(0.5f, 0, 3, true));
    SimpleLabel* pulsed = Triggered(pulse.Get());
    Advance(0.1f);
    EXPECT_FLOAT_EQ(1, pulsed->GetScaleX());
    // A pulse without repeats but fading keeps its amplitude.
    ph::Pointer<PulsatingEffect> none = ph::AdoptPointer(new PulsatingEffect(0.2f, 1, 0, false));
    SimpleLabel* once = Triggered(none.Get());
    Advance(0.25f);
    // Fading over 0 repeats must not divide by the count: the full 0.2 shows at the first peak.
    // This pulse is also the one instance still running below.
    EXPECT_NEAR(1.2f, once->GetScaleX(), 1e-3);
    EXPECT_EQ(1u, CGUIEffectsManager::Instance()->GetInstanceCount());
}

TEST_F(GUIEffectTest, NonFiniteDurationsEndAtOnce)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float duration;
        float opacity;
    };
    // The end state follows the sign alone: minus infinity fades out to 0, and the others finish
    // at the starting 0.7.
    const Case cases[] = {
        { "zero", 0, 0.7f },
        { "not a number", std::nanf(""), 0.7f },
        { "infinite", inf, 0.7f },
        { "minus infinite fades out", -inf, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        SimpleLabel* label = Triggered(CreateFadeEffect(c.duration), 0.7f);
        // Not-a-number compares unequal to 0, so that row expects the warning too. The count is
        // read before the pulse is triggered and covers the fade only.
        EXPECT_EQ(c.duration == 0 ? 0 : 1, log.CountStartingWith("WARN: GUI effect "));
        EXPECT_FALSE(label->IsSuspended());
        EXPECT_FLOAT_EQ(c.opacity, label->GetOpacity());
        ph::Pointer<PulsatingEffect> pulse = ph::AdoptPointer(new PulsatingEffect(0.5f, c.duration, 2, false));
        SimpleLabel* pulsed = Triggered(pulse.Get());
        Advance(0.1f);
        EXPECT_FLOAT_EQ(1, pulsed->GetScaleX());
        EXPECT_EQ(0u, CGUIEffectsManager::Instance()->GetInstanceCount()) << "both finished";
        CGUIEffectsManager::Shutdown();
    }
}

TEST_F(GUIEffectTest, AnEffectSharedByElementsRunsOnEach)
{
    // One effect object serves both labels, so the elapsed time has to belong to each run and not
    // to the effect. The first label is 0.5 ahead, which gives 0.75 and 0.25.
    FadeEffect* shared = CreateFadeEffect(1);
    SimpleLabel* first = Triggered(shared);
    Advance(0.5f);
    SimpleLabel* second = Triggered(shared);
    Advance(0.25f);
    EXPECT_NEAR(0.75f, first->GetOpacity(), 1e-4);
    EXPECT_NEAR(0.25f, second->GetOpacity(), 1e-4);
    EXPECT_TRUE(first->IsSuspended());
    // Again on the first: its own run ends and a new one starts there.
    Trigger(first);
    // The first label's run was replaced, not added to: one run for each label. The trigger does
    // not touch the second label's time, which goes on from 0.25 to 0.5.
    EXPECT_EQ(2u, CGUIEffectsManager::Instance()->GetInstanceCount());
    Advance(0.25f);
    EXPECT_NEAR(0.25f, first->GetOpacity(), 1e-4);
    EXPECT_NEAR(0.5f, second->GetOpacity(), 1e-4);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(1, first->GetOpacity());
    EXPECT_FLOAT_EQ(1, second->GetOpacity());
    EXPECT_FALSE(first->IsSuspended());
    EXPECT_FALSE(second->IsSuspended());
}

TEST_F(GUIEffectTest, ADestroyedElementStartsNoNewRun)
{
    // A weak pointer does not keep the label alive and reads as null once it is gone, which is how
    // the test sees when the last hold ends.
    ph::WeakPointer<SimpleLabel> watch;
    {
        // This pool empties at the end of the block and gives up its holds on the label, so they
        // cannot hide who else keeps it.
        ph::AutoreleasePool inner;
        SimpleLabel* label = Triggered(CreateFadeEffect(1));
        watch = label;
        Advance(0.25f);
        label->Destroy();
    }
    // Only its run holds it now; the dispatch must not end that run under it.
    ASSERT_NE(nullptr, watch.Get());
    testing_support::LogCapture log;
    Trigger(watch.Get());
    ASSERT_NE(nullptr, watch.Get());
    // The trigger on the destroyed element is turned down with one warning, and the instance count
    // stays at 1.
    EXPECT_EQ(1, log.CountStartingWith("WARN: GUI effect "));
    EXPECT_EQ(1u, CGUIEffectsManager::Instance()->GetInstanceCount());
    Advance(0.5f);
    EXPECT_NEAR(0.75f, watch->GetOpacity(), 1e-4) << "the earlier run goes on";
    Advance(0.25f);
    EXPECT_EQ(nullptr, watch.Get()) << "let go when its run ended";
    EXPECT_EQ(0u, CGUIEffectsManager::Instance()->GetInstanceCount());
}

TEST_F(GUIEffectTest, AnElementHeldOnlyByItsRunCanBeTriggeredAgain)
{
    // Unlike the label above, this one is neither destroyed nor ever given a parent, so a new
    // trigger is accepted.
    ph::WeakPointer<SimpleLabel> watch;
    {
        ph::AutoreleasePool inner;
        SimpleLabel* label = CreateSimpleLabel("loose");
        label->SetEffect("show", CreateFadeEffect(1));
        Trigger(label);
        watch = label;
    }
    Advance(0.5f);
    ASSERT_NE(nullptr, watch.Get());
    // The trigger ends the old run, which has the only hold on the label. The label must last from
    // there until the new run holds it.
    Trigger(watch.Get());
    ASSERT_NE(nullptr, watch.Get());
    EXPECT_TRUE(watch->IsSuspended());
    Advance(0.5f);
    EXPECT_NEAR(0.5f, watch->GetOpacity(), 1e-4);
    Advance(0.5f);
    EXPECT_EQ(nullptr, watch.Get());
}

TEST_F(GUIEffectTest, AnOriginThatIsNoGUIElementStartsNothing)
{
    ph::Pointer<FadeEffect> fade = ph::AdoptPointer(new FadeEffect(1));
    // The event starts from a bare dispatcher, which has no opacity to fade, so the effect has to
    // check the kind of its origin before it starts a run.
    EventDispatcher plain;
    plain.addEventListener("show", fade.Get());
    plain.dispatchEvent(ph::Autorelease(new Event("show")));
    EXPECT_EQ(0u, CGUIEffectsManager::Instance()->GetInstanceCount());
}

TEST_F(GUIEffectTest, ScriptsAddAndRemoveEffectsAsListeners)
{
    // The pulse is stored in no Lua variable, so only the dispatcher's hold brings it through the
    // collections. Two are run because Lua frees an object with a finalizer in a later cycle than
    // the one that finalizes it. Adding or removing nil as a listener raises no error.
    Run(R"(
        a = CreateSimpleLabel("a") b = CreateSimpleLabel("b")
        shared = CreateFadeEffect(1)
        a:addEventListener("show", shared) b:addEventListener("show", shared)
        b:addEventListener("pulse", PulsatingEffect(0.2, 1, 1, false))
        a:addEventListener("show", nil) a:removeEventListener("show", nil)
        collectgarbage() collectgarbage()
        assert(a:dispatchEvent(Event("show")) and b:dispatchEvent(Event("show")))
        assert(b:dispatchEvent(Event("pulse")))
        assert(a:IsSuspended() and b:IsSuspended())
    )");
    // Two fades and one pulse: the shared effect counts once for each element.
    EXPECT_EQ(3u, CGUIEffectsManager::Instance()->GetInstanceCount());
    Advance(0.25f);
    Run(R"(
        result = string.format("%.2f %.2f %.2f", a:GetOpacity(), b:GetOpacity(), b:GetScaleX())
        a:removeEventListener("show", shared)
        assert(a:dispatchEvent(Event("show")), "the type's entry stays")
    )");
    EXPECT_EQ("0.25 0.25 1.20", Global<std::string>("result"));
    // Removing the listener leaves the fade already running on that element alone, so the count
    // neither falls nor rises.
    EXPECT_EQ(3u, CGUIEffectsManager::Instance()->GetInstanceCount()) << "the removed effect started nothing";
    Advance(0.75f);
    Run("assert(not a:IsSuspended() and not b:IsSuspended() and a:GetOpacity() == 1)");
}

TEST_F(GUIEffectTest, TheApplicationsTickAdvancesTheManager)
{
    SimpleLabel* label = Triggered(CreateFadeEffect(-1));
    // One tick hands its time to the manager: 0.25 of a fade out over one second leaves 0.75.
    app->Tick(app->GetRunLoop(), 0.25f);
    EXPECT_NEAR(0.75f, label->GetOpacity(), 1e-4);
    app->Tick(app->GetRunLoop(), 0.25f);
    EXPECT_NEAR(0.5f, label->GetOpacity(), 1e-4);
}

TEST_F(GUIEffectTest, AFadingButtonOrPanelIsStillHitALabelIsNot)
{
    SimpleLabel* label = Triggered(CreateFadeEffect(1));
    SimplePanel* panel = CreateSimplePanelSolid("p", 10, 10, 0, 0, 0, 255);
    root->Add(panel);
    panel->SetEffect("show", CreateFadeEffect(1));
    Trigger(panel);
    Pass();
    EXPECT_TRUE(panel->IsSuspended());
    // Both elements are suspended by their fades at this point; the panel ignores that in its hit
    // test and the label does not.
    EXPECT_TRUE(panel->HitTest(5, 5));
    EXPECT_FALSE(label->HitTest(1, 1));
}

} // namespace
