/*
 * Composes, inverts and applies 2 x 3 matrices; Rotate goes through Concat, and TransformCorners
 * through TransformPoint.
 */
#include "base/AffineTransform.h"

#include <cmath>

namespace ph {

void AffineTransform::Concat(const AffineTransform& o)
{
    // Built in a temporary because o may be this same object, and each new component reads several
    // old ones.
    AffineTransform r(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
        tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
    *this = r;
}

void AffineTransform::Rotate(float angle)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    // At 90 degrees cs is about 0 and sn 1, so (1, 0) maps to (0, 1).
    Concat(AffineTransform(cs, sn, -sn, cs, 0, 0));
}

AffineTransform AffineTransform::Invert(const AffineTransform& m)
{
    const float inv = 1.0f / (m.a * m.d - m.b * m.c);
    return AffineTransform(
        m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, (m.c * m.ty - m.tx * m.d) * inv, (m.tx * m.b - m.a * m.ty) * inv);
}

void AffineTransform::TransformCorners(Vec2 corners[4]) const
{
    for (int i = 0; i < 4; ++i)
        corners[i] = TransformPoint(corners[i]);
}

} // namespace ph
