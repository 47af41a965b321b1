/*
 * Exercises a control's clicks, key equivalent, hit rectangle, attributes and sounds by calling
 * its handlers directly, with no window or message loop in between. The fixture loads one short
 * wave under two names into the shared audio manager, so the control's two sounds can be told
 * apart by track. Sounded wraps a step between stopping both tracks and asking which of them
 * plays, and ActionCounter counts what the action invocations deliver. The two tables replay a
 * step string or a key for each case and compare calls and sounds.
 */
#include "framework/gui/GUIControl.h"
#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioTrack.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/Messages.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using wf::GUIControl;

// Counts the invocations it receives and the enabled state each saw.
struct ActionCounter {
    int calls = 0;
    GUIControl* last = nullptr;
    void Hit(GUIControl* control)
    {
        ++calls;
        last = control;
    }
    // The invocation holds a bare pointer to this counter, so the counter must live as long as a
    // control can still fire it. Callers adopt the result in a temporary that ends with the
    // statement; after that only the reference taken by the control keeps the invocation alive.
    GUIControl::Action* Make()
    {
        return new wf::InvocationImplArg<ActionCounter, GUIControl*>(this, &ActionCounter::Hit);
    }
};

// Real sounds on the dummy driver: a sound "sounded" in a step when it is
// playing after the step though it was stopped before it.
class GUIControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::UseDummyAudioDriver();
        platform::AudioDevice::HoldOutput(true);
        // The file system instance is shared, so a base left by an earlier test is dropped before
        // the sounds are loaded by path.
        ph::FileSystem::Instance()->base.clear();
        manager = wf::AudioManager::GetInstance();
        // A failed assertion here skips the test body but not TearDown, which must therefore cope
        // with a control that was never made.
        ASSERT_TRUE(manager->Init());
        const std::string path = dir.Path() + "click.wav";
        // 4800 mono samples at 48000 Hz make a tenth of a second of sound.
        ASSERT_TRUE(testing_support::WriteWav(path, 48000, 1, testing_support::ConstantSamples(4800, 1, 0.5f)));
        ASSERT_TRUE(manager->LoadSound("click", path));
        ASSERT_TRUE(manager->LoadSound("over", path));
        // The sounds are loaded before the control is given their names; the last test shows that
        // a name without a sound leaves the control silent.
        control = ph::AdoptPointer(new GUIControl);
        control->SetRect(0, 0, 100, 20);
        control->SetActionSound("click");
        control->SetOverSound("over");
    }
    void TearDown() override
    {
        // The control goes first, while the sounds it names still exist, and the tracks are
        // removed before the manager shuts down.
        control.Reset();
        manager->RemoveAll();
        manager->Shutdown();
    }

    // Stops both sounds, runs the step, reports which restarted.
    std::string Sounded(const std::function<void()>& step)
    {
        // The tracks are used unchecked, so both names must be loaded before a step is run.
        wf::AudioTrack* click = manager->GetSound("click");
        wf::AudioTrack* over = manager->GetSound("over");
        click->Stop();
        over->Stop();
        step();
        // Gives "", "click", "over" or "click+over", in this order whichever sound started first.
        std::string result;
        if (click->IsPlaying())
            result += "click";
        if (over->IsPlaying())
            result += result.empty() ? "over" : "+over";
        return result;
    }

    // Declared first and so destroyed last, which keeps a pool in place while the other members
    // go.
    ph::AutoreleasePool pool;
    testing_support::TempDir dir;
    wf::AudioManager* manager = nullptr;
    ph::Pointer<GUIControl> control;
};

