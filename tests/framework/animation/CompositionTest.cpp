/*
 * Runs composition sequences under a root element and checks how they drive the effectors of their
 * child elements. Scene builds the tree with one moving child, and each test sets duration, speed
 * or flags before it calls Play, PlayAt or Rewind. Scene::Frame then sends a dt down from the
 * root, and the sequence moves its own time line and its children's together. The end action,
 * counted by EndCounter, and the child's time and x show what happened.
 */
#include "framework/animation/CompositionSequence.h"

#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/animation/Animator.h"
#include "framework/animation/CompositionElement.h"
#include "framework/tree/Element.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using wf::CompositionElement;
using wf::CompositionSequence;

// Counts the end actions and remembers their sequence.
class EndCounter : public wf::InvocationArg<CompositionSequence*> {
public:
    // Keeps the pointer only to compare addresses; it takes no reference on the sequence.
    void Invoke(CompositionSequence* sequence) override
    {
        ++calls;
        last = sequence;
    }
    int calls = 0;
    CompositionSequence* last = nullptr;
};

// A sequence under a root, with one child element whose effector moves x
// from 0 to 40 over 4 s and runs.
struct Scene {
    // The child's effector runs from here on, but the sequence is still stopped and has no
    // duration. Tests set these themselves, because Play works with the duration it finds.
    Scene()
    {
        root.Adopt(new wf::Element);
        sequence.Adopt(new CompositionSequence);
        child.Adopt(new CompositionElement);
        child->SetName("child");
        sequence->AddElement(child.Get());
        root->Add(sequence.Get());
        child->GetEffector()->SetKey(wf::AnimationTracePositionX, 0, 0);
        child->GetEffector()->SetKey(wf::AnimationTracePositionX, 4, 40);
        child->GetEffector()->Play();
        ends.Adopt(new EndCounter);
        sequence->SetEndAction(ends.Get());
    }
    void Frame(float dt) { root->Update(dt); }
    float ChildTime() const { return child->GetEffector()->GetTime(); }

    // First member, so it is destroyed after the pointers below. Those pointers also keep the
    // sequence valid for checks once it has left the root.
    ph::AutoreleasePool pool;
    ph::Pointer<wf::Element> root;
    ph::Pointer<CompositionSequence> sequence;
    ph::Pointer<CompositionElement> child;
    ph::Pointer<EndCounter> ends;
};

// The other tests rely on these defaults: a sequence doesn't run before Play, has no end before
// SetDuration, and leaves its parent when it ends unless told otherwise.
TEST(CompositionTest, ANewElementCarriesItsEffectorAndIgnoresTheMouse)
{
    ph::AutoreleasePool pool;
    ph::Pointer<CompositionElement> element(new CompositionElement, ph::adopt);
    ASSERT_NE(nullptr, element->GetEffector());
    EXPECT_EQ(element.Get(), element->GetEffector()->Parent());
    EXPECT_TRUE(element->GetIgnoresMouse());
    ph::Pointer<CompositionSequence> sequence(new CompositionSequence, ph::adopt);
    EXPECT_TRUE(sequence->IsPaused()) << "stopped until Play";
    EXPECT_TRUE(sequence->DestroysOnEnd());
    EXPECT_FALSE(sequence->HasDuration());
    EXPECT_FALSE(sequence->IsClipping());
}

