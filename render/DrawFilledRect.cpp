#include "render/DrawFilledRect.h"

#include "enginecore/CoreReference.h"
#include "enginecore/ZEK.h"

namespace pr {

void DrawFilledRect(float x, float y, float w, float h, uint32_t colour)
{
    GfxQuad quad;
    ClearQuad(quad);
    const float xs[4] = { x, x + w, x + w, x };
    const float ys[4] = { y, y, y + h, y + h };
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].z = 0;
        quad.v[i].colour = colour;
    }
    quad.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
    CoreReference core;
    core->Gfx_DrawQuad(&quad);
}

} // namespace pr
