#pragma once

#include "base/Vector.h"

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
// are skipped; a clipping composite (a pr::RenderClipper with clipping on)
// hides everything outside its clip rectangle, edges included in it, for
// the point truncated to whole pixels. Null when none; the root itself is
// returned only when it is an element.
Element* FindTopmostElement(Object* root, const ph::Vec2& point, const ElementPredicate& predicate);
// The same search without a point, so clipping plays no part.
Element* FindTopmostElement(Object* root, const ElementPredicate& predicate);

} // namespace wf
