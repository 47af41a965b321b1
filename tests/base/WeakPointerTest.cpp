/*
 * Checks that ph::WeakPointer takes no reference and reads null once its object is gone, or
 * already while the object's own destructor runs. The objects derive from ph::RefCounter and die
 * through Release or at the end of a scope; both ways have to clear the links. Further tests link
 * through an interface, drop links and objects in mixed orders, and make links late, again or from
 * themselves.
 */
#include "base/WeakPointer.h"
#include "base/Pointer.h"
#include "base/RefCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual int Id() const { return 7; }
};

struct Node : ph::RefCounter, Listener {
    ph::WeakPointer<Node>* watched = nullptr;
    // Switches the probe in the destructor on. Set watched along with it, because that pointer is
    // followed without a check.
    std::string* seenFromDestructor = nullptr;
    ~Node() override
    {
        if (seenFromDestructor)
            *seenFromDestructor = watched->Get() ? "object" : "null";
    }
};

struct PlainListener : Listener { };

TEST(WeakPointerTest, ReadsNullOnceTheObjectIsGone)
{
    Node* node = new Node;
    ph::WeakPointer<Node> a(node);
    ph::WeakPointer<Node> b = a;
    ph::WeakPointer<Node> c;
    c = node;
    EXPECT_EQ(node->GetCount(), 1) << "weak links take no reference";
    EXPECT_EQ(a.Get(), node);
    EXPECT_EQ(b.Get(), node);
    EXPECT_EQ(c.Get(), node);

    node->Release();
    // The three links were made from a pointer, by copying and by assignment, and one release has
    // to clear them together.
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_TRUE(c.IsNull());
    EXPECT_FALSE(static_cast<bool>(c));

    // Copies of a dead link stay null; reassigning revives nothing.
    ph::WeakPointer<Node> d = b;
    EXPECT_EQ(d.Get(), nullptr);
    // The allocator may give this node the address of the one just freed, yet a must go on reading
    // null.
    Node* other = new Node;
    d = other;
    EXPECT_EQ(d.Get(), other);
    EXPECT_EQ(a.Get(), nullptr);
    other->Release();
    EXPECT_EQ(d.Get(), nullptr);
}

TEST(WeakPointerTest, NullInsideTheDyingObjectsOwnDestructor)
{
    std::string seen;
    Node* node = new Node;
    ph::WeakPointer<Node> link(node);
    node->watched = &link;
    node->seenFromDestructor = &seen;
    node->Release();
    // Clearing links in the base class destructor would be too late for this: ~Node's body runs
    // before it and would record "object".
    EXPECT_EQ(seen, "null");
}

TEST(WeakPointerTest, ObjectsDestroyedWithoutReleaseClearTheirLinks)
{
    ph::WeakPointer<Node> link;
    {
        // This node never goes through Release, so clearing links there alone would leave one
        // pointing at a dead stack object.
        Node local;
        link = &local;
        EXPECT_EQ(link.Get(), &local);
    }
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(WeakPointerTest, InterfaceOfACountedObjectIsTracked)
{
    Node* node = new Node;
    ph::WeakPointer<Listener> link(static_cast<Listener*>(node));
    ASSERT_NE(link.Get(), nullptr);
    EXPECT_EQ(link->Id(), 7);
    // The link returns the Listener part of the node as it was given, not the start of the node.
    EXPECT_EQ(link.Get(), static_cast<Listener*>(node));
    node->Release();
    EXPECT_EQ(link.Get(), nullptr);

    // Nothing tells when a plain object dies, so it is never linked.
    PlainListener plain;
    // PlainListener has no RefCounter base, so the link reads null even while the object is alive.
    ph::WeakPointer<Listener> untracked(&plain);
    EXPECT_EQ(untracked.Get(), nullptr);
}

TEST(WeakPointerTest, LinksOutliveAndPrecedeTheirObjectsInAnyOrder)
{
    // Weak pointers dropped before, and after, their objects; a recycled
    // address must not bring an old link back to life.
    std::vector<std::unique_ptr<ph::WeakPointer<Node>>> links;
    std::vector<Node*> nodes;
    for (int i = 0; i < 50; ++i) {
        nodes.push_back(new Node);
        links.push_back(std::make_unique<ph::WeakPointer<Node>>(nodes.back()));
        // Node k is watched by slot 2k, made from the pointer, and by slot 2k + 1, a copy of that
        // link.
        links.push_back(std::make_unique<ph::WeakPointer<Node>>(*links.back()));
    }
    // With i even, slots 0, 4, 8 and so on up to 96 go. Every second node loses its first link
    // while the copy in the next slot stays.
    for (int i = 0; i < 50; i += 2)
        links[i * 2].reset();
    for (int i = 0; i < 50; ++i)
        nodes[i]->Release();
    for (auto& link : links) {
        if (link) {
            EXPECT_EQ(link->Get(), nullptr);
        }
    }
    // May sit at the address of one of the 50 released nodes, so the old links are read once more
    // with it alive.
    Node* fresh = new Node;
    for (auto& link : links) {
        if (link) {
            EXPECT_EQ(link->Get(), nullptr);
        }
    }
    ph::WeakPointer<Node> freshLink(fresh);
    EXPECT_EQ(freshLink.Get(), fresh);
    // Dropping dead links must not take away the live link of an object that now has their
    // address.
    links.clear();
    EXPECT_EQ(freshLink.Get(), fresh);
    fresh->Release();
    EXPECT_EQ(freshLink.Get(), nullptr);
}

TEST(WeakPointerTest, ALinkIsMadeAgainAfterTheLastOneWasDropped)
{
    Node* node = new Node;
    {
        ph::WeakPointer<Node> first(node);
        EXPECT_EQ(first.Get(), node);
    }
    // The node outlived its only link, so linking has to work again from whatever the first one
    // left behind, and the release must still clear it.
    ph::WeakPointer<Node> second(node);
    EXPECT_EQ(second.Get(), node);
    node->Release();
    EXPECT_EQ(second.Get(), nullptr);
}

// A weak pointer taken while the object is being destroyed reads null
// once the destruction is over, and outlives the object safely.
struct Recorder : ph::RefCounter {
    std::unique_ptr<ph::WeakPointer<Recorder>>* out = nullptr;
    // The link is stored outside the object, so it can be read after the object's memory is gone.
    // out must be set before the release.
    ~Recorder() override { *out = std::make_unique<ph::WeakPointer<Recorder>>(this); }
};

TEST(WeakPointerTest, ALinkTakenDuringDestructionReadsNullAfterIt)
{
    std::unique_ptr<ph::WeakPointer<Recorder>> late;
    Recorder* recorder = new Recorder;
    recorder->out = &late;
    recorder->Release();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Get(), nullptr);
}

TEST(WeakPointerTest, SelfAssignmentKeepsTheLink)
{
    Node* node = new Node;
    ph::WeakPointer<Node> link(node);
    ph::WeakPointer<Node>& same = link;
    // Both sides are the same object. An assignment that dropped the target's link before reading
    // the source would end up null.
    link = same;
    EXPECT_EQ(link.Get(), node);
    node->Release();
    EXPECT_EQ(link.Get(), nullptr);
}

} // namespace
