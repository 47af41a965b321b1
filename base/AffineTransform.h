#pragma once

#include "base/Vector.h"

namespace ph {

// 2 x 3 matrix: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    AffineTransform() = default;
    AffineTransform(float a, float b, float c, float d, float tx, float ty)
        : a(a)
        , b(b)
        , c(c)
        , d(d)
        , tx(tx)
        , ty(ty)
    {
    }

    static AffineTransform Identity() { return AffineTransform(); }
    static AffineTransform Translation(float x, float y) { return AffineTransform(1, 0, 0, 1, x, y); }
    static AffineTransform Scale(float sx, float sy) { return AffineTransform(sx, 0, 0, sy, 0, 0); }

    Vec2 TransformPoint(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // This becomes this followed by other: a point maps by this first.
    void Concat(const AffineTransform& other);
    // Concatenates the rotation by the angle (radians) after this.
    void Rotate(float angle);
    // The inverse; a singular matrix is not detected.
    static AffineTransform Invert(const AffineTransform& m);
    // Maps the four corners in place.
    void TransformCorners(Vec2 corners[4]) const;
};

} // namespace ph