// Landing exactly on the duration is not the end yet. Eight frames of 0.25 bring the time to 2
// with no end action; the ninth passes it and then removes, stops or restarts the sequence.
TEST(CompositionTest, EndTable)
{
    struct Case {
        const char* name;
        bool cyclic;
        bool destroysOnEnd;
        int ends;
        bool staysAttached;
        bool paused;
    };
    const Case cases[] = {
        { "removed at the end by default", false, true, 1, false, false },
        { "stopped and kept", false, false, 1, true, true },
        { "cyclic restarts", true, true, 0, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.sequence->SetDuration(2);
        scene.sequence->SetCyclic(c.cyclic);
        scene.sequence->SetDestroysOnEnd(c.destroysOnEnd);
        scene.sequence->Play();
        for (int i = 0; i < 8; ++i)
            scene.Frame(0.25f);
        EXPECT_FLOAT_EQ(2, scene.sequence->GetCurrentTime());
        EXPECT_FLOAT_EQ(2, scene.ChildTime());
        EXPECT_EQ(0, scene.ends->calls);
        // The frame past the end.
        scene.Frame(0.25f);
        EXPECT_EQ(c.ends, scene.ends->calls);
        if (c.ends) {
            EXPECT_EQ(scene.sequence.Get(), scene.ends->last);
        }
        // The scene's own pointer still holds a removed sequence, so asking for its parent is
        // valid in the default case as well.
        EXPECT_EQ(c.staysAttached, scene.sequence->Parent() == scene.root.Get());
        EXPECT_EQ(c.paused, scene.sequence->IsPaused());
        if (c.cyclic) {
            // The overshoot of 0.25 is dropped: the restart begins at 0.
            EXPECT_FLOAT_EQ(0, scene.sequence->GetCurrentTime());
            EXPECT_FLOAT_EQ(0, scene.ChildTime()) << "not updated in the restarting frame";
            EXPECT_FLOAT_EQ(0, scene.child->GetX());
        }
        // Another second shows that an ended sequence stays ended, and that a restarted one counts
        // on from 0 to 1 together with its child.
        for (int i = 0; i < 4; ++i)
            scene.Frame(0.25f);
        EXPECT_EQ(c.ends, scene.ends->calls) << "the end action runs once";
        if (c.cyclic) {
            EXPECT_FLOAT_EQ(1, scene.sequence->GetCurrentTime());
            EXPECT_FLOAT_EQ(1, scene.ChildTime());
        }
    }
}

// The child moves 10 units per second, so a frame of 0.25 at speed 2 advances it by 0.5 s and
// gives x = 5. The two frames before SetDuration don't count for the sequence's own time, which is
// why it shows 0.5 after the third.
TEST(CompositionTest, SpeedScalesTheTimeLineAndTheChildren)
{
    Scene scene;
    scene.sequence->Play();
    scene.sequence->SetSpeed(2);
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(0.5f, scene.ChildTime());
    EXPECT_FLOAT_EQ(5, scene.child->GetX());
    scene.sequence->SetSpeed(1);
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(0.75f, scene.ChildTime());
    scene.sequence->SetDuration(10);
    scene.sequence->SetSpeed(2);
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(0.5f, scene.sequence->GetCurrentTime()) << "the time line runs from the duration on";
}

// Pause has a flag of its own, apart from the one IsPaused reports. While it is set, 2 s of frames
// move neither the sequence nor the child. Resume depends on it: with the flag set it continues at
// 0.5, without it the sequence starts over and takes the children back to 0.
TEST(CompositionTest, PauseFreezesAndResumeContinuesOrRestarts)
{
    Scene scene;
    scene.sequence->SetDuration(3);
    scene.sequence->Play();
    scene.Frame(0.5f);
    scene.sequence->Pause();
    EXPECT_TRUE(scene.sequence->IsSequencePaused());
    EXPECT_FALSE(scene.sequence->IsPaused()) << "the object's own flag is another";
    for (int i = 0; i < 4; ++i)
        scene.Frame(0.5f);
    EXPECT_FLOAT_EQ(0.5f, scene.sequence->GetCurrentTime());
    EXPECT_FLOAT_EQ(0.5f, scene.ChildTime());
    scene.sequence->Resume();
    scene.Frame(0.5f);
    EXPECT_FLOAT_EQ(1, scene.sequence->GetCurrentTime());
    EXPECT_FLOAT_EQ(1, scene.ChildTime());
    // Not paused: Resume plays from 0.
    scene.sequence->Resume();
    EXPECT_FLOAT_EQ(0, scene.sequence->GetCurrentTime());
    EXPECT_FLOAT_EQ(0, scene.ChildTime());
}

// The duration of 0.25 is shorter than the 0.5 s spent hidden, so a time line running while
// invisible would reach its end here and call the action.
TEST(CompositionTest, AnInvisibleSequenceRunsOnlyItsOwnEffector)
{
    // Whether or not the script started it, the own effector runs.
    for (bool started : { true, false }) {
        SCOPED_TRACE(started ? "started" : "not started");
        Scene scene;
        scene.sequence->SetDuration(0.25f);
        // A fade-in that shows the sequence from 0.5 s on.
        wf::Animator* own = scene.sequence->GetEffector();
        own->SetKey(wf::AnimationTraceOpacity, 0, 0);
        own->SetKey(wf::AnimationTraceOpacity, 1, 1);
        own->SetLifeTime(0.5f, 10);
        scene.sequence->Play();
        if (started)
            own->Play();
        // The window starts at 0.5, so at time 0 the sequence is hidden before any frame.
        EXPECT_FALSE(scene.sequence->IsVisible());
        scene.Frame(0.25f);
        scene.Frame(0.25f);
        EXPECT_FLOAT_EQ(0.5f, own->GetTime());
        EXPECT_FLOAT_EQ(0, scene.sequence->GetCurrentTime());
        EXPECT_FLOAT_EQ(0, scene.ChildTime());
        EXPECT_EQ(0, scene.ends->calls) << "its duration passed while it was hidden";
        // The frame that makes the sequence visible doesn't move its time line yet; the next one,
        // of 0.125, is the first that counts.
        EXPECT_TRUE(scene.sequence->IsVisible());
        scene.Frame(0.125f);
        EXPECT_FLOAT_EQ(0.125f, scene.sequence->GetCurrentTime());
        EXPECT_FLOAT_EQ(0.125f, scene.ChildTime());
    }
}

// Rewind takes a time that includes the wait before the window: with a start of 1, a rewind to 3
// puts sequence and children at 2, and one to 0.5 leaves them at 0. With a duration, whole
// durations come off while the time is greater, so 3 with 1.5 gives 1.5, not 0.
TEST(CompositionTest, RewindByTimeTable)
{
    struct Case {
        const char* name;
        // 0 for none.
        float windowStart;
        // 0 for no duration.
        float duration;
        int childMode;
        float t;
        // Negative where the exact result depends on float rounding; then only the range up to the
        // duration is checked.
        float sequenceTime;
        float childTime;
        int childModeAfter;
    };
    const float huge = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "the children start where the window starts", 1, 0, 0, 3, 2, 2, 0 },
        { "before the window the children stay at 0", 1, 0, 0, 0.5f, 0, 0, 0 },
        { "reduced by the duration", 0, 1.5f, 0, 2, 0.5f, 0.5f, 0 },
        { "an exact multiple of the duration lands on its end", 0, 1.5f, 0, 3, 1.5f, 1.5f, 0 },
        { "far beyond the duration", 0, 1.5f, 0, 3e30f, -1, -1, 0 },
        { "infinity is the end", 0, 1.5f, 0, huge, 1.5f, 1.5f, 0 },
        // The child's effector runs 4 s: loop wins over ping-pong there.
        { "a looping ping-pong child wraps", 0, 0, 12, 10, 10, 2, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        if (c.windowStart > 0)
            scene.sequence->GetEffector()->SetLifeTime(c.windowStart, 100);
        if (c.duration > 0)
            scene.sequence->SetDuration(c.duration);
        // Mode 12 sets both loop and ping-pong. From 10, two durations of 4 come off and leave 2,
        // and since loop is asked first the mode stays 12.
        scene.child->GetEffector()->SetMode(c.childMode);
        scene.sequence->Rewind(c.t);
        const float time = scene.sequence->GetCurrentTime();
        if (c.sequenceTime >= 0) {
            EXPECT_FLOAT_EQ(c.sequenceTime, time);
            EXPECT_FLOAT_EQ(c.childTime, scene.ChildTime());
        } else {
            EXPECT_TRUE(time >= 0 && time <= c.duration) << time;
        }
        EXPECT_EQ(c.childModeAfter, scene.child->GetEffector()->GetMode());
    }
}

