/*
 * Builds matrices and multiplies, compares and applies them, all for row vectors. The builders
 * start from a zeroed or identity matrix and set just the cells that differ; no state is kept
 * between calls.
 */
#include "platform/graphics/GfxMatrix.h"

#include <cmath>

namespace platform {

GfxMatrix GfxMatrix::Identity()
{
    return Scaling(1, 1, 1);
}

GfxMatrix GfxMatrix::Scaling(float sx, float sy, float sz)
{
    GfxMatrix r {};
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    r.m[3][3] = 1;
    return r;
}

GfxMatrix GfxMatrix::Translation(float tx, float ty, float tz)
{
    GfxMatrix r = Identity();
    r.m[3][0] = tx;
    r.m[3][1] = ty;
    r.m[3][2] = tz;
    return r;
}

GfxMatrix GfxMatrix::RotationZ(float angle)
{
    GfxMatrix r = Identity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

GfxMatrix GfxMatrix::OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf)
{
    GfxMatrix o {};
    // With l = 0 and r = 800, x = 800 gives 800 * 2/800 - 1 = 1 and x = 0 gives -1. Each pair of
    // bounds must differ, as its difference is a divisor.
    o.m[0][0] = 2 / (r - l);
    o.m[1][1] = 2 / (t - b);
    o.m[2][2] = 1 / (zf - zn);
    o.m[3][0] = (l + r) / (l - r);
    o.m[3][1] = (t + b) / (b - t);
    o.m[3][2] = zn / (zn - zf);
    o.m[3][3] = 1;
    return o;
}

GfxMatrix operator*(const GfxMatrix& a, const GfxMatrix& b)
{
    GfxMatrix r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

bool GfxMatrix::operator==(const GfxMatrix& other) const
{
    // Compares exactly, without tolerance: a matrix holding a NaN is unequal even to itself.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return true;
}

void GfxMatrix::Transform(float x, float y, float z, float out[4]) const
{
    // The fourth component is taken as 1, and out is not divided by w.
    for (int j = 0; j < 4; ++j)
        out[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
}

} // namespace platform
