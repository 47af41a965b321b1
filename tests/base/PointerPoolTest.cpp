/*
 * Checks how references pass between raw pointers, autorelease pools and ph::Pointer. Tracked
 * objects append their names to one shared list as they die, so comparing that list shows both
 * which objects went and in what order; the fixture empties it before a test starts. Autorelease
 * hands a reference to the innermost open pool, which gives it back when the pool's scope ends.
 */
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> destroyed;

struct Tracked : ph::RefCounter {
    explicit Tracked(std::string n, Tracked* onDeath = nullptr)
        : name(std::move(n))
        , autoreleaseOnDeath(onDeath)
    {
    }
    ~Tracked() override
    {
        // Recorded before the handover below, so this object's name precedes that of the object it
        // passes on.
        destroyed.push_back(name);
        if (autoreleaseOnDeath)
            ph::Autorelease(autoreleaseOnDeath);
    }
    std::string name;
    Tracked* autoreleaseOnDeath;
};

// Reads the pointer it watches from its destructor.
struct Watcher : ph::RefCounter {
    // Must be set before the last release, as the destructor follows it without a check.
    ph::Pointer<Tracked>* observed = nullptr;
    ~Watcher() override { destroyed.push_back("watcher saw " + std::string(observed->Get() ? "object" : "null")); }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
};

TEST_F(PoolTest, DrainOrderAndRetention)
{
    Tracked* kept = nullptr;
    {
        ph::AutoreleasePool pool;
        ph::Autorelease(new Tracked("a"));
        kept = ph::Autorelease(new Tracked("b"));
        // A new object starts at count 1, and the pool takes over that reference. This raises b to
        // 2, so the drain leaves it at 1 while a and c die.
        kept->AddRef();
        ph::Autorelease(new Tracked("c"));
        EXPECT_EQ(pool.GetObjectCount(), 3u);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(kept->GetCount(), 1);
    kept->Release();
    EXPECT_EQ(destroyed.back(), "b");
    EXPECT_EQ(ph::AutoreleasePool::Current(), nullptr);
}

TEST_F(PoolTest, TwiceInOnePoolGivesTwoReleases)
{
    auto* t = new Tracked("twice");
    // The references from new and from AddRef pay for the two pool entries. Autorelease itself
    // leaves the count at 2; the drain then takes it to 0 and destroys the object once.
    t->AddRef();
    {
        ph::AutoreleasePool pool;
        ph::Autorelease(t);
        ph::Autorelease(t);
        EXPECT_EQ(t->GetCount(), 2);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string> { "twice" }));
}

TEST_F(PoolTest, NestedPoolsAndDestructorAutoreleaseGoesToEnclosing)
{
    {
        ph::AutoreleasePool outer;
        ph::Autorelease(new Tracked("outer"));
        {
            ph::AutoreleasePool inner;
            EXPECT_EQ(ph::AutoreleasePool::Current(), &inner);
            auto* orphan = new Tracked("orphan");
            // The orphan's one reference is handed over from a destructor that runs while the
            // inner pool drains. It has to land in outer, which then holds 2 objects and releases
            // them in the order they came in.
            ph::Autorelease(new Tracked("inner", orphan));
        }
        EXPECT_EQ(ph::AutoreleasePool::Current(), &outer);
        EXPECT_EQ(destroyed, (std::vector<std::string> { "inner" }));
        EXPECT_EQ(outer.GetObjectCount(), 2u);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string> { "inner", "outer", "orphan" }));
    EXPECT_EQ(ph::AutoreleasePool::Current(), nullptr);
}

TEST_F(PoolTest, NoPoolOpenKeepsTheReferenceAndLogs)
{
    testing_support::LogCapture log;
    auto* t = new Tracked("leak");
    EXPECT_EQ(ph::Autorelease(t), t);
    // With no pool to take it, the reference stays with the caller, hence the Release at the end.
    EXPECT_EQ(t->GetCount(), 1);
    EXPECT_TRUE(log.Contains("Autorelease without an open pool"));
    EXPECT_EQ(ph::Autorelease<Tracked>(nullptr), nullptr);
    t->Release();
}

TEST_F(PoolTest, PointerBorrowAdoptAndCopyCounts)
{
    auto* t = new Tracked("p");
    {
        // Adopting takes over the reference from new, so the count stays at 1; borrowing and
        // copying add one apiece.
        ph::Pointer<Tracked> adopted(t, ph::adopt);
        EXPECT_EQ(t->GetCount(), 1);
        ph::Pointer<Tracked> borrowed(t);
        EXPECT_EQ(t->GetCount(), 2);
        ph::Pointer<Tracked> copy(borrowed);
        EXPECT_EQ(t->GetCount(), 3);
        copy = t; // the object it already holds
        EXPECT_EQ(t->GetCount(), 3);
        copy = copy;
        EXPECT_EQ(t->GetCount(), 3);
        ph::Pointer<Tracked> moved(std::move(copy));
        EXPECT_TRUE(copy.IsNull());
        EXPECT_EQ(t->GetCount(), 3);
        // With copy emptied by the move and moved reset, adopted and borrowed hold the remaining 2
        // references.
        moved.Reset();
        EXPECT_EQ(t->GetCount(), 2);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string> { "p" }));
}

TEST_F(PoolTest, AssignmentStoresBeforeReleasingTheOld)
{
    ph::Pointer<Tracked> holder(new Tracked("old"), ph::adopt);
    // The watcher dies when "old" dies and reads the pointer in its destructor.
    auto* watcher = new Watcher;
    watcher->observed = &holder;
    struct Chain : Tracked {
        Chain(Watcher* w)
            : Tracked("chain")
            , w(w)
        {
        }
        // This body runs before the Tracked destructor that records the name, so the watcher's
        // entry comes ahead of "chain" in the list.
        ~Chain() override { w->Release(); }
        Watcher* w;
    };
    holder.Adopt(new Chain(watcher));
    holder = static_cast<Tracked*>(nullptr);
    // "old" went at the Adopt; the chain's destructor released the watcher,
    // which must see the pointer already null, never the dying object.
    EXPECT_EQ(destroyed, (std::vector<std::string> { "old", "watcher saw null", "chain" }));
}

} // namespace
