#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/CompositeObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> updated;
std::set<std::string> alive;

// A composite that records its updates and lifetime and runs a scripted
// action inside its update, as a script callback would.
class Probe : public wf::CompositeObject {
public:
    explicit Probe(const std::string& probeName)
    {
        SetName(probeName);
        alive.insert(probeName);
    }
    ~Probe() override { alive.erase(GetName()); }

    bool Update(float dt) override
    {
        updated.push_back(GetName());
        bool keep = action ? action() : true;
        if (!keep)
            return false;
        return CompositeObject::Update(dt);
    }

    std::function<bool()> action;
};

std::vector<std::string> ChildNames(const wf::CompositeObject& parent)
{
    std::vector<std::string> names;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        wf::Object* child = parent.GetChildAt(i);
        names.push_back(child ? child->GetName() : "-");
    }
    return names;
}

// top holds root; root holds a, b, c, d, each held by its parent only.
struct Tree {
    ph::Pointer<Probe> top;
    Probe* root = nullptr;
    std::map<std::string, Probe*> p;

    Tree()
        : top(new Probe("top"), ph::adopt)
    {
        root = Make("root", top.Get());
        for (const char* n : { "a", "b", "c", "d" })
            Make(n, root);
    }
    Probe* Make(const std::string& n, wf::CompositeObject* parent)
    {
        auto* probe = new Probe(n);
        if (parent)
            parent->Add(probe);
        probe->Release();
        p[n] = probe;
        return probe;
    }
};

