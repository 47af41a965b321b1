/*
 * Checks the object tree: the order of drawing and hit testing, dirty transforms, lookup by name,
 * and that misuse leaves both links and lifetimes intact. Its Node elements record each render in
 * the global drawn and their existence in the global alive, which the tests clear before relying
 * on them. Draw order is compared with a separate model that sorts name and z pairs. The misuse
 * cases each run on a small fresh tree, and afterwards no node may be left alive.
 */
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Element.h"
#include "framework/tree/FindTopmostElement.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Both are keyed by node name. Two living nodes of one name share a single entry in alive, and the
// first to die removes it, so lifetime checks need distinct names.
std::vector<std::string> drawn;
std::set<std::string> alive;

// Records its drawing and lifetime; its transform "changes" on demand. An
// element, so the hit test walks it.
class Node : public wf::Element {
public:
    explicit Node(const std::string& nodeName)
    {
        SetName(nodeName);
        alive.insert(nodeName);
    }
    // Erases by the current name; renaming a node after construction would leave its old entry
    // behind.
    ~Node() override { alive.erase(GetName()); }
    void Render() override { drawn.push_back(GetName()); }
    // The result tells RenderTree whether this node's transform changed, which decides whether its
    // direct children become dirty.
    bool UpdateTransform(int) override { return transformChanges; }

    bool transformChanges = false;
};

Node* AddNode(wf::CompositeObject* parent, const std::string& name, int z = 0)
{
    auto* node = new Node(name);
    node->SetZ(z);
    if (parent)
        parent->Add(node);
    // Drops the reference from new, so the parent is the sole owner. The returned pointer is
    // borrowed and stays valid only while something in the tree holds the node.
    node->Release();
    return node;
}

// The order in which the application's hit test tries the elements, from
// a predicate that accepts none.
std::vector<std::string> HitOrder(wf::CompositeObject& parent)
{
    std::vector<std::string> order;
    // Refusing every element forces the search through all candidates, so the list shows the full
    // order and the search itself ends with null.
    wf::Element* hit = wf::FindTopmostElement(&parent, [&](wf::Element* e) {
        order.push_back(e->GetName());
        return false;
    });
    EXPECT_EQ(hit, nullptr);
    return order;
}

struct Entry {
    std::string name;
    int z;
};

// Back to front from a list order: ascending z, later in the list first at
// equal z, the parent just before the first z >= 0.
std::vector<std::string> ExpectedDrawOrder(const std::vector<Entry>& listOrder, const std::string& parent)
{
    // Reversing before a stable sort puts later list entries first at equal z. For c0 (0), c1
    // (-1), c2 (0) the reversed list is c2, c1, c0 and the sorted one c1, c2, c0; with the parent
    // before the first z that is not negative, the result is c1, parent, c2, c0.
    std::vector<Entry> order(listOrder.rbegin(), listOrder.rend());
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    std::vector<std::string> names;
    bool parentDrawn = false;
    for (const Entry& e : order) {
        if (!parentDrawn && e.z >= 0) {
            names.push_back(parent);
            parentDrawn = true;
        }
        names.push_back(e.name);
    }
    // Reached when there are no children or all have a negative z: the parent is then drawn last,
    // on top of them.
    if (!parentDrawn)
        names.push_back(parent);
    return names;
}

struct OrderCase {
    const char* name;
    int count;
    std::function<int(int)> z;
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise it would dump
// the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    void SetUp() override
    {
        drawn.clear();
        alive.clear();
    }
};

TEST_P(DrawOrderTest, DrawsBackToFrontAndHitsInReverse)
{
    const OrderCase& c = GetParam();
    ph::AutoreleasePool pool;
    ph::Pointer<Node> parent(new Node("parent"), ph::adopt);
    std::vector<Entry> model;
    for (int i = 0; i < c.count; ++i) {
        model.push_back({ "c" + std::to_string(i), c.z(i) });
        AddNode(parent.Get(), model.back().name, model.back().z);
    }

    parent->RenderTree(1);
    EXPECT_EQ(drawn, ExpectedDrawOrder(model, "parent"));
    std::vector<std::string> hits = HitOrder(*parent);
    // The comparison includes the parent, which takes its place among its children in the hit
    // order as well.
    EXPECT_EQ(hits, std::vector<std::string>(drawn.rbegin(), drawn.rend()));

    // Re-sorting keeps the current list order among equal z.
    std::stable_sort(model.begin(), model.end(), [](const Entry& a, const Entry& b) { return a.z > b.z; });
    // After the sort above, the model mirrors the child list as the first render left it, highest
    // z first. Raising every third entry by 2 also moves children across the parent: in mixed_10
    // the entry at index 9 goes from -2 to 0, from behind the parent to in front of it.
    for (std::size_t i = 0; i < model.size(); i += 3) {
        model[i].z = model[i].z + 2;
        parent->GetChildByName(model[i].name, false)->SetZ(model[i].z);
    }
    // One leaves and one arrives between the frames.
    parent->GetChildByName(model[1].name, false)->Destroy();
    model.erase(model.begin() + 1);
    // Added at the end of the list, so among children with z 0 this one is drawn first.
    model.push_back({ "late", 0 });
    AddNode(parent.Get(), "late", 0);

    drawn.clear();
    parent->RenderTree(2);
    EXPECT_EQ(drawn, ExpectedDrawOrder(model, "parent"));
    // One child left and one came, so the count is back at the start. A slot still empty after
    // Destroy would add one, so this also shows that the render compacted the list.
    EXPECT_EQ(parent->GetChildCount(), c.count);
    EXPECT_FALSE(parent->NeedsSort());
}

