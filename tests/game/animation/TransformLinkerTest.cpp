/*
 * Checks the linker that makes a target follow the transform of a source which need not be its
 * parent. Linking puts the linker in the target's place in the tree and the target under the
 * linker, and the tests compare where the target's origin is drawn before and after. Further tests
 * cover who keeps whom alive, and the links that must be refused because a transform would depend
 * on itself or the tree would contain a loop. Positions are read after render passes, since those
 * bring the world transforms up to date.
 */
#include "game/animation/TransformLinker.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/tree/Element.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wf::Element;

// A parent with a source at (100, 50), hot spot (10, 10), a target at
// (150, 80) in front (z 3) and a sibling behind it (z 2).
struct Scene {
    // The source's origin is drawn at (100 - 10, 50 - 10) = (90, 40), and the expected positions
    // in the tests follow from this offset. The sibling's z lies below the target's so that a
    // linker with the wrong z would change the drawing order.
    Scene()
    {
        parent.Adopt(new Element);
        source.Adopt(new Element);
        target.Adopt(new Element);
        sibling.Adopt(new Element);
        source->SetXY(100, 50);
        source->SetHotSpot(10, 10);
        target->SetXY(150, 80);
        target->SetZ(3);
        sibling->SetZ(2);
        parent->Add(source.Get());
        parent->Add(sibling.Get());
        parent->Add(target.Get());
    }
    // Two passes, so the source's transform is current whatever the order.
    ph::Vec2 TargetOrigin()
    {
        parent->RenderTree(++stamp);
        parent->RenderTree(++stamp);
        return target->GetWorldTransform().TransformPoint(ph::Vec2(0, 0));
    }

    // Destroyed after the pointers below, as members go in reverse order, so objects handed to
    // this pool outlive the scene's own references.
    ph::AutoreleasePool pool;
    ph::Pointer<Element> parent, source, target, sibling;
    int stamp = 0;
};