// In "xdeu" the press comes while the control is disabled and the release after it is enabled, and
// the action still fires: the enabled state counts at the release, not at the press. In "doiu" the
// exit forgets the press, so coming back in and releasing fires nothing.
TEST_F(GUIControlTest, ClickTable)
{
    // Steps: d press, u release, o out, i in, e enable, x disable,
    // r right press, R right release.
    struct Case {
        const char* name;
        const char* steps;
        bool withAction;
        bool withSecondary;
        int actions;
        int secondaryActions;
        // What the last step alone played, since Sounded stops the tracks before each step.
        const char* lastSounds;
    };
    // The right-button cases install a primary action too, so their count of 0 shows that the
    // right button does not reach it.
    const Case cases[] = {
        { "click", "du", true, false, 1, 0, "click+over" },
        { "press, out, in, release", "doiu", true, false, 0, 0, "" },
        { "release without press", "u", true, false, 0, 0, "" },
        { "disabled click", "xdu", true, false, 0, 0, "" },
        { "enabled before the release", "xdeu", true, false, 1, 0, "click+over" },
        { "no action: over sound only", "du", false, false, 0, 0, "over" },
        { "right click", "rR", true, true, 0, 1, "" },
        { "right click, disabled", "xrR", true, true, 0, 0, "" },
        { "right click out and in", "roiR", true, true, 0, 0, "" },
        { "right click without secondary", "rR", true, false, 0, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<GUIControl> target = ph::AdoptPointer(new GUIControl);
        target->SetActionSound("click");
        target->SetOverSound("over");
        ActionCounter primary, secondary;
        if (c.withAction)
            target->SetAction(ph::AdoptPointer(primary.Make()).Get());
        if (c.withSecondary)
            target->SetSecondaryAction(ph::AdoptPointer(secondary.Make()).Get());
        std::string sounds;
        for (const char* s = c.steps; *s; ++s) {
            sounds = Sounded([&] {
                switch (*s) {
                case 'd':
                    // Expected to be true even after an "x" step: a disabled control still takes
                    // the press and the release, and only the action and the sounds are held back.
                    EXPECT_TRUE(target->LeftMouseDown(nullptr));
                    break;
                case 'u':
                    EXPECT_TRUE(target->LeftMouseUp(nullptr));
                    break;
                case 'o':
                    // A control returns false here, while a plain GUIElement returns true for the
                    // same call.
                    EXPECT_FALSE(target->MouseExit(nullptr));
                    break;
                case 'i':
                    EXPECT_TRUE(target->MouseEnter(nullptr));
                    break;
                case 'e':
                    target->Enable();
                    break;
                case 'x':
                    target->Disable();
                    break;
                case 'r':
                    EXPECT_TRUE(target->RightMouseDown(nullptr));
                    break;
                case 'R':
                    EXPECT_TRUE(target->RightMouseUp(nullptr));
                    break;
                }
            });
        }
        EXPECT_EQ(primary.calls, c.actions);
        EXPECT_EQ(secondary.calls, c.secondaryActions);
        // The sender is compared only after a call, because it stays null in the cases that fire
        // nothing.
        if (primary.calls) {
            EXPECT_EQ(primary.last, target.Get());
        }
        EXPECT_EQ(sounds, c.lastSounds);
        // Each step string ends with a release, so no press may be left over, whether or not an
        // action fired.
        EXPECT_FALSE(target->IsPressed());
    }
}

// Codes 1 to 255 are all queued as down, so a silent case cannot be put down to a key that was up.
// 'A' fires once among the 255 events, while 0, -1 and 300 lie outside that range and must fire
// nothing.
TEST_F(GUIControlTest, KeyEquivalentFiresOnlyForRealKeys)
{
    platform::KeyStateTable::Current().Clear();
    // Paired with System_Release at the end. The body uses only EXPECT checks, so a failing one
    // does not skip that release.
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->active = true;
    struct Case {
        int key;
        bool withAction;
        bool enabled;
        int actions;
        // A key equivalent plays the click sound alone, where a mouse click adds the over sound.
        // It plays it even with no action set, unlike the mouse click without an action.
        const char* sounds;
    };
    const Case cases[] = {
        { 'A', true, true, 1, "click" },
        { 'A', false, true, 0, "click" },
        { 'A', true, false, 0, "" },
        { 0, true, true, 0, "" },
        { -1, true, true, 0, "" },
        { 300, true, true, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ActionCounter counter;
        control->SetAction(c.withAction ? ph::AdoptPointer(counter.Make()).Get() : nullptr);
        control->SetKeyEquivalent(c.key);
        control->SetEnabled(c.enabled);
        core->ClearInputQueue();
        // Every key that can go down went down in this frame.
        for (int key = 1; key < 256; ++key)
            core->QueueInputEvent(key, INPUT_KEYDOWN, 0, 0);
        EXPECT_EQ(Sounded([&] { EXPECT_TRUE(control->Update(0)); }), c.sounds);
        EXPECT_EQ(counter.calls, c.actions);
        core->ClearInputQueue();
        // A frame without the key fires nothing.
        EXPECT_EQ(Sounded([&] { control->Update(0); }), "");
        EXPECT_EQ(counter.calls, c.actions);
        // The counter dies with this pass while the control lives on to the next case, so the
        // action that points to the counter has to go first.
        control->SetAction(nullptr);
    }
    platform::KeyStateTable::Current().Clear();
    core->System_Release();
}

TEST_F(GUIControlTest, RectFollowsThePositionAndHitsOnItsEdges)
{
    ph::Pointer<wf::Element> parent = ph::AdoptPointer(new wf::Element);
    parent->SetXY(10, 5);
    parent->Add(control.Get());
    control->SetXY(30, 40);
    // The position has replaced the origin of the fixture's rect (0, 0, 100, 20), and the size is
    // kept.
    const ph::Rect r = control->GetRect();
    EXPECT_FLOAT_EQ(r.minX(), 30);
    EXPECT_FLOAT_EQ(r.minY(), 40);
    EXPECT_FLOAT_EQ(r.width(), 100);
    EXPECT_FLOAT_EQ(r.height(), 20);
    // The parent goes first, since the child's world transform is built on it.
    parent->UpdateTransform(1);
    control->UpdateTransform(1);
    // The origin goes through the world transform: the position, then the rect's origin.
    EXPECT_TRUE(control->HitTest(70, 85));
    // The near corner is 10 + 30 + 30 = 70 and 5 + 40 + 40 = 85; adding the size 100 by 20 gives
    // (170, 105). Both corners count as hits, and half a unit beyond them misses.
    EXPECT_TRUE(control->HitTest(170, 105));
    EXPECT_FALSE(control->HitTest(170.5f, 105));
    EXPECT_FALSE(control->HitTest(70, 105.5f));
    EXPECT_FALSE(control->HitTest(69.5f, 85));
}

// Records the attribute names the hook saw.
class HookedControl : public GUIControl {
public:
    std::vector<std::string> changes;
    // The second argument comes back while the attribute is unset, which the test sees as -1
    // before the first SetAttribute.
    float Size() const { return FloatAttribute("Font size", -1); }
    ph::string Font() const { return StringAttribute("Font name"); }

protected:
    void OnAttributeChanged(const ph::string& name) override { changes.push_back(name); }
};

TEST_F(GUIControlTest, AttributesOverwriteAndCallTheHookEachTime)
{
    ph::Pointer<HookedControl> hooked = ph::AdoptPointer(new HookedControl);
    EXPECT_FLOAT_EQ(hooked->Size(), -1);
    hooked->SetAttribute("Font size", 2.0f);
    hooked->SetAttribute("Font size", 3.0f);
    hooked->SetAttribute("Font name", ph::string("SystemFont"));
    EXPECT_FLOAT_EQ(hooked->Size(), 3);
    EXPECT_EQ(hooked->Font(), "SystemFont");
    // The list keeps order and repeats, so a hook call skipped for a name that was already set
    // would show here.
    EXPECT_EQ(hooked->changes, (std::vector<std::string> { "Font size", "Font size", "Font name" }));
}

TEST_F(GUIControlTest, UnknownSoundClearsTheSound)
{
    control->SetActionSound("missing");
    control->SetKeyEquivalent(-1);
    EXPECT_EQ(Sounded([&] { control->FireAction(); }), "");
    // Nothing here sets the tag, so -1 is its starting value, while the key equivalent's -1 was
    // stored above and is read back unchanged.
    EXPECT_EQ(control->GetTag(), -1);
    EXPECT_EQ(control->GetKeyEquivalent(), -1);
}

} // namespace
