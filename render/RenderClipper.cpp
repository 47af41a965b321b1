/*
 * Keeps a clip rectangle and its on flag; assigning copies both and leaves the other flag bits
 * alone.
 */
#include "render/RenderClipper.h"

namespace pr {

void RenderClipper::SetClippingRect(int32_t x_, int32_t y_, int32_t w_, int32_t h_)
{
    x = x_;
    y = y_;
    w = w_;
    h = h_;
    flags |= clippingOn;
}

void RenderClipper::AssignClippingRect(const RenderClipper& other)
{
    flags = (flags & ~clippingOn) | (other.flags & clippingOn);
    x = other.x;
    y = other.y;
    w = other.w;
    h = other.h;
}

} // namespace pr
