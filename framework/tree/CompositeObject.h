#pragma once

#include "base/Pointer.h"
#include "framework/tree/Object.h"

#include <vector>

namespace pr {
class RenderClipper;
}

namespace wf {

// An object with an ordered list of children, each held by one reference.
// A child that leaves empties its slot in place; the list is compacted and
// sorted (descending z) later, never while one of its passes is running.
// A nested frame loop may render (and so compact) while an update pass is
// suspended; the pass depth keeps that compaction until the pass ends.
// A leaving child's reference goes to the current pool, so one must be open:
//   { ph::AutoreleasePool pool; child->Destroy(); } // right: freed as the pool ends
//   child->Destroy();                               // wrong with no pool: kept, logged
class CompositeObject : public Object {
public:
    CompositeObject();
    // Orphans every child and drops its reference.
    ~CompositeObject() override;

    // Frame passes
    // False at once when dead; otherwise updates the children.
    bool Update(float dt) override;
    // Draws children with negative z, then itself, then the others.
    void RenderTree(int frameStamp) override;

    // Children
    // Appends the child (see Insert).
    void Add(Object* child) override;
    // Moves the child here before the slot index (clamped to the list).
    // Null, a child already here, and this composite or one of its
    // ancestors are refused; the last logs a warning.
    void Insert(Object* child, int index) override;
    // Empties the child's slot; its reference goes to the current pool.
    void Remove(Object* child) override;

    const CompositeObject* AsCompositeConst() const override;
    CompositeObject* AsComposite() override;
    // The object's clipping rectangle when its class has one, else null;
    // looked up once, on the first call after construction.
    const pr::RenderClipper* AsClipper() const;

    // Update pass: updates each unpaused child, reaps the dead and those
    // whose update returned false, then compacts. Children added during
    // the pass are first updated in the next one.
    void UpdateChildren(float dt);

    // First child with exactly this name, depth first in list order when
    // recursive; not retained, null when none.
    Object* GetChildByName(const ph::string& name, bool recursive) const;

    // List maintenance (both wait while a pass over this list is running)
    // Orders the children by descending z, keeping the order of equal z.
    void SortChildren();
    // Drops empty slots and dead children; their references go to the
    // current pool when one is open, else they are released here.
    void Compact();

    // Empties one slot (out of range or empty: nothing); the reference goes
    // to the current pool.
    void DetachChildAt(int index);
    // Orphans every child and releases the references directly.
    void ClearChildren();

    // Slots, empty ones included
    int GetChildCount() const { return static_cast<int>(children.size()); }
    // The child in the slot; null when the slot is empty or out of range.
    Object* GetChildAt(int index) const;

    bool NeedsSort() const { return needsSort; }
    bool NeedsCompaction() const { return needsCompaction; }
    // True while an update or render pass walks the list.
    bool IsInPass() const { return passDepth > 0; }

private:
    friend class Object;
    class PassScope;
    struct UpdateWalk;

    void DetachSlot(std::size_t index);
    // Brings the children's slot indices up to date.
    void RenumberSlots();

    // AsClipper's answer, once known.
    mutable const pr::RenderClipper* clipper = nullptr;
    mutable bool clipperKnown = false;
    bool needsSort = false;
    bool needsCompaction = false;
    // Passes over this list now running (nested frame loops nest them).
    int passDepth = 0;
    // The running update passes over this list, innermost first.
    UpdateWalk* updateWalk = nullptr;
    std::vector<ph::Pointer<Object>> children;
    // Insertions shift the slots after them; from here on the children's
    // slot indices may be stale.
    static constexpr std::size_t noStaleSlot = static_cast<std::size_t>(-1);
    std::size_t firstStaleSlot = noStaleSlot;
};

} // namespace wf