// The mixed formula runs through -2, 0, 2, -1, 1 and repeats, so longer lists have many equal z
// values. The equal cases rest on stability alone, and the negative ones put the parent last. Both
// lengths matter because an unstable sort may happen to keep the order of equal keys in a short
// list.
std::vector<OrderCase> orderCases {
    { "mixed_10", 10, [](int i) { return (i * 7) % 5 - 2; } },
    { "mixed_40", 40, [](int i) { return (i * 7) % 5 - 2; } },
    { "equal_10", 10, [](int) { return 0; } },
    { "equal_40", 40, [](int) { return 0; } },
    { "negative_10", 10, [](int i) { return -1 - i % 3; } },
    { "negative_40", 40, [](int i) { return -1 - i % 3; } },
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ObjectTree, DrawOrderTest, ::testing::ValuesIn(orderCases),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A plain test on the parametrised fixture: SetUp runs as usual, but GetParam has no value here
// and must not be called.
TEST_F(DrawOrderTest, InvisibleSubtreesAreSkippedAndMovedParentsDirtyChildren)
{
    ph::AutoreleasePool pool;
    ph::Pointer<Node> parent(new Node("parent"), ph::adopt);
    Node* hidden = AddNode(parent.Get(), "hidden", 1);
    AddNode(hidden, "under_hidden");
    Node* shown = AddNode(parent.Get(), "shown", -1);
    Node* leaf = AddNode(shown, "leaf");
    hidden->Hide();

    parent->RenderTree(1);
    // The child with z -1 is drawn before the parent and brings its leaf along; the hidden one
    // drops out with its whole subtree.
    EXPECT_EQ(drawn, (std::vector<std::string> { "shown", "leaf", "parent" }));

    for (int i = 0; i < parent->GetChildCount(); ++i)
        parent->GetChildAt(i)->SetTransformDirty(false);
    leaf->SetTransformDirty(false);
    parent->RenderTree(2);
    EXPECT_FALSE(shown->IsTransformDirty());
    // Only the parent reports a change. Its direct children become dirty, the hidden one included,
    // but leaf does not, because shown itself reports no change.
    parent->transformChanges = true;
    parent->RenderTree(3);
    EXPECT_TRUE(shown->IsTransformDirty());
    EXPECT_TRUE(hidden->IsTransformDirty());
    EXPECT_FALSE(leaf->IsTransformDirty());
}

TEST(ObjectTree, IsWithinHoldsForTheObjectAndItsSubtreeOnly)
{
    alive.clear();
    ph::AutoreleasePool pool;
    ph::Pointer<Node> root(new Node("root"), ph::adopt);
    Node* a = AddNode(root.Get(), "a");
    Node* ax = AddNode(a, "ax");
    Node* b = AddNode(root.Get(), "b");
    EXPECT_TRUE(ax->IsWithin(ax));
    EXPECT_TRUE(ax->IsWithin(a));
    EXPECT_TRUE(ax->IsWithin(root.Get()));
    EXPECT_FALSE(a->IsWithin(ax));
    EXPECT_FALSE(ax->IsWithin(b));
    EXPECT_FALSE(ax->IsWithin(nullptr));
}

TEST(ObjectTree, GetChildByName)
{
    alive.clear();
    ph::AutoreleasePool pool;
    ph::Pointer<Node> root(new Node("root"), ph::adopt);
    Node* a = AddNode(root.Get(), "a");
    Node* ax = AddNode(a, "ax");
    Node* deep = AddNode(ax, "target");
    AddNode(root.Get(), "b");
    Node* direct = AddNode(root.Get(), "target");
    auto* plain = new wf::Object;
    // A plain object that is not an element; lookup by name has to find it among the nodes too.
    plain->SetName("plain");
    plain->AttachTo(root.Get());
    plain->Release();

    // The flag chooses between direct children and the whole subtree. The deep search finishes the
    // branch of a before it reaches later siblings, so the target under ax wins over the one
    // directly below root.
    EXPECT_EQ(root->GetChildByName("target", false), direct);
    EXPECT_EQ(root->GetChildByName("target", true), deep);
    EXPECT_EQ(root->GetChildByName("ax", false), nullptr);
    EXPECT_EQ(root->GetChildByName("ax", true), ax);
    EXPECT_EQ(root->GetChildByName("plain", true), plain);
    EXPECT_EQ(root->GetChildByName("Target", true), nullptr);
    EXPECT_EQ(root->GetChildByName("", true), nullptr);
    // The search covers descendants only and never returns the object it starts from.
    EXPECT_EQ(root->GetChildByName("root", true), nullptr);

    // Dead children still in the list are found; emptied slots are not.
    direct->MarkDead();
    EXPECT_EQ(root->GetChildByName("target", false), direct);
    // Removes the whole branch, so the deep target is out of reach and the recursive search now
    // arrives at the direct one.
    a->Detach();
    EXPECT_EQ(root->GetChildByName("target", true), direct);
    EXPECT_EQ(root->GetChildByName("ax", true), nullptr);
}

// Parent p (held by the test) with child c (held by p only), grandchild g;
// q is a second root.
struct Misuse {
    ph::Pointer<Node> p { new Node("p"), ph::adopt };
    ph::Pointer<Node> q { new Node("q"), ph::adopt };
    // Members are initialised in the order of declaration: p has to exist before c is added to it,
    // and c before g.
    Node* c = AddNode(p.Get(), "c");
    Node* g = AddNode(c, "g");
};

std::vector<std::string> Names(const wf::CompositeObject& parent)
{
    std::vector<std::string> names;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        wf::Object* child = parent.GetChildAt(i);
        // An empty slot still counts in GetChildCount and gives a null child; "-" makes such holes
        // visible in comparisons.
        names.push_back(child ? child->GetName() : "-");
    }
    return names;
}

