#include "game/animation/TransformLinker.h"

#include "base/AffineTransform.h"
#include "base/Log.h"

TransformLinker::TransformLinker()
{
    SetName("<LinkAnimationHelper>");
}

TransformLinker::~TransformLinker() = default;

void TransformLinker::SetTransformSource(wf::Element* newSource)
{
    if (!newSource || newSource == target.Get())
        return;
    // Its transform would feed on itself.
    if (newSource->IsWithin(this)) {
        PH_LOG(
            1, "LinkAnimationHelper: source '" << newSource->GetName() << "' refused: it is the linker or inside it");
        return;
    }
    source = newSource;
    HoldSource();
}

void TransformLinker::HoldSource()
{
    wf::Element* s = source.Get();
    if (s && IsWithin(s))
        s = nullptr;
    heldSource = s;
}

void TransformLinker::SetTransformTarget(wf::Element* newTarget, bool rebase)
{
    if (!newTarget || newTarget == source.Get())
        return;
    const char* refusal = nullptr;
    wf::CompositeObject* parent = newTarget->Parent();
    if (target.Get())
        refusal = "the linker has a target already";
    else if (newTarget->IsWithin(this))
        refusal = "it is the linker or inside it";
    else if (!parent)
        refusal = "it has no parent";
    else if (source.Get() && source->IsWithin(newTarget))
        // Its transform would feed on itself.
        refusal = "its source lies inside it";
    else if (Parent() && Parent()->IsWithin(newTarget))
        refusal = "it holds the linker";
    if (refusal) {
        PH_LOG(1, "LinkAnimationHelper: target '" << newTarget->GetName() << "' refused: " << refusal);
        return;
    }

    parent->Add(this);
    // SetZ marks the parent for sorting.
    SetZ(newTarget->GetZ());
    // Visible to scripts only: the local transform stays the identity.
    SetCenter(newTarget->GetCenter());
    SetScaleVector(ph::Vec2(newTarget->GetScaleX(), newTarget->GetScaleY()));
    SetAngle(newTarget->GetAngle());
    SetPosition(newTarget->GetPosition());
    if (rebase) {
        if (wf::Element* s = source.Get())
            newTarget->SetPosition(newTarget->GetPosition() - (s->GetPosition() - s->GetCenter()));
    }
    Add(newTarget);
    target = newTarget;
    HoldSource();
}

bool TransformLinker::UpdateTransform(int stamp)
{
    if (!BeginTransformPass(stamp))
        return false;
    ph::AffineTransform world;
    if (wf::Element* s = source.Get())
        world.Concat(s->GetWorldTransform());
    StoreWorldTransform(world);
    return true;
}

TransformLinker* LinkElementsTranformations(wf::Element* source, wf::Element* target, bool rebase)
{
    if (!source || !target)
        return nullptr;
    auto* linker = new TransformLinker;
    linker->SetTransformSource(source);
    linker->SetTransformTarget(target, rebase);
    return ph::Autorelease(linker);
}
