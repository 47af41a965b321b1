#pragma once

#include "base/Vector.h"

namespace ph {

// Rectangle as origin and size; scripts see Rect_t<float> as "Rect".
template <class T> struct Rect_t {
    Vector<T> origin;
    Vector<T> size;

    Rect_t() = default;
    Rect_t(T x, T y, T w, T h)
        : origin(x, y)
        , size(w, h)
    {
    }

    T minX() const { return origin.x; }
    T minY() const { return origin.y; }
    T maxX() const { return static_cast<T>(origin.x + size.x); }
    T maxY() const { return static_cast<T>(origin.y + size.y); }
    T width() const { return size.x; }
    T height() const { return size.y; }

    // All four edges belong to the rectangle.
    bool Contains(const Vector<T>& p) const
    {
        const T right = maxX();
        const T bottom = maxY();
        return origin.x <= p.x && p.x <= right && origin.y <= p.y && p.y <= bottom;
    }
    bool operator==(const Rect_t& o) const { return origin == o.origin && size == o.size; }
};

using Rect = Rect_t<float>;

} // namespace ph
