#include "framework/tree/FindTopmostElement.h"

#include "framework/tree/CompositeObject.h"
#include "framework/tree/Element.h"
#include "render/RenderClipper.h"

#include <cmath>

namespace wf {

namespace {

// Whether a clipping composite hides the point (truncated toward zero).
bool ClippedAway(const CompositeObject* composite, const ph::Vec2* point)
{
    if (!point)
        return false;
    const pr::RenderClipper* clipper = composite->AsClipper();
    if (!clipper || !clipper->IsClipping())
        return false;
    const double x = std::trunc(point->x);
    const double y = std::trunc(point->y);
    const double left = clipper->GetClipX();
    const double top = clipper->GetClipY();
    // Not-a-number points are outside every rectangle.
    return !(x >= left && x <= left + clipper->GetClipW() && y >= top && y <= top + clipper->GetClipH());
}

Element* Search(Object* root, const ph::Vec2* point, const ElementPredicate& predicate)
{
    if (!root)
        return nullptr;
    CompositeObject* composite = root->AsComposite();
    if (!composite)
        return nullptr;
    // A leaf (most sprites): only the composite itself can be hit.
    if (composite->GetChildCount() == 0 && !composite->NeedsSort()) {
        if (ClippedAway(composite, point))
            return nullptr;
        Element* self = composite->AsElement();
        return self && predicate(self) ? self : nullptr;
    }
    if (composite->NeedsSort()) {
        composite->Compact();
        composite->SortChildren();
    }
    if (ClippedAway(composite, point))
        return nullptr;

    // The count is taken afresh each step: a predicate may not change the
    // list, but a stale count must never index past it.
    int i = 0;
    for (; i < composite->GetChildCount(); ++i) {
        Object* child = composite->GetChildAt(i);
        if (!child)
            continue;
        if (child->GetZ() < 0)
            break;
        if (!child->IsVisible())
            continue;
        if (Element* hit = Search(child, point, predicate))
            return hit;
    }
    if (Element* self = composite->AsElement()) {
        if (predicate(self))
            return self;
    }
    for (; i < composite->GetChildCount(); ++i) {
        Object* child = composite->GetChildAt(i);
        if (!child || !child->IsVisible())
            continue;
        if (Element* hit = Search(child, point, predicate))
            return hit;
    }
    return nullptr;
}

} // namespace

Element* FindTopmostElement(Object* root, const ph::Vec2& point, const ElementPredicate& predicate)
{
    return Search(root, &point, predicate);
}

Element* FindTopmostElement(Object* root, const ElementPredicate& predicate)
{
    return Search(root, nullptr, predicate);
}

} // namespace wf
