#pragma once

namespace platform {

// 4 x 4 matrix for row vectors (v' = v x M), translation in the fourth row;
// projections map z to 0..1.
struct GfxMatrix {
    float m[4][4];

    // Builders
    static GfxMatrix Identity();
    static GfxMatrix Scaling(float sx, float sy, float sz);
    static GfxMatrix Translation(float tx, float ty, float tz);
    // Rotation about z by the angle in radians (counter-clockwise with y up).
    static GfxMatrix RotationZ(float angle);
    // Left-handed off-centre orthographic projection onto z 0..1.
    static GfxMatrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);

    // a x b: a is applied first.
    friend GfxMatrix operator*(const GfxMatrix& a, const GfxMatrix& b);
    bool operator==(const GfxMatrix& other) const;
    bool operator!=(const GfxMatrix& other) const { return !(*this == other); }

    // Applies the matrix to the point (x, y, z, 1); out gets x, y, z, w.
    void Transform(float x, float y, float z, float out[4]) const;
};

} // namespace platform