// With a bool, Rewind goes to an end instead of a time. The sequence and each effector use their
// own durations: the sequence stands at 3 while the child stands at 4 with x = 40.
TEST(CompositionTest, RewindToAnEndStartsTheChildren)
{
    Scene scene;
    scene.sequence->SetDuration(3);
    // Stopped first, so the later check proves that the rewind started it and not the scene's
    // setup.
    scene.child->GetEffector()->Stop();
    scene.sequence->Rewind(true);
    EXPECT_FLOAT_EQ(3, scene.sequence->GetCurrentTime());
    EXPECT_FLOAT_EQ(4, scene.ChildTime());
    EXPECT_FLOAT_EQ(40, scene.child->GetX());
    EXPECT_FALSE(scene.child->GetEffector()->IsPaused());
    scene.sequence->RewindChildren(false);
    EXPECT_FLOAT_EQ(0, scene.child->GetX());
    scene.sequence->Rewind(false);
    EXPECT_FLOAT_EQ(0, scene.sequence->GetCurrentTime());
}

// The child's keys give it 4 s, and Play raises that to the sequence's 6. A later Play with a
// duration of 2 leaves the 6 in place.
TEST(CompositionTest, PlayLengthensShorterChildEffectors)
{
    Scene scene;
    scene.sequence->SetDuration(6);
    scene.sequence->Play();
    EXPECT_FLOAT_EQ(6, scene.child->GetEffector()->GetAnimationTime());
    scene.sequence->SetDuration(2);
    scene.sequence->Play();
    EXPECT_FLOAT_EQ(6, scene.child->GetEffector()->GetAnimationTime()) << "never shortened";
}