struct MisuseCase {
    const char* name;
    std::function<void(Misuse&)> run;
    bool warns;
};

void PrintTo(const MisuseCase& c, std::ostream* os)
{
    *os << c.name;
}

class MisuseTest : public ::testing::TestWithParam<MisuseCase> {
protected:
    void SetUp() override
    {
        alive.clear();
        // The verbosity is global to the process, so TearDown sets it back to 0 for the tests that
        // follow.
        ph::logVerbosity = 4;
    }
    void TearDown() override { ph::logVerbosity = 0; }
};

const char* const selfInsertLine = "WARN: Object \"p\" cannot be inserted into itself or one of its descendants";

TEST_P(MisuseTest, TreeStaysSound)
{
    testing_support::LogCapture log;
    {
        // The pool is declared before the tree, so the tree is released first and the pool drains
        // after it. Only when both are gone does an entry in alive mean a leaked node.
        ph::AutoreleasePool pool;
        Misuse m;
        GetParam().run(m);
    }
    // Works both ways: cases that are not meant to warn fail if the line turns up.
    EXPECT_EQ(log.Has(selfInsertLine), GetParam().warns);
    EXPECT_TRUE(alive.empty());
}

std::vector<MisuseCase> misuseCases {
    { "nil_children",
        [](Misuse& m) {
            m.p->Add(nullptr);
            m.p->Insert(nullptr, 0);
            m.p->Remove(nullptr);
            // Attaching to null is ignored and is not a way to detach: c stays with p.
            m.c->AttachTo(nullptr);
            EXPECT_EQ(Names(*m.p), (std::vector<std::string> { "c" }));
            EXPECT_EQ(m.c->Parent(), m.p.Get());
        },
        false },
    { "insert_into_itself",
        [](Misuse& m) {
            m.p->Add(m.p.Get());
            m.p->AttachTo(m.p.Get());
            EXPECT_EQ(m.p->Parent(), nullptr);
            EXPECT_EQ(Names(*m.p), (std::vector<std::string> { "c" }));
        },
        true },
    { "insert_into_descendant",
        [](Misuse& m) {
            // g sits two levels below p, so checking only the direct parent would not catch this
            // cycle.
            m.g->Add(m.p.Get());
            m.p->AttachTo(m.c);
            m.c->Insert(m.p.Get(), 0);
            EXPECT_EQ(m.p->Parent(), nullptr);
            EXPECT_EQ(Names(*m.c), (std::vector<std::string> { "g" }));
            EXPECT_EQ(Names(*m.g), (std::vector<std::string> {}));
        },
        true },
    { "move_child_held_only_by_old_parent",
        [](Misuse& m) {
            AddNode(m.q.Get(), "q0");
            // The old parent holds the only reference, so the move must secure c before p lets go,
            // or c would be destroyed on the way.
            EXPECT_EQ(m.c->GetCount(), 1);
            m.c->AttachTo(m.q.Get());
            // The move leaves a hole in the old parent's list, which stays there until Compact
            // removes it.
            EXPECT_EQ(Names(*m.p), (std::vector<std::string> { "-" }));
            EXPECT_EQ(Names(*m.q), (std::vector<std::string> { "q0", "c" }));
            EXPECT_EQ(m.c->Parent(), m.q.Get());
            EXPECT_EQ(m.g->Parent(), m.c);
            m.p->Compact();
            EXPECT_EQ(m.p->GetChildCount(), 0);
            EXPECT_EQ(alive.count("c"), 1u);
        },
        false },
    { "insert_existing_child_keeps_slot",
        [](Misuse& m) {
            AddNode(m.p.Get(), "d");
            // Adding d marks the list as unsorted; sorting first makes the last check show that
            // re-inserting a present child marks nothing.
            m.p->SortChildren();
            m.p->Insert(m.p->GetChildAt(1), 0);
            m.c->AttachTo(m.p.Get());
            EXPECT_EQ(Names(*m.p), (std::vector<std::string> { "c", "d" }));
            EXPECT_FALSE(m.p->NeedsSort());
        },
        false },
    { "indices_out_of_range",
        [](Misuse& m) {
            auto* x = new Node("x");
            auto* y = new Node("y");
            // Positions are clamped: 100 puts x at the end, giving c, x, and -3 puts y at the
            // front, giving y, c, x. The indices -1, 3 and 1000 then all lie outside 0 to 2, and
            // detaching there does nothing.
            m.p->Insert(x, 100);
            m.p->Insert(y, -3);
            x->Release();
            y->Release();
            m.p->DetachChildAt(-1);
            m.p->DetachChildAt(3);
            m.p->DetachChildAt(1000);
            EXPECT_EQ(m.p->GetChildAt(-1), nullptr);
            EXPECT_EQ(m.p->GetChildAt(3), nullptr);
            EXPECT_EQ(Names(*m.p), (std::vector<std::string> { "y", "c", "x" }));
        },
        false },
    { "remove_and_detach_strangers",
        [](Misuse& m) {
            // g is a grandchild of p, and Remove acts on direct children only. A wrong removal
            // would leave a hole, which the compaction check would show.
            m.p->Remove(m.g);
            m.q->Detach();
            m.q->Destroy();
            EXPECT_TRUE(m.q->IsDead());
            EXPECT_EQ(Names(*m.c), (std::vector<std::string> { "g" }));
            EXPECT_FALSE(m.p->NeedsCompaction());
        },
        false },
    { "attach_to_plain_object",
        [](Misuse& m) {
            ph::Pointer<wf::Object> plain(new wf::Object, ph::adopt);
            // Tried from both sides, since a plain object takes no children whichever call makes
            // the link.
            m.q->AttachTo(plain.Get());
            plain->Add(m.q.Get());
            EXPECT_EQ(m.q->Parent(), nullptr);
        },
        false },
    { "child_outlives_destroyed_parent",
        [](Misuse& m) {
            // This constructor adds a reference of its own, so c survives when p is destroyed and
            // must then see a null parent. Detach and Destroy without a parent may not release
            // anything, hence the final count of 1.
            ph::Pointer<Node> held(m.c);
            m.p.Reset();
            EXPECT_EQ(alive.count("p"), 0u);
            EXPECT_EQ(held->Parent(), nullptr);
            held->Detach();
            held->Destroy();
            EXPECT_EQ(held->GetCount(), 1);
        },
        false },
    { "same_z_does_not_resort",
        [](Misuse& m) {
            m.p->SortChildren();
            // AddNode gave c the z 0 already, so setting it again changes nothing and must not
            // request a sort.
            m.c->SetZ(0);
            EXPECT_FALSE(m.p->NeedsSort());
            m.c->SetZ(3);
            EXPECT_TRUE(m.p->NeedsSort());
        },
        false },
};

INSTANTIATE_TEST_SUITE_P(ObjectTree, MisuseTest, ::testing::ValuesIn(misuseCases),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

} // namespace
