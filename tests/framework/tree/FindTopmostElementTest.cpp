/*
 * Checks which element a search from the top of the tree returns for a point, given the z order,
 * visibility, clipping rectangles and a predicate. Helper functions build trees of named boxes,
 * and a table pairs each tree with a point and the name expected there. The point is used twice:
 * the search compares it with clipping rectangles, and the predicate from At compares it with the
 * boxes. Separate tests cover the root itself and a z change made just before a search.
 */
#include "framework/tree/FindTopmostElement.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/Element.h"
#include "render/RenderClipper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using wf::Element;

// An element hit inside an axis-aligned box given in layout coordinates.
struct Box : Element {
    // The box is fixed in the coordinates of the search point and is not relative to the parent,
    // so a child may reach beyond its parent.
    Box(std::string name, float x, float y, float w, float h)
        : x0(x)
        , y0(y)
        , x1(x + w)
        , y1(y + h)
    {
        SetName(name);
    }
    // All four edges count as inside: a box at 0 with width 1 is hit at 1.
    bool HitTest(float x, float y) override { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    float x0, y0, x1, y1;
};

// A box that clips its subtree, as controls and composition sequences do.
struct ClipBox : Box, pr::RenderClipper {
    using Box::Box;
};

// The application's predicate: not ignoring the mouse, and hit.
wf::ElementPredicate At(float x, float y)
{
    // The coordinates are captured by value, so the predicate stays valid after At has returned.
    return [x, y](Element* e) { return !e->GetIgnoresMouse() && e->HitTest(x, y); };
}

std::string NameOf(Element* e)
{
    // Turning null into "none" lets a miss stand in the table like any other result, so no box may
    // carry that name.
    return e ? e->GetName() : "none";
}

Box* AddBox(wf::Object* parent, const std::string& name, int z, float x = 0, float y = 0, float w = 100, float h = 100)
{
    Box* b = new Box(name, x, y, w, h);
    b->SetZ(z);
    parent->Add(b);
    // The parent holds its own reference since Add, so the creator's can go. The returned pointer
    // is borrowed and stays valid only as long as the tree keeps the box.
    b->Release();
    return b;
}

// A clipping box at (0, 0, 100, 100) clipped to (10, 10, 20, 20) over a
// child that covers it all.
void AddClipped(wf::Object* root, bool clipping)
{
    ClipBox* clip = new ClipBox("clip", 0, 0, 100, 100);
    // Origin and size, so the region spans 10 to 30 on both axes, far edge included. The search
    // point is truncated to whole numbers first: 30.9 becomes 30 and is inside, while 9.5 becomes
    // 9 and is outside.
    if (clipping)
        clip->SetClippingRect(10, 10, 20, 20);
    root->Add(clip);
    clip->Release();
    // The child has z 0 and so comes before the clipping box, which is why the hits in the table
    // name "child" and not "clip".
    AddBox(clip, "child", 0);
}

// A box "below" under a childless clipping box "clipLeaf" at (0, 0, 100,
// 100) clipped to (0, 0, 20, 20).
void AddClippingLeafOverBox(wf::CompositeObject* root)
{
    AddBox(root, "below", 0);
    ClipBox* clip = new ClipBox("clipLeaf", 0, 0, 100, 100);
    // Puts the leaf above "below". At (50, 50) its box is hit but its rectangle is not, so the
    // search must go on to "below".
    clip->SetZ(1);
    clip->SetClippingRect(0, 0, 20, 20);
    root->Add(clip);
    clip->Release();
}

struct HitCase {
    const char* name;
    // Fills an empty root that is made anew for each row.
    std::function<void(wf::CompositeObject* root)> build;
    float x, y;
    std::string expected;
};

TEST(FindTopmostElementTest, HitTable)
{
    ph::AutoreleasePool pool;
    const std::vector<HitCase> cases = {
        { "clip edge: the far edge belongs to the region", [](wf::CompositeObject* r) { AddClipped(r, true); }, 30, 30,
            "child" },
        { "clip edge: truncated onto the far edge", [](wf::CompositeObject* r) { AddClipped(r, true); }, 30.9f, 20,
            "child" },
        { "clip edge: past the far edge", [](wf::CompositeObject* r) { AddClipped(r, true); }, 31, 20, "none" },
        { "clip edge: truncated off the near edge", [](wf::CompositeObject* r) { AddClipped(r, true); }, 9.5f, 20,
            "none" },
        { "clip edge: on the near edge", [](wf::CompositeObject* r) { AddClipped(r, true); }, 10, 10, "child" },
        { "clipping off hides nothing", [](wf::CompositeObject* r) { AddClipped(r, false); }, 50, 50, "child" },
        { "higher z wins, whatever the insertion order",
            [](wf::CompositeObject* root) {
                AddBox(root, "high", 2);
                AddBox(root, "low", 1);
                // The z is raised after the box was added, so the order from insertion no longer
                // holds and 3 must beat 2.
                AddBox(root, "mid", 1)->SetZ(3);
            },
            50, 50, "mid" },
        { "equal z: the one added first is on top",
            [](wf::CompositeObject* root) {
                AddBox(root, "first", 0);
                AddBox(root, "second", 0);
            },
            50, 50, "first" },
        { "a miss finds nothing", [](wf::CompositeObject* root) { AddBox(root, "a", 0); }, 150, 50, "none" },
        { "children of z >= 0 come before their parent",
            [](wf::CompositeObject* root) {
                Box* parent = AddBox(root, "parent", 0);
                AddBox(parent, "child", 0);
            },
            50, 50, "child" },
        { "children of negative z come after their parent",
            [](wf::CompositeObject* root) {
                Box* parent = AddBox(root, "parent", 0);
                AddBox(parent, "under", -1);
            },
            50, 50, "parent" },
        { "negative z child is hit where its parent is not",
            [](wf::CompositeObject* root) {
                // The parent covers only 0 to 10 and misses (50, 50), so the search goes on to its
                // negative children, and -1 comes before -2.
                Box* parent = AddBox(root, "parent", 0, 0, 0, 10, 10);
                AddBox(parent, "under", -1);
                AddBox(parent, "under2", -2);
            },
            50, 50, "under" },
        { "invisible subtree is skipped",
            [](wf::CompositeObject* root) {
                AddBox(root, "below", 0);
                Box* hidden = AddBox(root, "hidden", 5);
                AddBox(hidden, "hiddenChild", 0);
                // Hiding the parent takes its child out too, though the child itself was never
                // hidden and the pair has the higher z.
                hidden->Hide();
            },
            50, 50, "below" },
        { "invisible child of negative z is skipped",
            [](wf::CompositeObject* root) {
                Box* parent = AddBox(root, "parent", 0, 0, 0, 10, 10);
                AddBox(parent, "hidden", -1)->Hide();
                AddBox(parent, "shown", -2);
            },
            50, 50, "shown" },
        { "paused elements are hit", [](wf::CompositeObject* root) { AddBox(root, "paused", 0)->SetPaused(true); }, 50,
            50, "paused" },
        { "ignoresMouse passes over the element but not its children",
            [](wf::CompositeObject* root) {
                AddBox(root, "below", 0);
                Box* glass = AddBox(root, "glass", 1);
                // At (50, 50) the inner box, which covers 40 to 60, is hit although its parent is
                // passed over. At (10, 10) in the next row it is missed, and the search falls
                // through to "below".
                glass->SetIgnoresMouse(true);
                AddBox(glass, "inner", 0, 40, 40, 20, 20);
            },
            50, 50, "inner" },
        { "ignoresMouse element beside its child",
            [](wf::CompositeObject* root) {
                AddBox(root, "below", 0);
                Box* glass = AddBox(root, "glass", 1);
                glass->SetIgnoresMouse(true);
                AddBox(glass, "inner", 0, 40, 40, 20, 20);
            },
            10, 10, "below" },
        { "a plain element is never hit, its children are searched",
            [](wf::CompositeObject* root) {
                // Element's own HitTest reports no hit, so the predicate rejects this one,
                // whatever its z. Its children are still searched.
                Element* plain = new Element;
                plain->SetName("plain");
                plain->SetZ(9);
                root->Add(plain);
                plain->Release();
                AddBox(plain, "leaf", 0);
            },
            50, 50, "leaf" },
        { "plain objects are passed over",
            [](wf::CompositeObject* root) {
                // Not an Element, so it cannot be handed to the predicate; its high z must not end
                // the search.
                wf::Object* timer = new wf::Object;
                timer->SetZ(10);
                root->Add(timer);
                timer->Release();
                AddBox(root, "box", 0);
            },
            50, 50, "box" },
        { "a clipping leaf is not hit outside its rectangle", AddClippingLeafOverBox, 50, 50, "below" },
        { "a clipping leaf is hit inside its rectangle", AddClippingLeafOverBox, 10, 10, "clipLeaf" },
        { "a leaf whose last child left is hit itself",
            [](wf::CompositeObject* root) {
                Box* parent = AddBox(root, "parent", 0);
                // No update pass runs between Destroy and the search, so a destroyed child has to
                // be passed over at once.
                AddBox(parent, "gone", 0)->Destroy();
            },
            50, 50, "parent" },
        { "a destroyed child is not hit",
            [](wf::CompositeObject* root) {
                AddBox(root, "below", 0);
                AddBox(root, "gone", 1)->Destroy();
            },
            50, 50, "below" },
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<wf::CompositeObject> root = ph::AdoptPointer(new wf::CompositeObject);
        c.build(root);
        // The point and the predicate must get the same coordinates, since the search cannot look
        // into the predicate to learn what it tests.
        EXPECT_EQ(NameOf(wf::FindTopmostElement(root, ph::Vec2(c.x, c.y), At(c.x, c.y))), c.expected);
    }
}

TEST(FindTopmostElementTest, RootIsReturnedOnlyWhenItIsAnElement)
{
    ph::AutoreleasePool pool;
    EXPECT_EQ(wf::FindTopmostElement(nullptr, At(0, 0)), nullptr);
    ph::Pointer<wf::Object> plain = ph::AdoptPointer(new wf::Object);
    // The predicate accepts everything, so the null result comes from the type of the root alone.
    EXPECT_EQ(wf::FindTopmostElement(plain, [](Element*) { return true; }), nullptr);
    ph::Pointer<wf::CompositeObject> app = ph::AdoptPointer(new wf::CompositeObject);
    EXPECT_EQ(wf::FindTopmostElement(app, [](Element*) { return true; }), nullptr);
    ph::Pointer<Box> box = ph::AdoptPointer(new Box("root", 0, 0, 1, 1));
    // (1, 1) is the far corner of the box, which still counts as a hit.
    EXPECT_EQ(wf::FindTopmostElement(box, At(1, 1)), box.Get());
}

TEST(FindTopmostElementTest, SortsAPendingZChangeFirst)
{
    ph::AutoreleasePool pool;
    ph::Pointer<wf::CompositeObject> root = ph::AdoptPointer(new wf::CompositeObject);
    AddBox(root, "a", 0);
    Box* b = AddBox(root, "b", 0);
    // At equal z the box added first wins. This search also runs before the change, so the next
    // one cannot rely on the order it found here.
    EXPECT_EQ(NameOf(wf::FindTopmostElement(root, At(1, 1))), "a");
    b->SetZ(1);
    EXPECT_EQ(NameOf(wf::FindTopmostElement(root, At(1, 1))), "b");
    // The search itself did the sorting; no update or render pass ran in between.
    EXPECT_FALSE(root->NeedsSort());
}

} // namespace
