#pragma once

#include <functional>

namespace wf {

class Element;
class Object;

// Accepts an element as the hit (for the application: it does not ignore
// the mouse and its HitTest takes the point).
using ElementPredicate = std::function<bool(Element*)>;

// The topmost element under the root that the predicate accepts, in the
// exact reverse of the drawing order: children with z >= 0 highest first,
// the composite itself, then children with negative z. Invisible subtrees
// are skipped; a clipping composite hides everything outside its clip
// rectangle (edges included in it). Null when none; the root itself is
// returned only when it is an element.
Element* FindTopmostElement(Object* root, const ElementPredicate& predicate);

} // namespace wf
