/*
 * Supplies the defaults of a plain object: hooks do nothing and conversions return null until a
 * subclass overrides them. Joining and leaving the tree go through the parent's Add and Remove,
 * which keep the child list.
 */
#include "framework/tree/Object.h"

#include "framework/tree/CompositeObject.h"

namespace wf {

Object::Object() = default;

Object::~Object() = default;

bool Object::Update(float)
{
    return !dead;
}

void Object::RenderTree(int frameStamp)
{
    UpdateTransform(frameStamp);
    Render();
}

void Object::Render()
{
}

void Object::Add(Object*)
{
}

void Object::Insert(Object*, int)
{
}

void Object::Remove(Object*)
{
}

void Object::Stop()
{
    paused = true;
}

void Object::Go()
{
    paused = false;
}

bool Object::UpdateTransform(int)
{
    return false;
}

const CompositeObject* Object::AsCompositeConst() const
{
    return nullptr;
}

CompositeObject* Object::AsComposite()
{
    return nullptr;
}

const Element* Object::AsElementConst() const
{
    return nullptr;
}

Element* Object::AsElement()
{
    return nullptr;
}

void Object::OnAttached()
{
}

void Object::SetZ(int newZ)
{
    // An unchanged depth returns early, sparing the parent a needless sort.
    if (newZ == z)
        return;
    z = newZ;
    if (parent)
        parent->needsSort = true;
}

void Object::AttachTo(Object* newParent)
{
    if (newParent)
        newParent->Add(this);
}

bool Object::IsWithin(const Object* outer) const
{
    // The walk starts at the object itself and ends before null is compared, so a null outer never
    // matches.
    for (const Object* o = this; o; o = o->Parent())
        if (o == outer)
            return true;
    return false;
}

void Object::Detach()
{
    if (parent)
        parent->Remove(this);
}

void Object::Destroy()
{
    // Set first, so the object already counts as dead while Remove runs.
    dead = true;
    if (parent)
        parent->Remove(this);
}

} // namespace wf