struct UpdateCase {
    const char* name;
    std::function<void(Tree&)> setup;
    std::vector<std::string> updates;
    std::vector<std::string> rootChildren;
    std::vector<std::string> aliveAfterDrain;
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdatePassTest : public ::testing::TestWithParam<UpdateCase> {
protected:
    void SetUp() override
    {
        updated.clear();
        alive.clear();
    }
};

TEST_P(UpdatePassTest, UpdatesReapsAndKeepsAlive)
{
    const UpdateCase& c = GetParam();
    Tree tree;
    {
        ph::AutoreleasePool setupPool;
        c.setup(tree);
    }
    {
        ph::AutoreleasePool tick;
        tree.top->UpdateChildren(0.016f);
        EXPECT_EQ(updated, c.updates);
        if (tree.root->Parent() == tree.top.Get()) {
            EXPECT_EQ(ChildNames(*tree.root), c.rootChildren);
            EXPECT_FALSE(tree.root->NeedsCompaction());
        }
    }
    std::vector<std::string> stillAlive(alive.begin(), alive.end());
    EXPECT_EQ(stillAlive, c.aliveAfterDrain);
    tree.top.Reset();
    EXPECT_TRUE(alive.empty());
}

const std::vector<std::string> everyone { "a", "b", "c", "d", "root", "top" };

std::vector<UpdateCase> updateCases {
    { "plain_pass", [](Tree&) {}, { "root", "a", "b", "c", "d" }, { "a", "b", "c", "d" }, everyone },
    { "child_returns_false", [](Tree& t) { t.p["b"]->action = [] { return false; }; }, { "root", "a", "b", "c", "d" },
        { "a", "c", "d" }, { "a", "c", "d", "root", "top" } },
    { "child_destroys_itself",
        [](Tree& t) {
            Probe* b = t.p["b"];
            b->action = [b] {
                b->Destroy();
                return true;
            };
        },
        { "root", "a", "b", "c", "d" }, { "a", "c", "d" }, { "a", "c", "d", "root", "top" } },
    { "child_destroys_earlier_sibling",
        [](Tree& t) {
            Probe* a = t.p["a"];
            t.p["c"]->action = [a] {
                a->Destroy();
                return true;
            };
        },
        { "root", "a", "b", "c", "d" }, { "b", "c", "d" }, { "b", "c", "d", "root", "top" } },
    { "child_destroys_later_sibling",
        [](Tree& t) {
            Probe* c = t.p["c"];
            t.p["b"]->action = [c] {
                c->Destroy();
                return true;
            };
        },
        { "root", "a", "b", "d" }, { "a", "b", "d" }, { "a", "b", "d", "root", "top" } },
    { "child_appends_sibling",
        [](Tree& t) {
            Probe* root = t.root;
            t.p["b"]->action = [root] {
                ph::Autorelease(new Probe("e"))->AttachTo(root);
                return true;
            };
        },
        { "root", "a", "b", "c", "d" }, { "a", "b", "c", "d", "e" }, { "a", "b", "c", "d", "e", "root", "top" } },
    { "nested_render_while_suspended",
        [](Tree& t) {
            Probe* a = t.p["a"];
            Probe* c = t.p["c"];
            Probe* top = t.top.Get();
            Probe* root = t.root;
            t.p["b"]->action = [=] {
                a->Destroy();
                c->SetZ(5);
                // A nested frame loop draws, and the render function
                // compacts and sorts, while this pass is suspended.
                top->RenderTree(1);
                root->Compact();
                root->SortChildren();
                return true;
            };
        },
        { "root", "a", "b", "c", "d" }, { "b", "c", "d" }, { "b", "c", "d", "root", "top" } },
    { "paused_and_dead_children",
        [](Tree& t) {
            t.p["a"]->SetPaused(true);
            t.p["a"]->action = [] { return false; };
            t.p["b"]->MarkDead();
            t.p["c"]->Stop();
            t.p["c"]->MarkDead();
        },
        { "root", "d" }, { "a", "d" }, { "a", "d", "root", "top" } },
    { "child_detaches_itself_and_returns_false",
        [](Tree& t) {
            Probe* b = t.p["b"];
            b->action = [b] {
                b->Detach();
                return false;
            };
        },
        { "root", "a", "b", "c", "d" }, { "a", "c", "d" }, { "a", "c", "d", "root", "top" } },
    { "child_moves_away_and_returns_false",
        [](Tree& t) {
            Probe* b = t.p["b"];
            Probe* top = t.top.Get();
            b->action = [b, top] {
                b->AttachTo(top);
                return false;
            };
        },
        { "root", "a", "b", "c", "d" }, { "a", "c", "d" }, everyone },
    { "child_clears_its_parent",
        [](Tree& t) {
            Probe* root = t.root;
            t.p["b"]->action = [root] {
                root->ClearChildren();
                return false;
            };
        },
        { "root", "a", "b" }, {}, { "root", "top" } },
    { "child_destroys_its_parent",
        [](Tree& t) {
            Probe* root = t.root;
            t.p["b"]->action = [root] {
                root->Destroy();
                return true;
            };
        },
        { "root", "a", "b", "c", "d" }, {}, { "top" } },
    { "grandchild_destroys_grandparent_subtree",
        [](Tree& t) {
            Probe* x = t.Make("x", t.p["a"]);
            Probe* root = t.root;
            x->action = [root] {
                root->Destroy();
                return false;
            };
        },
        { "root", "a", "x", "b", "c", "d" }, {}, { "top" } },
};

INSTANTIATE_TEST_SUITE_P(ObjectTree, UpdatePassTest, ::testing::ValuesIn(updateCases),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(UpdatePassTest, ChildAddedDuringPassIsUpdatedNextFrame)
{
    Tree tree;
    Probe* root = tree.root;
    bool added = false;
    tree.p["a"]->action = [&] {
        if (!added) {
            added = true;
            ph::Autorelease(new Probe("e"))->AttachTo(root);
        }
        return true;
    };
    ph::AutoreleasePool tick;
    root->UpdateChildren(0.f);
    EXPECT_EQ(updated, (std::vector<std::string> { "a", "b", "c", "d" }));
    updated.clear();
    root->UpdateChildren(0.f);
    EXPECT_EQ(updated, (std::vector<std::string> { "a", "b", "c", "d", "e" }));
}

TEST_F(UpdatePassTest, ChildInsertedBeforeOthersDuringPassWaitsForNextFrame)
{
    // Inserted in front of the child being updated, and between it and the
    // end: every child present at the start is updated once, the new ones not.
    for (int slot : { 0, 1, 3 }) {
        SCOPED_TRACE(slot);
        updated.clear();
        Tree tree;
        Probe* root = tree.root;
        bool added = false;
        tree.p["b"]->action = [&] {
            if (!added) {
                added = true;
                root->Insert(ph::Autorelease(new Probe("e")), slot);
            }
            return true;
        };
        ph::AutoreleasePool tick;
        root->UpdateChildren(0.f);
        EXPECT_EQ(updated, (std::vector<std::string> { "a", "b", "c", "d" }));
        updated.clear();
        root->UpdateChildren(0.f);
        EXPECT_EQ(5u, updated.size());
    }
}

TEST_F(UpdatePassTest, CompactionHandsDeadChildrenToTheOpenPool)
{
    Tree tree;
    Probe* a = tree.p["a"];
    {
        ph::AutoreleasePool pool;
        a->MarkDead();
        tree.root->DetachChildAt(1);
        tree.root->Compact();
        EXPECT_EQ(ChildNames(*tree.root), (std::vector<std::string> { "c", "d" }));
        EXPECT_EQ(a->Parent(), nullptr);
        // Still alive until the pool drains: its frame may be on the stack.
        EXPECT_EQ(alive.count("a"), 1u);
        EXPECT_EQ(alive.count("b"), 1u);
    }
    EXPECT_EQ(alive.count("a"), 0u);
    EXPECT_EQ(alive.count("b"), 0u);

    // With no pool open the references are released at once.
    tree.p["c"]->MarkDead();
    {
        ph::AutoreleasePool pool;
        tree.p["d"]->Detach();
    }
    tree.root->Compact();
    EXPECT_EQ(tree.root->GetChildCount(), 0);
    EXPECT_EQ(alive.count("c"), 0u);
}

// Leaving empties exactly the child's own slot however the list was
// reshaped before: insertions in front or in the middle, sorting,
// compaction, an insertion during an update pass.
TEST_F(UpdatePassTest, LeavingEmptiesTheChildsOwnSlotAfterTheListChanged)
{
    struct LeaveCase {
        const char* name;
        std::function<void(Tree&)> reshape;
        std::vector<std::string> leaving;
        std::vector<std::string> children;
    };
    const std::vector<LeaveCase> cases {
        { "untouched", [](Tree&) {}, { "d", "a" }, { "-", "b", "c", "-" } },
        { "inserted in front", [](Tree& t) { t.root->Insert(t.p["e"] = ph::Autorelease(new Probe("e")), 0); },
            { "c", "e" }, { "-", "a", "b", "-", "d" } },
        { "inserted in the middle",
            [](Tree& t) {
                t.root->Insert(t.p["e"] = ph::Autorelease(new Probe("e")), 2);
                t.root->Insert(t.p["f"] = ph::Autorelease(new Probe("f")), 1);
            },
            { "d", "b", "a" }, { "-", "f", "-", "e", "c", "-" } },
        { "sorted",
            [](Tree& t) {
                t.p["c"]->SetZ(5);
                t.p["b"]->SetZ(3);
                t.root->SortChildren();
            },
            { "a", "c" }, { "-", "b", "-", "d" } },
        { "compacted, then inserted",
            [](Tree& t) {
                t.p["a"]->Detach();
                t.root->Compact();
                t.root->Insert(ph::Autorelease(new Probe("e")), 1);
            },
            { "d", "b" }, { "-", "e", "c", "-" } },
        { "inserted in front during a pass",
            [](Tree& t) {
                Probe* root = t.root;
                t.p["b"]->action = [root] {
                    root->Insert(ph::Autorelease(new Probe("e")), 0);
                    return true;
                };
                root->UpdateChildren(0.f);
            },
            { "c", "a" }, { "e", "-", "b", "-", "d" } },
        { "moved to another parent and back",
            [](Tree& t) {
                t.p["b"]->AttachTo(t.top.Get());
                t.root->Insert(t.p["b"], 0);
            },
            { "d", "b" }, { "-", "a", "-", "c", "-" } },
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        ph::AutoreleasePool pool;
        c.reshape(tree);
        for (const std::string& name : c.leaving) {
            ASSERT_EQ(tree.p.count(name), 1u) << name;
            tree.p[name]->Detach();
        }
        EXPECT_EQ(ChildNames(*tree.root), c.children);
        for (const std::string& name : c.leaving)
            EXPECT_EQ(tree.p[name]->Parent(), nullptr);
    }
}

TEST_F(UpdatePassTest, DeadCompositeUpdatesNoChildren)
{
    Tree tree;
    ph::AutoreleasePool tick;
    tree.root->MarkDead();
    EXPECT_FALSE(tree.root->Update(0.f));
    EXPECT_EQ(updated, (std::vector<std::string> { "root" }));
}

} // namespace