TEST(TransformLinkerTest, LinkTable)
{
    struct Case {
        const char* name;
        bool rebase;
        ph::Vec2 position;
        ph::Vec2 drawnAt;
    };
    // Rebasing subtracts the source's origin from the target's position: (150 - 90, 80 - 40) =
    // (60, 40), drawn at (150, 80) as before. Without it the position stays and the origin is
    // added: (150 + 90, 80 + 40) = (240, 120).
    const Case cases[] = {
        { "rebased: drawn where it was", true, { 60, 40 }, { 150, 80 } },
        { "not rebased: offset by the source's placement", false, { 150, 80 }, { 240, 120 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        TransformLinker* linker = LinkElementsTranformations(scene.source.Get(), scene.target.Get(), c.rebase);
        ASSERT_NE(nullptr, linker);
        EXPECT_EQ("<LinkAnimationHelper>", linker->GetName());
        EXPECT_EQ(scene.parent.Get(), linker->Parent());
        EXPECT_EQ(linker, scene.target->Parent());
        EXPECT_EQ(scene.target.Get(), linker->GetTransformTarget());
        EXPECT_EQ(3, linker->GetZ()) << "in front of the sibling, as the target was";
        EXPECT_TRUE(scene.parent->NeedsSort());
        EXPECT_FLOAT_EQ(150, linker->GetX()) << "the copies are visible";
        EXPECT_EQ(c.position, scene.target->GetPosition());
        EXPECT_EQ(c.drawnAt, scene.TargetOrigin());
        // The linker reports the target's old x of 150, but its local transform must not apply it,
        // or the target would be drawn another 150 to the right.
        EXPECT_EQ(ph::Vec2(0, 0), linker->GetLocalTransform().TransformPoint(ph::Vec2(0, 0)));
        // The link is live, not a snapshot: moving the source by 5 moves the target by 5, rebased
        // or not.
        scene.source->SetX(105);
        EXPECT_EQ(c.drawnAt + ph::Vec2(5, 0), scene.TargetOrigin());
        linker->SetTransformSource(nullptr);
        EXPECT_EQ(scene.source.Get(), linker->GetTransformSource()) << "nil keeps the source";
    }
}

TEST(TransformLinkerTest, ADestroyedSourceKeepsTheTargetWhereItWas)
{
    // Lives outside the block, so it can tell after the scene's end whether the source is gone. It
    // does not keep the source alive itself.
    ph::WeakPointer<Element> watch;
    {
        Scene scene;
        TransformLinker* linker = LinkElementsTranformations(scene.source.Get(), scene.target.Get(), false);
        ASSERT_NE(nullptr, linker);
        EXPECT_EQ(ph::Vec2(240, 120), scene.TargetOrigin());
        watch = scene.source.Get();
        {
            // This inner pool drains before the checks, so no pending autorelease can keep the
            // source alive in the linker's stead.
            ph::AutoreleasePool pool;
            scene.source->Destroy();
            // Gives up the scene's own reference too, which leaves the linker as the one that
            // holds the source.
            scene.source = nullptr;
        }
        EXPECT_EQ(ph::Vec2(240, 120), scene.TargetOrigin());
        ASSERT_NE(nullptr, watch.Get()) << "the linker retains its source";
        EXPECT_EQ(watch.Get(), linker->GetTransformSource());
        EXPECT_EQ(nullptr, LinkElementsTranformations(nullptr, scene.target.Get(), true));
        EXPECT_EQ(nullptr, LinkElementsTranformations(scene.sibling.Get(), nullptr, true));
    }
    EXPECT_EQ(nullptr, watch.Get()) << "and lets it go with itself";
}

// Destroys an element from its own update, while its parent walks them.
class Destroyer : public Element {
public:
    explicit Destroyer(Element* victim_)
        : victim(victim_)
    {
    }
    bool Update(float dt) override
    {
        // The pointer is cleared after the first update because the victim may be freed by the
        // second, and nothing here retains it.
        if (victim)
            victim->Destroy();
        victim = nullptr;
        return Element::Update(dt);
    }
    Element* victim;
};

TEST(TransformLinkerTest, ASourceDestroyedDuringAnUpdateKeepsTheTargetInPlace)
{
    Scene scene;
    ASSERT_NE(nullptr, LinkElementsTranformations(scene.source.Get(), scene.target.Get(), true));
    EXPECT_EQ(ph::Vec2(150, 80), scene.TargetOrigin());
    {
        ph::AutoreleasePool pool;
        // Index 0 puts the destroyer ahead of the source and the linker in the child list, so the
        // source goes away while its parent is still walking the list.
        scene.parent->Insert(ph::Autorelease(new Destroyer(scene.source.Get())), 0);
        scene.source = nullptr;
        scene.parent->Update(0.1f);
        // The second update walks the tree after the source has left it.
        scene.parent->Update(0.1f);
    }
    EXPECT_EQ(ph::Vec2(150, 80), scene.TargetOrigin());
}

// The parent owns the linker through the tree. If the linker retained the parent as its source,
// each would keep the other alive and the tree would never be freed.
TEST(TransformLinkerTest, ASourceHoldingTheLinkerIsWatchedNotRetained)
{
    ph::WeakPointer<Element> watch;
    {
        Scene scene;
        // An offset of 7 makes the placement visible: 7 + 150 = 157. Applying the parent's
        // placement once more as the source's would give 164.
        scene.parent->SetXY(7, 0);
        ASSERT_NE(nullptr, LinkElementsTranformations(scene.parent.Get(), scene.target.Get(), false));
        // The target follows its parent's placement, as it did before.
        EXPECT_EQ(ph::Vec2(157, 80), scene.TargetOrigin());
        watch = scene.parent.Get();
    }
    EXPECT_EQ(nullptr, watch.Get()) << "no cycle keeps the tree alive";
}

TEST(TransformLinkerTest, RefusalTable)
{
    struct Case {
        const char* name;
        // Runs on a linker that holds the scene's target, linked to the source.
        void (*act)(Scene&, TransformLinker&);
        // Refusals differ in whether they warn, but a silent one must leave the link just as
        // untouched.
        bool logged;
    };
    const Case cases[] = {
        { "a target without a parent",
            [](Scene&, TransformLinker& l) {
                // Uses a linker of its own, because the scene's already has a target and would
                // refuse for that reason.
                ph::Pointer<Element> orphan(new Element, ph::adopt);
                ph::Pointer<TransformLinker> fresh(new TransformLinker, ph::adopt);
                fresh->SetTransformTarget(orphan.Get(), true);
                EXPECT_EQ(nullptr, orphan->Parent());
                EXPECT_EQ(nullptr, fresh->GetTransformTarget());
                (void)l;
            },
            true },
        { "the linker as target", [](Scene&, TransformLinker& l) { l.SetTransformTarget(&l, false); }, true },
        { "a target holding the linker",
            [](Scene& s, TransformLinker&) {
                ph::Pointer<TransformLinker> fresh(new TransformLinker, ph::adopt);
                s.sibling->Add(fresh.Get());
                // The sibling is already the parent of this linker, so taking it as a child would
                // close a loop in the tree.
                fresh->SetTransformTarget(s.sibling.Get(), false);
                EXPECT_EQ(s.sibling.Get(), fresh->Parent());
                EXPECT_EQ(nullptr, fresh->GetTransformTarget());
            },
            true },
        { "a target already its child",
            [](Scene& s, TransformLinker& l) { l.SetTransformTarget(s.target.Get(), false); }, true },
        { "a second target", [](Scene& s, TransformLinker& l) { l.SetTransformTarget(s.sibling.Get(), false); }, true },
        { "the source as target", [](Scene& s, TransformLinker& l) { l.SetTransformTarget(s.source.Get(), true); },
            false },
        { "the linker as source", [](Scene&, TransformLinker& l) { l.SetTransformSource(&l); }, true },
        { "its child as source", [](Scene& s, TransformLinker& l) { l.SetTransformSource(s.target.Get()); }, false },
        { "a grandchild as source",
            [](Scene& s, TransformLinker& l) {
                // The new element sits below the target, which sits below the linker, so its
                // transform already depends on the linker that would follow it.
                ph::Pointer<Element> inner(new Element, ph::adopt);
                s.target->Add(inner.Get());
                l.SetTransformSource(inner.Get());
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        ph::logVerbosity = 2;
        TransformLinker* linker = LinkElementsTranformations(scene.source.Get(), scene.target.Get(), false);
        ASSERT_NE(nullptr, linker);
        // Opened after the valid link is made, so only messages from the tested action are
        // counted.
        testing_support::LogCapture log;
        c.act(scene, *linker);
        EXPECT_EQ(c.logged ? 1 : 0, log.CountStartingWith("WARN: LinkAnimationHelper"));
        // Whatever was refused, the original link has to be intact: same parents, same source and
        // target, and the unrebased position of (150 + 90, 80 + 40).
        EXPECT_EQ(scene.parent.Get(), linker->Parent());
        EXPECT_EQ(linker, scene.target->Parent());
        EXPECT_EQ(scene.target.Get(), linker->GetTransformTarget());
        EXPECT_EQ(scene.source.Get(), linker->GetTransformSource());
        EXPECT_EQ(scene.parent.Get(), scene.sibling->Parent());
        EXPECT_EQ(ph::Vec2(240, 120), scene.TargetOrigin());
    }
}

// A source inside the target would make the target follow its own movement. Whichever of the two
// is set second is the one refused, so the order decides what the linker is left with.
TEST(TransformLinkerTest, ATargetHoldingTheSourceIsRefused)
{
    struct Case {
        const char* name;
        int depth;
        bool sourceFirst;
    };
    const Case cases[] = {
        { "its child, source set first", 1, true },
        { "its grandchild, source set first", 2, true },
        { "its child, target set first", 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        ph::logVerbosity = 2;
        Element* inner = scene.target.Get();
        // Builds a chain of nested children, each 10 to the right of its parent, and ends with
        // inner as the deepest. With depth 2 it lies at x = 150 + 10 + 10 = 170.
        for (int i = 0; i < c.depth; ++i) {
            ph::Pointer<Element> child(new Element, ph::adopt);
            child->SetXY(10, 0);
            inner->Add(child.Get());
            inner = child.Get();
        }
        testing_support::LogCapture log;
        ph::Pointer<TransformLinker> linker(new TransformLinker, ph::adopt);
        if (c.sourceFirst) {
            linker->SetTransformSource(inner);
            linker->SetTransformTarget(scene.target.Get(), false);
            // With the target refused, the linker must not have entered the tree, and the target
            // stays directly under the scene's parent.
            EXPECT_EQ(nullptr, linker->Parent());
            EXPECT_EQ(nullptr, linker->GetTransformTarget());
            EXPECT_EQ(scene.parent.Get(), scene.target->Parent());
        } else {
            linker->SetTransformTarget(scene.target.Get(), false);
            linker->SetTransformSource(inner);
            // Here the linker has already taken the target and keeps it; without a source it adds
            // no offset, so the target is still drawn at (150, 80).
            EXPECT_EQ(nullptr, linker->GetTransformSource());
        }
        EXPECT_EQ(1, log.CountStartingWith("WARN: LinkAnimationHelper"));
        // Frame after frame, the target stays where its own placement puts it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ph::Vec2(150, 80), scene.TargetOrigin());
    }
}

} // namespace