// Links are registered by name and resolved in one go. Resolving empties the list, including the
// entries for "leg" and "nobody" that match nothing, and the failed second entry for "arm" doesn't
// replace its valid link.
TEST(CompositionTest, ParentLinksFollowNamedSiblingsUntilTheyDie)
{
    Scene scene;
    ph::Pointer<CompositionElement> body(new CompositionElement, ph::adopt);
    body->SetName("body");
    body->SetXY(100, 50);
    scene.sequence->AddElement(body.Get());
    scene.child->SetName("arm");
    // The effector animates x, so it is stopped before a fixed x of 5 is set.
    scene.child->GetEffector()->Stop();
    scene.child->SetXY(5, 0);
    scene.sequence->RegisterParentInfo("arm", "body");
    scene.sequence->RegisterParentInfo("leg", "body");
    scene.sequence->RegisterParentInfo("arm", "nobody");
    scene.sequence->ResolveParentInformation();
    EXPECT_EQ(0u, scene.sequence->GetParentInfoCount());
    EXPECT_EQ(body.Get(), scene.child->GetLinkTarget());
    scene.root->RenderTree(1);
    // The child's own 5 plus the 100 of the link target.
    EXPECT_FLOAT_EQ(105, scene.child->GetWorldTransform().TransformPoint(ph::Vec2(0, 0)).x);

    {
        // The inner pool lets go of its references at the end of the block, while the scene's pool
        // would hold them until the test ends. With the local pointer cleared too, the body is
        // really gone for the checks below.
        ph::AutoreleasePool pool;
        body->Destroy();
        body = nullptr;
    }
    EXPECT_EQ(nullptr, scene.child->GetLinkTarget()) << "a dead target is no link";
    scene.root->RenderTree(2);
    // Without a target the child's position is relative to the sequence again, so only its 5 is
    // left.
    EXPECT_FLOAT_EQ(5, scene.child->GetWorldTransform().TransformPoint(ph::Vec2(0, 0)).x);
    EXPECT_EQ(scene.child.Get(), scene.sequence->GetElementByName("arm"));
    EXPECT_EQ(nullptr, scene.sequence->GetElementByName("body"));
}

// The colour is set once on the outer sequence after the tree is complete, and has to pass through
// the inner sequence to reach "deep". The lookup by name goes down the same way.
TEST(CompositionTest, BlendColourReachesEverySpriteBelow)
{
    Scene scene;
    ph::Pointer<CompositionSequence> inner(new CompositionSequence, ph::adopt);
    ph::Pointer<CompositionElement> deep(new CompositionElement, ph::adopt);
    deep->SetName("deep");
    inner->AddElement(deep.Get());
    scene.sequence->AddElement(inner.Get());
    scene.sequence->SetBlendColor(0x80FF0000u);
    for (wf::SpriteElement* sprite :
        std::vector<wf::SpriteElement*> { scene.sequence.Get(), scene.child.Get(), inner.Get(), deep.Get() })
        EXPECT_EQ(0x80FF0000u, sprite->GetBlendColor());
    EXPECT_EQ(deep.Get(), scene.sequence->GetElementByName("deep")) << "found in a nested sequence";
}

// The first frame uses up half the delay. The second ends it exactly and still counts in full, so
// the time line stands at 0.25 rather than 0.
TEST(CompositionTest, DelayHoldsTheTimeLine)
{
    Scene scene;
    scene.sequence->SetDuration(5);
    scene.sequence->PlayAt(0.5f);
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(0, scene.sequence->GetCurrentTime());
    scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(0.25f, scene.sequence->GetCurrentTime()) << "the whole dt of the frame the delay ends";
}

} // namespace
