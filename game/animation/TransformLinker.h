#pragma once

#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/tree/Element.h"

// Makes one element follow another's movement without changing its place
// in the drawing order: the linker takes the target's place (and depth) in
// the target's parent, adopts the target as its child and gives it the
// source's world transform instead of the parent's. The linker's own local
// transform stays the identity. Named "<LinkAnimationHelper>".
class TransformLinker : public wf::Element {
public:
    TransformLinker();
    ~TransformLinker() override;

    // Follows this element from now on; null, the target, the linker and
    // elements inside it are refused (the last two logged). Retained, so a
    // source destroyed by the tree keeps its last world transform and the
    // target stays where it was; one that holds the linker is only watched
    // (it outlives the linker as long as the linker is inside it).
    void SetTransformSource(wf::Element* source);
    // Takes the target's place in its parent and the target as child; with
    // rebase the target's position becomes relative to the source's corner.
    // Null or the source does nothing; a target without a parent, the linker,
    // one already inside it or one of its ancestors, one holding the source,
    // and a second target are refused with a log line.
    void SetTransformTarget(wf::Element* target, bool rebase);

    // Null when none (or, watched, it died).
    wf::Element* GetTransformSource() const { return source.Get(); }
    wf::Element* GetTransformTarget() const { return target.Get(); }

    // The source's world transform as it stands, or the identity.
    bool UpdateTransform(int stamp) override;

private:
    // Retains the source unless it holds the linker: that would be a cycle.
    void HoldSource();

    ph::WeakPointer<wf::Element> target;
    ph::WeakPointer<wf::Element> source;
    ph::Pointer<wf::Element> heldSource;
};

// Links target to source (see SetTransformTarget); null when either is null.
// The linker is in the current pool and held by the target's former parent.
TransformLinker* LinkElementsTranformations(wf::Element* source, wf::Element* target, bool rebase);
