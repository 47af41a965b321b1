#include "render/RenderContext.h"

#include "enginecore/CoreReference.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace pr {

namespace {

// The frame's reference; never destroyed at exit, like a frame left open.
std::optional<CoreReference>& FrameReference()
{
    static auto* reference = new std::optional<CoreReference>;
    return *reference;
}

int32_t ScaleAndTruncate(int64_t value, float scale)
{
    const double scaled = std::trunc(double(value) * double(scale));
    // Converting an out-of-range double to int32_t is undefined, hence the clamps. The negated
    // test also catches NaN.
    if (!(scaled > double(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (scaled >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(scaled);
}

} // namespace

bool RenderContext::BeginFrame()
{
    if (++frameCounter > 1000)
        frameCounter = 1;
    // A frame whose reference was never dropped gives it back now.
    EndFrame();
    ZEK* core = FrameReference().emplace().Get();
    if (!core->Gfx_BeginScene(nullptr))
        return false;
    core->Gfx_FillColor(clearColor);
    return true;
}

ZEK* RenderContext::FrameCore()
{
    return FrameReference() ? FrameReference()->Get() : nullptr;
}

void RenderContext::EndFrame()
{
    FrameReference().reset();
}

void RenderContext::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int32_t sx = ScaleAndTruncate(x, renderScaleX);
    const int32_t sy = ScaleAndTruncate(y, renderScaleY);
    const int32_t sw = ScaleAndTruncate(std::llabs(int64_t(w)), renderScaleX);
    const int32_t sh = ScaleAndTruncate(std::llabs(int64_t(h)), renderScaleY);
    CoreReference core;
    // The all-zero rectangle would remove clipping; an empty clip must draw
    // nothing, and a negative height clamps to exactly that.
    if (sx == 0 && sy == 0 && sw == 0 && sh == 0)
        core->Gfx_SetClipRect(0, 0, 0, -1);
    else
        core->Gfx_SetClipRect(sx, sy, sw, sh);
}

void RenderContext::ResetClipRect()
{
    CoreReference core;
    core->Gfx_SetClipRect(0, 0, 0, 0);
}

} // namespace pr
