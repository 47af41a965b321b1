/*
 * Checks how an element turns its position, scale, angle and hot spot into a local and a world
 * transform, and how links, opacity, setter hooks and the next responder behave. The tests build
 * small trees, render them with a running stamp and then map points through the world transform.
 * Several render once before the change under test, so that the change has to get past results
 * already computed. The opacity tests query the effective value directly, with no render pass. The
 * later tests cover refused links, a cycle made by reparenting, and link targets or responders
 * that die while an element still refers to them.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/tree/Element.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using ph::Vec2;
using wf::Element;

// The returned pointer takes over the one reference the new object starts with.
// NextResponderIsAWeakLink depends on this when it expects a count of 1.
ph::Pointer<Element> MakeElement(const std::string& name)
{
    ph::Pointer<Element> e = ph::AdoptPointer(new Element);
    e->SetName(name);
    return e;
}

// Element that counts its hook calls.
struct HookedElement : Element {
    // Kept in call order and compared as a whole, so a missing, an extra or a misplaced hook call
    // fails the test.
    std::vector<std::string> calls;
    void OnPositionChanged(const Vec2& old) override
    {
        // Only the old x goes into the text, with the six decimals of std::to_string: a move from
        // (3, 4) to (3, 5) reads "position from 3.000000".
        calls.push_back("position from " + std::to_string(old.x));
        Element::OnPositionChanged(old);
    }
    void OnOpacityChanged(float old) override { calls.push_back("opacity from " + std::to_string(old)); }
    void OnScaleChanged(const Vec2& old) override
    {
        calls.push_back("scale");
        Element::OnScaleChanged(old);
    }
    void OnHotSpotChanged(const Vec2& old) override
    {
        calls.push_back("hotspot");
        Element::OnHotSpotChanged(old);
    }
    void OnAngleChanged(float old) override
    {
        calls.push_back("angle");
        Element::OnAngleChanged(old);
    }
};

class ElementTest : public ::testing::Test {
protected:
    // Render passes run with stamps as the render context gives them.
    void Render(wf::Object* root) { root->RenderTree(NextStamp()); }
    // Stamps run from 1 to 1000 and start again at 1: a stored 0 gives 1, 999 gives 1000, 1000
    // gives 1. Zero is never handed out. StampWrapDoesNotHideAChange counts on the period of
    // exactly 1000.
    int NextStamp()
    {
        stamp = stamp % 1000 + 1;
        return stamp;
    }
    // Maps a point from the element's own coordinates to the world. The tests call it after a
    // render pass, so that it shows what the pass worked out.
    static Vec2 World(Element* e, Vec2 p) { return e->GetWorldTransform().TransformPoint(p); }

    // gtest destroys the fixture after the test body has returned, so this pool outlives the local
    // pointers of the test. Tests that need autoreleased objects gone earlier open an inner pool.
    ph::AutoreleasePool pool;
    int stamp = 0;
};

// The point is evaluated once and held in p_, so a call such as World(...) does not run twice. The
// do/while makes the two checks one statement, usable after an if without braces.
#define EXPECT_POINT(actual, ex, ey)                                                                                   \
    do {                                                                                                               \
        Vec2 p_ = (actual);                                                                                            \
        EXPECT_NEAR(p_.x, (ex), 1e-4f);                                                                                \
        EXPECT_NEAR(p_.y, (ey), 1e-4f);                                                                                \
    } while (0)

// One row of TransformTable. setUp changes elements that have been rendered already and only
// borrows the pointers; point is in the coordinates of e, expected in those of the world.
struct TransformCase {
    const char* name;
    std::function<void(Element* parent, Element* e, Element* other)> setUp;
    Vec2 point;
    Vec2 expected;
};

TEST_F(ElementTest, TransformTable)
{
    // A quarter turn, which takes (1, 0) to (0, 1). That is clockwise when y points down.
    const float halfPi = static_cast<float>(M_PI / 2);
    const std::vector<TransformCase> cases = {
        { "identity", [](Element*, Element*, Element*) {}, { 3, 4 }, { 3, 4 } },
        { "hot spot, scale and position",
            [](Element*, Element* e, Element*) {
                // The point (11, 10) less the hot spot is (1, 0), scaled (2, 0), and moved by the
                // position (102, 50).
                e->SetHotSpot(10, 10);
                e->SetScale(2);
                e->SetXY(100, 50);
            },
            { 11, 10 }, { 102, 50 } },
        { "hot spot lands on the position",
            [](Element*, Element* e, Element*) {
                e->SetHotSpot(10, 10);
                e->SetScale(2);
                e->SetXY(100, 50);
            },
            { 10, 10 }, { 100, 50 } },
        { "positive angle turns clockwise", [&](Element*, Element* e, Element*) { e->SetAngle(halfPi); }, { 1, 0 },
            { 0, 1 } },
        { "rotation about the hot spot",
            [&](Element*, Element* e, Element*) {
                // The point (6, 0) lies one unit right of the hot spot; the quarter turn makes
                // that (0, 1), and the position adds (5, 0), giving (5, 1).
                e->SetHotSpot(5, 0);
                e->SetAngle(halfPi);
                e->SetXY(5, 0);
            },
            { 6, 0 }, { 5, 1 } },
        { "scale per axis", [](Element*, Element* e, Element*) { e->SetScaleXY(2, 3); }, { 1, 1 }, { 2, 3 } },
        { "parent position", [](Element* parent, Element*, Element*) { parent->SetXY(100, 0); }, { 0, 0 }, { 100, 0 } },
        { "parent scale applies after the child's position",
            [](Element* parent, Element* e, Element*) {
                // The child's transform comes first: 1 + 10 = 11, which the parent then doubles to
                // 22. In the other order the result would be 12.
                parent->SetScale(2);
                e->SetXY(10, 0);
            },
            { 1, 0 }, { 22, 0 } },
        { "link replaces the parent",
            [](Element* parent, Element* e, Element* other) {
                // If the parent still counted, its 100 would show up in x; the expected (1, 201)
                // holds the offset of the link target alone.
                parent->SetXY(100, 0);
                other->SetXY(0, 200);
                e->LinkTo(other);
            },
            { 1, 1 }, { 1, 201 } },
        { "unlinking returns to the parent",
            [](Element* parent, Element* e, Element* other) {
                parent->SetXY(100, 0);
                other->SetXY(0, 200);
                e->LinkTo(other);
                e->LinkTo(nullptr);
            },
            { 0, 0 }, { 100, 0 } },
        { "zero scale collapses without failing", [](Element*, Element* e, Element*) { e->SetScaleXY(0, 1); }, { 7, 2 },
            { 0, 2 } },
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh elements for each row, so that no row inherits a setting from the one before.
        ph::Pointer<Element> root = MakeElement("root");
        ph::Pointer<Element> parent = MakeElement("parent");
        ph::Pointer<Element> e = MakeElement("e");
        ph::Pointer<Element> other = MakeElement("other");
        root->Add(parent);
        parent->Add(e);
        root->Add(other);
        // This first pass computes all transforms in their neutral state. The setters in setUp
        // must then mark them as out of date, or the second pass would leave the old result
        // standing.
        Render(root);
        c.setUp(parent, e, other);
        Render(root);
        EXPECT_POINT(World(e, c.point), c.expected.x, c.expected.y);
    }
}

// The local transform against the product it stands for: minus the hot
// spot, scale, rotate, plus the position, on random inputs (each part left
// at its neutral value now and then).
TEST_F(ElementTest, LocalTransformMatchesTheProductOfItsParts)
{
    // The fixed seed repeats the same inputs from run to run, so a failing case comes back under
    // the same index.
    std::mt19937 random(26);
    std::uniform_real_distribution<float> positions(-1000, 1000);
    std::uniform_real_distribution<float> scales(-4, 4);
    std::uniform_real_distribution<float> hotSpots(-200, 200);
    std::uniform_real_distribution<float> angles(-10, 10);
    std::bernoulli_distribution neutral(0.2);
    for (int i = 0; i < 400; ++i) {
        // Values are drawn from the shared generator only when the part is not neutral. Adding,
        // dropping or moving a draw therefore changes all the cases after it.
        const Vec2 position = neutral(random) ? Vec2() : Vec2(positions(random), positions(random));
        const Vec2 scale = neutral(random) ? Vec2(1, 1) : Vec2(scales(random), scales(random));
        const Vec2 hotSpot = neutral(random) ? Vec2() : Vec2(hotSpots(random), hotSpots(random));
        const float angle = neutral(random) ? 0.0f : angles(random);
        SCOPED_TRACE(::testing::Message()
            << "case " << i << ": position " << position.x << ", " << position.y << " scale " << scale.x << ", "
            << scale.y << " hot spot " << hotSpot.x << ", " << hotSpot.y << " angle " << angle);
        ph::Pointer<Element> e = MakeElement("e");
        e->SetPosition(position);
        e->SetScaleVector(scale);
        e->SetCenter(hotSpot);
        e->SetAngle(angle);
        Render(e);

        // Each later call adds a step that acts after those already there, so the order of these
        // four statements is the order of the steps. Swapping scale and rotation would give
        // another matrix as soon as the two scales differ.
        ph::AffineTransform expected = ph::AffineTransform::Translation(-hotSpot.x, -hotSpot.y);
        expected.Concat(ph::AffineTransform::Scale(scale.x, scale.y));
        expected.Rotate(angle);
        expected.Concat(ph::AffineTransform::Translation(position.x, position.y));
        const ph::AffineTransform& actual = e->GetLocalTransform();
        // Rounding errors grow with the values, so the tolerance does too: for a largest scale of
        // 4 it is 5e-5.
        const float linear = 1e-5f * (1 + std::max(std::fabs(scale.x), std::fabs(scale.y)));
        // The offset also carries the hot spot after scaling and rotation. With position (1000,
        // 1000), scale 4 and hot spot (200, 200) the bound is 1e-5 * (1 + 2000 + 3200), about
        // 0.052.
        const float offset = 1e-5f
            * (1 + std::fabs(position.x) + std::fabs(position.y)
                + 2 * std::max(std::fabs(scale.x), std::fabs(scale.y)) * (std::fabs(hotSpot.x) + std::fabs(hotSpot.y)));
        EXPECT_NEAR(actual.a, expected.a, linear);
        EXPECT_NEAR(actual.b, expected.b, linear);
        EXPECT_NEAR(actual.c, expected.c, linear);
        EXPECT_NEAR(actual.d, expected.d, linear);
        EXPECT_NEAR(actual.tx, expected.tx, offset);
        EXPECT_NEAR(actual.ty, expected.ty, offset);
    }
}

TEST_F(ElementTest, LinkedElementFollowsItsTargetButKeepsItsParentForTheRest)
{
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> parent = MakeElement("parent");
    ph::Pointer<Element> e = MakeElement("e");
    ph::Pointer<Element> target = MakeElement("target");
    root->Add(parent);
    parent->Add(e);
    root->Add(target);
    parent->SetOpacity(0.5f);
    target->SetXY(30, 40);
    // From here on the transform of e builds on target, while its place in the tree and its
    // opacity still come from parent.
    e->LinkTo(target);
    Render(root);
    EXPECT_POINT(World(e, Vec2(0, 0)), 30, 40);

    // The target moves while the element itself stays still.
    target->SetXY(60, 0);
    // Nothing was set on e itself, so the pass has to notice the change through the link.
    Render(root);
    EXPECT_POINT(World(e, Vec2(0, 0)), 60, 0);
    // Parent moves: no effect on the linked element.
    parent->SetXY(500, 500);
    Render(root);
    EXPECT_POINT(World(e, Vec2(0, 0)), 60, 0);
    EXPECT_EQ(e->Parent(), parent.Get());
    // The 0.5 is the parent's; e and target are both fully opaque.
    EXPECT_FLOAT_EQ(e->GetEffectiveOpacity(), 0.5f);
}

// Rebasing subtracts the target's position and angle, adds its hot spot and divides by its scale,
// axis by axis. It works on the stored values and does not undo the target's rotation or scale for
// the position, so the element keeps its place on screen only if the target merely translates.
TEST_F(ElementTest, LinkWithoutOffsetRebasesOntoTheTarget)
{
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> e = MakeElement("e");
    ph::Pointer<Element> target = MakeElement("target");
    root->Add(e);
    root->Add(target);
    e->SetXY(150, 50);
    e->SetAngle(1.0f);
    e->SetScaleXY(4, 6);
    target->SetXY(100, 10);
    target->SetHotSpot(5, 5);
    target->SetAngle(0.25f);
    target->SetScaleXY(2, 3);
    Render(root);

    e->linkWithoutOffset(target);
    EXPECT_EQ(e->GetLinkTarget(), target.Get());
    // 150 - 100 + 5 = 55, and for y 50 - 10 + 5 = 45. The hot spot is added because the target's
    // transform will subtract it again.
    EXPECT_FLOAT_EQ(e->GetX(), 55);
    EXPECT_FLOAT_EQ(e->GetY(), 45);
    EXPECT_FLOAT_EQ(e->GetAngle(), 0.75f);
    // 4 / 2 for x and 6 / 3 for y, so the two axes agree here though their inputs differ.
    EXPECT_FLOAT_EQ(e->GetScaleX(), 2);
    EXPECT_FLOAT_EQ(e->GetScaleY(), 2);
    EXPECT_TRUE(e->IsTransformDirty());

    // With a plain translation target the element stays where it was.
    ph::Pointer<Element> f = MakeElement("f");
    ph::Pointer<Element> mover = MakeElement("mover");
    root->Add(f);
    root->Add(mover);
    f->SetXY(150, 50);
    mover->SetXY(100, 0);
    // The new x of f is 150 - 100 + 20 = 70. The transform of mover then gives 70 - 20 + 100 =
    // 150, the old place.
    mover->SetHotSpot(20, 0);
    Render(root);
    f->linkWithoutOffset(mover);
    Render(root);
    EXPECT_POINT(World(f, Vec2(0, 0)), 150, 50);
    mover->SetXY(110, 0);
    Render(root);
    EXPECT_POINT(World(f, Vec2(0, 0)), 160, 50);
}

// UpdateTransform returns true when it had work to do. The stamp stops a second update within a
// pass, and the change tracking stops one in a later pass where nothing moved.
TEST_F(ElementTest, TransformWorkHappensOncePerPassAndOnlyOnChange)
{
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> e = MakeElement("e");
    root->Add(e);
    const int first = NextStamp();
    EXPECT_TRUE(e->UpdateTransform(first));
    EXPECT_FALSE(e->UpdateTransform(first)) << "already handled in this pass";
    EXPECT_FALSE(e->UpdateTransform(NextStamp())) << "nothing changed";
    e->SetX(5);
    EXPECT_TRUE(e->UpdateTransform(NextStamp()));
    EXPECT_FALSE(e->IsTransformDirty());
}

TEST_F(ElementTest, StampWrapDoesNotHideAChange)
{
    // The follower is hidden while its target moves; the frame counter goes
    // round its whole 1..1000 cycle before the follower is drawn again.
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> target = MakeElement("target");
    ph::Pointer<Element> follower = MakeElement("follower");
    root->Add(target);
    root->Add(follower);
    follower->LinkTo(target);
    // This pass has stamp 1, the last one the follower sees before it is hidden.
    Render(root);
    follower->Hide();
    for (int i = 0; i < 999; ++i) {
        // The move falls in the middle of the hidden stretch, in the pass with stamp 502, so there
        // are passes without the follower on both sides of it.
        if (i == 500)
            target->SetXY(70, 0);
        Render(root);
    }
    follower->Show();
    // The 999 passes used stamps 2 to 1000, so this one has stamp 1 again, equal to the follower's
    // last. Comparing stamps alone would take the follower for up to date and leave it at 0
    // instead of 70.
    Render(root);
    EXPECT_POINT(World(follower, Vec2(0, 0)), 70, 0);

    // The same stamp again after a change is a new pass too.
    ph::Pointer<Element> lone = MakeElement("lone");
    lone->RenderTree(5);
    lone->SetX(9);
    lone->RenderTree(5);
    EXPECT_POINT(World(lone, Vec2(0, 0)), 9, 0);
}

// The calls alternate between real changes and values already held, defaults included. Only the
// real changes may show up in the list.
TEST_F(ElementTest, SettersStoreThenCallTheirHookOnlyOnChange)
{
    ph::Pointer<HookedElement> e = ph::AdoptPointer(new HookedElement);
    e->SetXY(3, 4);
    e->SetXY(3, 4);
    e->SetX(3);
    // Changes y alone; the hook still gets the whole old position, hence the 3 in the second
    // entry.
    e->SetY(5);
    e->SetScale(1);
    e->SetScaleX(2);
    e->SetScaleXY(2, 1);
    e->SetHotSpot(0, 0);
    e->SetCenter(Vec2(1, 1));
    e->SetAngle(0);
    e->SetAngle(0.5f);
    e->SetAngle(0.5f);
    e->SetOpacity(1);
    e->SetOpacity(0.25f);
    e->SetOpacity(0.25f);
    // Transparency is a value apart from opacity, and setting it adds no entry to the list.
    e->SetTransparency(0.5f);
    const std::vector<std::string> expected
        = { "position from 0.000000", "position from 3.000000", "scale", "hotspot", "angle", "opacity from 1.000000" };
    EXPECT_EQ(e->calls, expected);
    EXPECT_FLOAT_EQ(e->GetY(), 5);
    EXPECT_FLOAT_EQ(e->GetScaleX(), 2);
    EXPECT_FLOAT_EQ(e->GetScaleY(), 1);
    e->SetScaleXY(2, 3);
    EXPECT_FLOAT_EQ(e->GetScale(), 3);
}

struct OpacityCase {
    const char* name;
    float parentOpacity;
    float opacity;
    float transparency;
    bool ignoresParent;
    // What GetOpacity returns: the element's own value after clamping to 0..1, without
    // transparency or parent.
    float storedOpacity;
    // Own opacity times own transparency times the parent's effective opacity, the last factor
    // dropped when ignoresParent is set. With 0.5 throughout that is 0.125, or 0.25 without the
    // parent.
    float effective;
};

TEST_F(ElementTest, OpacityTable)
{
    const std::vector<OpacityCase> cases = {
        { "defaults", 1, 1, 1, false, 1, 1 },
        { "above one clamps", 1, 1.5f, 1, false, 1, 1 },
        { "below zero clamps", 1, -2, 1, false, 0, 0 },
        { "transparency above one clamps", 1, 0.5f, 3, false, 0.5f, 0.5f },
        { "transparency below zero clamps", 1, 0.5f, -1, false, 0.5f, 0 },
        { "times the parent", 0.5f, 0.5f, 0.5f, false, 0.5f, 0.125f },
        { "parent ignored", 0.5f, 0.5f, 0.5f, true, 0.5f, 0.25f },
    };
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<Element> grand = MakeElement("grand");
        ph::Pointer<Element> parent = MakeElement("parent");
        ph::Pointer<Element> e = MakeElement("e");
        grand->Add(parent);
        parent->Add(e);
        parent->SetOpacity(c.parentOpacity);
        e->SetOpacity(c.opacity);
        e->SetTransparency(c.transparency);
        e->SetIgnoresParentOpacity(c.ignoresParent);
        EXPECT_FLOAT_EQ(e->GetOpacity(), c.storedOpacity);
        EXPECT_FLOAT_EQ(e->GetEffectiveOpacity(), c.effective);
        EXPECT_GE(e->GetTransparency(), 0);
        EXPECT_LE(e->GetTransparency(), 1);
    }

    // A plain composite parent does not count; a link target does not either.
    ph::Pointer<wf::CompositeObject> plain = ph::AdoptPointer(new wf::CompositeObject);
    ph::Pointer<Element> e = MakeElement("e");
    ph::Pointer<Element> faint = MakeElement("faint");
    plain->Add(e);
    // If the link counted, the result below would be 0.05 rather than 0.5.
    faint->SetOpacity(0.1f);
    e->LinkTo(faint);
    e->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(e->GetEffectiveOpacity(), 0.5f);
}

// A chain grand > parent > e, each at opacity 0.5, queried once, changed,
// then queried again.
struct OpacityChangeCase {
    const char* name;
    // Runs after the first query, when the chain has given 0.125. The result must then follow from
    // the new state, whatever was kept from that query.
    std::function<void(Element* grand, Element* parent, Element* e, Element* other)> change;
    float effective;
};

TEST_F(ElementTest, EffectiveOpacityFollowsChangesAfterAQuery)
{
    const std::vector<OpacityChangeCase> cases = {
        { "nothing changed", [](Element*, Element*, Element*, Element*) {}, 0.125f },
        { "grandparent opacity", [](Element* g, Element*, Element*, Element*) { g->SetOpacity(1); }, 0.25f },
        { "parent transparency", [](Element*, Element* p, Element*, Element*) { p->SetTransparency(0.25f); },
            0.03125f },
        { "own opacity", [](Element*, Element*, Element* e, Element*) { e->SetOpacity(0.1f); }, 0.025f },
        { "parent ignores its parent",
            [](Element*, Element* p, Element*, Element*) { p->SetIgnoresParentOpacity(true); }, 0.25f },
        { "ignoring set then cleared",
            [](Element*, Element*, Element* e, Element*) {
                e->SetIgnoresParentOpacity(true);
                // This query sees 0.5, the value without the parent. Clearing the flag has to
                // bring back 0.125, so a result kept from here must not survive.
                e->GetEffectiveOpacity();
                e->SetIgnoresParentOpacity(false);
            },
            0.125f },
        { "moved under another element", [](Element*, Element*, Element* e, Element* o) { o->Add(e); }, 0.1f },
        { "parent moved out of the grandparent",
            [](Element* g, Element* p, Element*, Element*) {
                // The inner pool closes before the lambda returns, so references autoreleased by
                // the removal are gone before the next query. The test's own pointers keep the
                // elements alive.
                ph::AutoreleasePool pool;
                g->Remove(p);
            },
            0.25f },
        { "detached",
            [](Element*, Element*, Element* e, Element*) {
                ph::AutoreleasePool pool;
                e->Detach();
            },
            0.5f },
    };
    for (const OpacityChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<Element> grand = MakeElement("grand");
        ph::Pointer<Element> parent = MakeElement("parent");
        ph::Pointer<Element> e = MakeElement("e");
        ph::Pointer<Element> other = MakeElement("other");
        grand->Add(parent);
        parent->Add(e);
        for (Element* each : { grand.Get(), parent.Get(), e.Get() })
            each->SetOpacity(0.5f);
        other->SetOpacity(0.2f);
        EXPECT_FLOAT_EQ(e->GetEffectiveOpacity(), 0.125f);
        // Queries the future parent as well, so that in the row that moves e under it, the new
        // parent has nothing pending and the move alone must refresh e: 0.2 * 0.5 = 0.1.
        EXPECT_FLOAT_EQ(other->GetEffectiveOpacity(), 0.2f);
        c.change(grand, parent, e, other);
        EXPECT_FLOAT_EQ(e->GetEffectiveOpacity(), c.effective);
    }
}

// A link is refused if the target's transform already depends on the element, directly, through a
// chain of links or as a descendant. Refusal logs a warning and leaves the element as it was,
// including an earlier link.
TEST_F(ElementTest, LinkMisuseIsRefusedAndLogged)
{
    testing_support::LogCapture log;
    // This is global and outlives the test, so the last line puts it back to 0.
    ph::logVerbosity = 1;
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> a = MakeElement("a");
    ph::Pointer<Element> b = MakeElement("b");
    ph::Pointer<Element> c = MakeElement("c");
    ph::Pointer<Element> child = MakeElement("child");
    ph::Pointer<Element> grandchild = MakeElement("grandchild");
    root->Add(a);
    root->Add(b);
    root->Add(c);
    a->Add(child);
    child->Add(grandchild);

    a->LinkTo(a);
    EXPECT_EQ(a->GetLinkTarget(), nullptr);
    EXPECT_TRUE(log.Has("WARN: Element 'a': link to 'a' refused: its transform would depend on the element itself"));

    a->LinkTo(b);
    b->LinkTo(c);
    // The earlier refusal also contains "link to 'a' refused". Without clearing, the check below
    // would pass on that old line.
    log.Clear();
    // With a linked to b and b to c, this link would close the ring.
    c->LinkTo(a);
    EXPECT_EQ(c->GetLinkTarget(), nullptr);
    EXPECT_TRUE(log.Contains("link to 'a' refused"));

    // A descendant, even one linked away from this element.
    grandchild->LinkTo(c);
    // The transform of grandchild now follows c and no longer a, yet being below a in the tree is
    // enough for refusal.
    a->LinkTo(grandchild);
    EXPECT_EQ(a->GetLinkTarget(), b.Get()) << "the refused link keeps the old one";
    c->linkWithoutOffset(a);
    EXPECT_EQ(c->GetLinkTarget(), nullptr);
    EXPECT_FLOAT_EQ(c->GetX(), 0) << "a refused rebase changes nothing";
    a->linkWithoutOffset(child);
    EXPECT_EQ(a->GetLinkTarget(), b.Get());

    Render(root);
    ph::logVerbosity = 0;
}

// Links are checked when they are made, but Add lets a later move close a ring. Rendering has to
// end in that state too; the test sets no expected position, since a ring has no well-defined one.
TEST_F(ElementTest, CycleMadeByReparentingAfterLinkingRendersWithoutOverflow)
{
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> a = MakeElement("a");
    ph::Pointer<Element> b = MakeElement("b");
    root->Add(a);
    root->Add(b);
    a->LinkTo(b);
    a->Add(b); // b now builds on a, which builds on b
    a->SetXY(10, 0);
    b->SetXY(0, 10);
    // Repeated so that later passes, which start from the results of earlier ones, are covered as
    // well.
    for (int i = 0; i < 3; ++i)
        Render(root);
    // Linking back now is refused too.
    b->LinkTo(a);
    EXPECT_EQ(b->GetLinkTarget(), nullptr);
}

TEST_F(ElementTest, DeadLinkTargetCountsAsNoLink)
{
    ph::Pointer<Element> root = MakeElement("root");
    ph::Pointer<Element> e = MakeElement("e");
    root->Add(e);
    root->SetXY(5, 5);
    {
        ph::Pointer<Element> target = MakeElement("target");
        // The target is never added to the tree, so the pass over root reaches it only through the
        // link.
        target->SetXY(300, 0);
        e->LinkTo(target);
        Render(root);
        EXPECT_POINT(World(e, Vec2(0, 0)), 300, 0);
    }
    // The link holds no reference: when the scope ended, the last pointer to target went away and
    // the link reads as null. The next pass falls back to the parent at (5, 5).
    EXPECT_EQ(e->GetLinkTarget(), nullptr);
    Render(root);
    EXPECT_POINT(World(e, Vec2(0, 0)), 5, 5);

    // A target destroyed through the tree while linked.
    ph::Pointer<Element> other = MakeElement("other");
    root->Add(other);
    e->LinkTo(other);
    Render(root);
    {
        // Destroy and the release of the test's pointer both happen inside this pool, so
        // autoreleased references are dropped before the tree is updated and rendered again.
        ph::AutoreleasePool inner;
        other->Destroy();
        other.Reset();
    }
    root->Update(0.01f);
    Render(root);
    EXPECT_EQ(e->GetLinkTarget(), nullptr);
    EXPECT_POINT(World(e, Vec2(0, 0)), 5, 5);
}

TEST_F(ElementTest, NextResponderIsAWeakLink)
{
    ph::Pointer<Element> e = MakeElement("e");
    EXPECT_EQ(e->GetNextResponder(), nullptr);
    {
        ph::Pointer<Element> next = MakeElement("next");
        e->SetNextResponder(next);
        // The count is still the single reference from MakeElement, so two elements may name each
        // other as responders without keeping each other alive.
        EXPECT_EQ(next->GetCount(), 1) << "not retained";
        EXPECT_EQ(e->GetNextResponder(), static_cast<wf::Responder*>(next.Get()));
    }
    EXPECT_EQ(e->GetNextResponder(), nullptr);
    wf::InputEvent* none = nullptr;
    // With the responder gone, the defaults show: a mouse press is not handled, focus is not asked
    // for but accepted when given, and no point hits a plain element.
    EXPECT_FALSE(e->LeftMouseDown(none));
    EXPECT_FALSE(e->AcceptsKeyFocus());
    EXPECT_TRUE(e->GainKeyFocus());
    EXPECT_TRUE(e->LoseKeyFocus());
    EXPECT_FALSE(e->HitTest(0, 0));
}

} // namespace
