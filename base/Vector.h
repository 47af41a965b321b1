/*
 * A plain value pair whose arithmetic works component by component and returns new vectors,
 * leaving both operands unchanged.
 */
#pragma once

namespace ph {

// Two-component vector; scripts see Vector<float> as "Point".
template <class T> struct Vector {
    T x = 0;
    T y = 0;

    Vector() = default;
    Vector(T x, T y)
        : x(x)
        , y(y)
    {
    }

    Vector operator+(const Vector& o) const { return Vector(x + o.x, y + o.y); }
    Vector operator-(const Vector& o) const { return Vector(x - o.x, y - o.y); }
    Vector operator*(T s) const { return Vector(x * s, y * s); }
    // Exact comparison without tolerance: float results differing by rounding are unequal, and a
    // NaN component never matches.
    bool operator==(const Vector& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector& o) const { return !(*this == o); }
};

using Vec2 = Vector<float>;

} // namespace ph
