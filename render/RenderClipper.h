#pragma once

#include <cstdint>

namespace pr {

// The clipping rectangle (screen pixels) of a class that draws clipped
// content; that class applies it while clipping is on.
class RenderClipper {
public:
    RenderClipper() = default;
    virtual ~RenderClipper() = default;

    // Stores the rectangle and turns clipping on.
    void SetClippingRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Turns clipping off; the rectangle stays.
    void ResetClippingRect() { flags &= ~clippingOn; }
    // Copies the other's rectangle and whether clipping is on.
    void AssignClippingRect(const RenderClipper& other);

    bool IsClipping() const { return (flags & clippingOn) != 0; }
    int32_t GetClipX() const { return x; }
    int32_t GetClipY() const { return y; }
    int32_t GetClipW() const { return w; }
    int32_t GetClipH() const { return h; }

private:
    static const uint32_t clippingOn = 1;
    uint32_t flags = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
};

} // namespace pr
