#pragma once

#include "base/RefCounter.h"
#include "base/String.h"

#include <cstddef>
#include <cstdint>

namespace wf {

class CompositeObject;
class Element;

// A member of the scene tree: named, ordered by z among its siblings,
// visible, pausable, and dead once destroyed. Its parent owns it (one
// reference); the parent link is a plain back-pointer the parent clears.
class Object : public ph::RefCounter {
public:
    Object();
    ~Object() override;

    // Frame passes
    // Advances the object by dt seconds; false asks the parent to reap it.
    virtual bool Update(float dt);
    // Brings the transform up to date for the frame stamp, then draws.
    virtual void RenderTree(int frameStamp);
    // Draws the object itself.
    virtual void Render();

    // Children: a plain object has none, so these do nothing here.
    virtual void Add(Object* child);
    virtual void Insert(Object* child, int index);
    virtual void Remove(Object* child);

    // Pausing, overridable forms of SetPaused
    virtual void Stop();
    virtual void Go();

    // Recomputes the transforms for the frame stamp; true when they changed.
    virtual bool UpdateTransform(int frameStamp);
    // The object as a composite, null for a plain object.
    virtual const CompositeObject* AsCompositeConst() const;
    virtual CompositeObject* AsComposite();
    // The object as an element, null when it is none.
    virtual const Element* AsElementConst() const;
    virtual Element* AsElement();
    // Called right after the object joined a parent.
    virtual void OnAttached();

    // Name
    const ph::string& GetName() const { return name; }
    void SetName(const ph::string& newName) { name = newName; }

    // Depth among the siblings: higher z is drawn later and hit first.
    int GetZ() const { return z; }
    // Marks the parent for sorting when the value changes.
    void SetZ(int newZ);

    // Visibility: an invisible object's subtree is neither drawn nor hit.
    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    void Show() { visible = true; }
    void Hide() { visible = false; }

    // Pausing: a paused object is not updated, still drawn and hit.
    bool IsPaused() const { return paused; }
    void SetPaused(bool value) { paused = value; }

    // Death: a dead object is never updated again and leaves its parent at
    // the parent's next update pass.
    bool IsDead() const { return dead; }
    void MarkDead() { dead = true; }

    // Set when the local transform must be rebuilt (used by elements).
    bool IsTransformDirty() const { return transformDirty; }
    void SetTransformDirty(bool value) { transformDirty = value; }

    // Tree
    // The composite whose list holds the object; not retained, null when none.
    CompositeObject* Parent() const { return parent; }
    // True when the object is outer or lies in its subtree (false for null).
    bool IsWithin(const Object* outer) const;
    // Joins the parent (a plain object as parent does nothing; null does nothing).
    void AttachTo(Object* newParent);
    // Leaves the parent; the reference goes to the current autorelease pool.
    void Detach();
    // Marks the object dead and leaves the parent at once; it is released
    // when the current pool drains unless something else holds it.
    void Destroy();

    // Counts the changes to what objects inherit from their ancestors
    // (parent links, opacities); caches of inherited values compare it.
    static uint64_t GetInheritedStateVersion() { return inheritedStateVersion; }

protected:
    static void NoteInheritedStateChanged() { ++inheritedStateVersion; }

private:
    friend class CompositeObject;

    static inline uint64_t inheritedStateVersion = 1;

    bool dead = false;
    bool paused = false;
    bool visible = true;
    bool transformDirty = true;
    int z = 0;
    ph::string name;
    CompositeObject* parent = nullptr;
    // Index of the parent's slot holding the object; the parent keeps it.
    std::size_t slot = 0;
};

} // namespace wf
