#include "framework/tree/CompositeObject.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "render/RenderClipper.h"

#include <algorithm>
#include <utility>

namespace wf {

namespace {

// Hands one reference of the object to the current pool.
void AutoreleaseReference(Object* object)
{
    object->AddRef();
    ph::Autorelease(object);
}

bool HigherZ(const ph::Pointer<Object>& a, const ph::Pointer<Object>& b)
{
    return a->GetZ() > b->GetZ();
}

// Short lists are sorted in place; the per-frame case is an already
// sorted list, which this walks once.
constexpr std::size_t insertionSortLimit = 32;

void InsertionSort(std::vector<ph::Pointer<Object>>& list)
{
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!HigherZ(list[i], list[i - 1]))
            continue;
        ph::Pointer<Object> moving(std::move(list[i]));
        std::size_t j = i;
        while (j > 0 && HigherZ(moving, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(moving);
    }
}

} // namespace

// Counts a pass over the list for as long as it lives.
class CompositeObject::PassScope {
public:
    explicit PassScope(CompositeObject& owner)
        : owner(owner)
    {
        ++owner.passDepth;
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    ~PassScope() { --owner.passDepth; }

private:
    CompositeObject& owner;
};

// Where an update pass over the list is. An insertion shifts it, so each
// child there at the start is updated once and a new one waits a pass.
struct CompositeObject::UpdateWalk {
    std::size_t index = 0;
    std::size_t end = 0;
    // Inserted inside the rest of the walk.
    std::vector<const Object*> added;
    UpdateWalk* outer = nullptr;
};

CompositeObject::CompositeObject() = default;

CompositeObject::~CompositeObject()
{
    ClearChildren();
}

bool CompositeObject::Update(float dt)
{
    if (IsDead())
        return false;
    UpdateChildren(dt);
    return !IsDead();
}

void CompositeObject::RenderTree(int frameStamp)
{
    if (needsSort) {
        Compact();
        SortChildren();
    }
    PassScope pass(*this);
    const int n = GetChildCount();
    if (UpdateTransform(frameStamp)) {
        for (const ph::Pointer<Object>& child : children) {
            if (child)
                child->transformDirty = true;
        }
    }
    // Back to front: negative z, then this object, then the rest.
    int i = n - 1;
    for (; i >= 0; --i) {
        Object* child = GetChildAt(i);
        if (!child)
            continue;
        if (child->z >= 0)
            break;
        if (child->visible)
            child->RenderTree(frameStamp);
    }
    Render();
    for (; i >= 0; --i) {
        Object* child = GetChildAt(i);
        if (child && child->visible)
            child->RenderTree(frameStamp);
    }
}

void CompositeObject::Add(Object* child)
{
    Insert(child, GetChildCount());
}

void CompositeObject::Insert(Object* child, int index)
{
    if (!child || child->parent == this)
        return;
    for (const CompositeObject* up = this; up; up = up->parent) {
        if (up == child) {
            PH_LOG(1, "Object \"" << child->name << "\" cannot be inserted into itself or one of its descendants");
            return;
        }
    }
    // Keeps the child alive when its old parent held the only reference.
    ph::Pointer<Object> moving(child);
    if (child->parent)
        child->parent->Remove(child);
    const std::size_t slot = std::min(static_cast<std::size_t>(std::max(index, 0)), children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(slot), moving);
    child->slot = slot;
    if (slot + 1 < children.size())
        firstStaleSlot = std::min(firstStaleSlot, slot + 1);
    for (UpdateWalk* walk = updateWalk; walk; walk = walk->outer) {
        if (slot <= walk->index) {
            ++walk->index;
            ++walk->end;
        } else if (slot < walk->end) {
            ++walk->end;
            walk->added.push_back(child);
        }
    }
    child->parent = this;
    NoteInheritedStateChanged();
    child->OnAttached();
    moving.Reset();
    needsSort = true;
}

void CompositeObject::Remove(Object* child)
{
    // Only a child here holds this composite as its parent.
    if (!child || child->parent != this)
        return;
    if (child->slot >= children.size() || children[child->slot].Get() != child)
        RenumberSlots();
    if (child->slot < children.size() && children[child->slot].Get() == child)
        DetachSlot(child->slot);
}

const CompositeObject* CompositeObject::AsCompositeConst() const
{
    return this;
}

CompositeObject* CompositeObject::AsComposite()
{
    return this;
}

const pr::RenderClipper* CompositeObject::AsClipper() const
{
    if (!clipperKnown) {
        clipper = dynamic_cast<const pr::RenderClipper*>(this);
        clipperKnown = true;
    }
    return clipper;
}

void CompositeObject::UpdateChildren(float dt)
{
    // Most sprites have no children: nothing to walk.
    if (children.empty()) {
        Compact();
        return;
    }
    {
        PassScope pass(*this);
        UpdateWalk walk;
        walk.end = children.size();
        walk.outer = updateWalk;
        updateWalk = &walk;
        // Callbacks may empty, clear or grow the list: every index is
        // checked again, and a child is detached only from its own slot.
        for (std::size_t& i = walk.index; i < walk.end && i < children.size(); ++i) {
            Object* child = children[i].Get();
            if (!child)
                continue;
            if (!walk.added.empty() && std::find(walk.added.begin(), walk.added.end(), child) != walk.added.end())
                continue;
            if (child->dead) {
                DetachSlot(i);
                continue;
            }
            if (child->paused)
                continue;
            ph::Pointer<Object> updating(child);
            if (child->Update(dt))
                continue;
            if (i < children.size() && children[i].Get() == child)
                DetachSlot(i);
            else if (child->parent == this)
                Remove(child);
        }
        updateWalk = walk.outer;
    }
    Compact();
}

Object* CompositeObject::GetChildByName(const ph::string& name, bool recursive) const
{
    for (const ph::Pointer<Object>& slot : children) {
        Object* child = slot.Get();
        if (!child)
            continue;
        if (child->name == name)
            return child;
        if (recursive) {
            if (const CompositeObject* composite = child->AsComposite()) {
                if (Object* found = composite->GetChildByName(name, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void CompositeObject::SortChildren()
{
    if (passDepth > 0)
        return;
    Compact();
    if (children.size() <= insertionSortLimit)
        InsertionSort(children);
    else
        std::stable_sort(children.begin(), children.end(), HigherZ);
    firstStaleSlot = 0;
    RenumberSlots();
    needsSort = false;
}

void CompositeObject::Compact()
{
    if (!needsCompaction || passDepth > 0)
        return;
    std::vector<ph::Pointer<Object>> dropped;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Object* child = children[i].Get();
        if (!child)
            continue;
        if (child->dead) {
            child->parent = nullptr;
            NoteInheritedStateChanged();
            dropped.push_back(std::move(children[i]));
            continue;
        }
        if (kept != i)
            children[kept] = std::move(children[i]);
        child->slot = kept;
        ++kept;
    }
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(kept), children.end());
    firstStaleSlot = noStaleSlot;
    needsCompaction = false;
    // A dead child may still have a frame on the stack: with a pool open
    // it lives until the pool drains.
    if (ph::AutoreleasePool::Current()) {
        for (const ph::Pointer<Object>& child : dropped)
            AutoreleaseReference(child.Get());
    }
}

void CompositeObject::DetachChildAt(int index)
{
    if (index >= 0)
        DetachSlot(static_cast<std::size_t>(index));
}

void CompositeObject::ClearChildren()
{
    std::vector<ph::Pointer<Object>> dropped;
    dropped.swap(children);
    firstStaleSlot = noStaleSlot;
    for (const ph::Pointer<Object>& child : dropped) {
        if (child)
            child->parent = nullptr;
    }
    if (!dropped.empty())
        NoteInheritedStateChanged();
    needsCompaction = false;
    // The list is already empty while the children are released.
}

Object* CompositeObject::GetChildAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return children[static_cast<std::size_t>(index)].Get();
}

void CompositeObject::RenumberSlots()
{
    for (std::size_t i = firstStaleSlot; i < children.size(); ++i) {
        if (Object* child = children[i].Get())
            child->slot = i;
    }
    firstStaleSlot = noStaleSlot;
}

void CompositeObject::DetachSlot(std::size_t index)
{
    if (index >= children.size() || !children[index])
        return;
    Object* child = children[index].Get();
    child->parent = nullptr;
    NoteInheritedStateChanged();
    AutoreleaseReference(child);
    children[index].Reset();
    needsCompaction = true;
}

} // namespace wf
