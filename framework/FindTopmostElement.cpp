#include "framework/FindTopmostElement.h"

#include "framework/CompositeObject.h"
#include "framework/Element.h"

namespace wf {

Element* FindTopmostElement(Object* root, const ElementPredicate& predicate)
{
    if (!root)
        return nullptr;
    CompositeObject* composite = root->AsComposite();
    if (!composite)
        return nullptr;
    if (composite->NeedsSort()) {
        composite->Compact();
        composite->SortChildren();
    }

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
        if (Element* hit = FindTopmostElement(child, predicate))
            return hit;
    }
    if (Element* self = dynamic_cast<Element*>(composite)) {
        if (predicate(self))
            return self;
    }
    for (; i < composite->GetChildCount(); ++i) {
        Object* child = composite->GetChildAt(i);
        if (!child || !child->IsVisible())
            continue;
        if (Element* hit = FindTopmostElement(child, predicate))
            return hit;
    }
    return nullptr;
}

} // namespace wf
