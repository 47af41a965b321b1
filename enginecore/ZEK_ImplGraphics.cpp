// Quad batching, render states, clipping and the view transform.
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"

#include <cmath>
#include <cstring>

using platform::ColorOp;
using platform::GfxMatrix;

namespace {

// Size of the one vertex array shared by all primitive types. The GFX_PRIM values double as
// vertices per primitive, so dividing by one gives the limit of primitives in a batch.
constexpr int32_t kVertexCount = platform::kGfxVertexCount;

ZEK_Matrix FromGfx(const GfxMatrix& g)
{
    ZEK_Matrix m;
    std::memcpy(m.m, g.m, sizeof m.m);
    return m;
}

platform::GfxTexture* Native(ZEK_Texture* texture)
{
    return texture ? texture->native : nullptr;
}

// The lowest set bit of the ten-bit group picks factor 1..10; the bit of the
// default factor is never tested, so it and an empty group give the default.
platform::BlendFactor FactorFromBits(uint32_t group, platform::BlendFactor fallback)
{
    // With fallback 5, group 0x012 has bits 1 and 4 set; bit 1 comes first and gives factor 2.
    // Group 0x010 has only bit 4, which stands for the fallback itself, so the loop finds nothing
    // and 5 is returned.
    for (int bit = 0; bit < 10; ++bit)
        if (bit + 1 != fallback && (group & (1u << bit)))
            return bit + 1;
    return fallback;
}

// True when all four corners lie beyond the same side of the target's clip
// area (after the view and projection, combined in `cull`): the quad covers
// none of its pixels. The margin keeps quads that only touch an edge.
bool QuadMissesTarget(const GfxVertex* v, const ZEK_Matrix& cull)
{
    constexpr float kMargin = 1.01f;
    int left = 0, right = 0, above = 0, below = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = v[i].x, y = v[i].y, z = v[i].z;
        // The corner is a row vector multiplied by the matrix. The depth result is left out
        // because only the four sides are tested.
        const float cx = x * cull.m[0][0] + y * cull.m[1][0] + z * cull.m[2][0] + cull.m[3][0];
        const float cy = x * cull.m[0][1] + y * cull.m[1][1] + z * cull.m[2][1] + cull.m[3][1];
        const float cw = x * cull.m[0][3] + y * cull.m[1][3] + z * cull.m[2][3] + cull.m[3][3];
        // With cw = 1 the limit is 1.01, so a corner at 1.005 still counts as inside.
        const float reach = std::fabs(cw) * kMargin;
        const bool l = cx < -reach;
        const bool r = cx > reach;
        const bool b = cy < -reach;
        const bool a = cy > reach;
        // Most quads are on screen: one corner inside settles it.
        if (!(l || r || b || a))
            return false;
        left += l;
        right += r;
        below += b;
        above += a;
    }
    // All four corners must share one side. Two beyond the left and two beyond the right may span
    // the whole target, so that quad is kept.
    return left == 4 || right == 4 || below == 4 || above == 4;
}

} // namespace

// Resets every field to its default except the blend mode, which is carried over.
void ClearQuad(GfxQuad& quad)
{
    const int32_t blend = quad.blend;
    quad = GfxQuad();
    quad.blend = blend;
}

// Draws the queued primitives with the state the device has now. Callers must therefore flush
// before they change the primitive type, a texture, the blend mode or a matrix, or earlier
// primitives would be drawn with the new state. Outside a scene it does nothing.
void ZEK_Impl::FlushBatch(bool endScene)
{
    if (!vertexArray || !device)
        return;
    if (primitiveCount > 0)
        device->gfx->Draw(platform::PrimitiveType(primitiveType), primitiveCount);
    primitiveCount = 0;
    vertexArray = endScene ? nullptr : reinterpret_cast<GfxVertex*>(vertexBuffer->vertices);
}

// Sets the device states for a mode; the caller has already flushed. batchBlend holds the last
// mode asked for, explicit or standard, while currentBlend follows only standard modes and allows
// changing just the bits that differ.
void ZEK_Impl::ApplyBlendMode(int32_t blend)
{
    if (!device)
        return;
    platform::GraphicsDevice* gfx = device->gfx;
    device->batchBlend = blend;
    if (blend & BLEND_EXPLICIT) {
        const uint32_t bits = uint32_t(blend);
        // Bits 4 to 13 choose the source factor and bits 14 to 23 the destination. If bit 5 is the
        // only one set, the source group is 0x002, giving factor 2, and the empty destination
        // group gives 6.
        gfx->SetBlendFactors(FactorFromBits((bits >> 4) & 0x3FF, 5), FactorFromBits((bits >> 14) & 0x3FF, 6));
        gfx->SetColorOp(1, ColorOp::Modulate);
        // The standard-mode states are unknown now: the next standard mode sets them all.
        currentBlend = -1;
        return;
    }
    const bool all = currentBlend == -1;
    // XOR leaves the bits that differ, so two modes that differ only in BLEND_ZWRITE cost one
    // depth write call. The value -1 has all bits set and forces every state.
    const int32_t changed = all ? -1 : (blend ^ currentBlend);
    if (changed & BLEND_ALPHABLEND)
        gfx->SetBlendFactors(5, (blend & BLEND_ALPHABLEND) ? 6 : 2);
    if (changed & BLEND_ZWRITE)
        gfx->SetDepthWrite((blend & BLEND_ZWRITE) != 0);
    if (changed & BLEND_COLORADD)
        gfx->SetColorOp(0, (blend & BLEND_COLORADD) ? ColorOp::Add : ColorOp::Modulate);
    gfx->SetColorOp(1, ColorOp::Modulate);
    currentBlend = blend;
}

// Makes y run downward from the top: flipping and shifting turns y into height - y. At height 600,
// y = 0 becomes 600, the upper edge of the projection, and y = 600 becomes 0, the lower edge.
void ZEK_Impl::SetProjection(int32_t width, int32_t height)
{
    // GL samples pixel centres at +0.5 already: no half-pixel shift.
    const GfxMatrix p = GfxMatrix::Scaling(1, -1, 1) * GfxMatrix::Translation(0, float(height), 0)
        * GfxMatrix::OrthoOffCenterLH(0, float(width), 0, float(height), 0, 1);
    projectionMatrix = FromGfx(p);
    RefreshCullMatrix();
    if (device)
        device->gfx->SetProjectionMatrix(p);
}

void ZEK_Impl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z)
{
    if (!vertexArray)
        return;
    // A line joins the current batch only if type, textures and blend all match and there is room.
    // Otherwise the old batch is drawn first, while its own state is still set.
    if (primitiveType != GFX_PRIM_LINES || primitiveCount >= kVertexCount / GFX_PRIM_LINES || currentTexture
        || currentTexture2 || device->batchBlend != BLEND_DEFAULT) {
        FlushBatch();
        primitiveType = GFX_PRIM_LINES;
        if (currentBlend != BLEND_DEFAULT || device->batchBlend != BLEND_DEFAULT)
            ApplyBlendMode(BLEND_DEFAULT);
        if (currentTexture) {
            device->gfx->SetTexture(0, nullptr);
            currentTexture = nullptr;
        }
        if (currentTexture2) {
            device->gfx->SetTexture(1, nullptr);
            currentTexture2 = nullptr;
        }
    }
    GfxVertex* v = vertexArray + primitiveCount * GFX_PRIM_LINES;
    v[0] = GfxVertex();
    v[0].x = x1;
    v[0].y = y1;
    v[0].z = z;
    v[0].colour = colour;
    // The copy gives the second end the same depth and colour; only its position is then changed.
    v[1] = v[0];
    v[1].x = x2;
    v[1].y = y2;
    ++primitiveCount;
}

void ZEK_Impl::Gfx_DrawTriangle(const GfxTriangle* triangle)
{
    if (!vertexArray || !triangle)
        return;
    if (primitiveType != GFX_PRIM_TRIPLES || primitiveCount >= kVertexCount / GFX_PRIM_TRIPLES
        || currentTexture != triangle->texture || device->batchBlend != triangle->blend) {
        FlushBatch();
        primitiveType = GFX_PRIM_TRIPLES;
        if (device->batchBlend != triangle->blend || currentBlend != triangle->blend)
            ApplyBlendMode(triangle->blend);
        if (currentTexture != triangle->texture) {
            device->gfx->SetTexture(0, Native(triangle->texture));
            currentTexture = triangle->texture;
        }
        // Triangles carry one texture, so one left on stage 1 by a layered quad is taken off.
        if (currentTexture2) {
            device->gfx->SetTexture(1, nullptr);
            currentTexture2 = nullptr;
        }
    }
    std::memcpy(vertexArray + primitiveCount * GFX_PRIM_TRIPLES, triangle->v, sizeof triangle->v);
    ++primitiveCount;
}

// Takes the same path as a layered quad, so a second texture set in the quad is drawn here as
// well.
void ZEK_Impl::Gfx_DrawQuad(const GfxQuad* quad)
{
    Gfx_DrawLayeredQuad(quad);
}

// Quads off the target are dropped before any state changes, so they do not break up a batch. The
// test relies on cullMatrix matching the current view and projection.
void ZEK_Impl::Gfx_DrawLayeredQuad(const GfxQuad* quad)
{
    if (!vertexArray || !quad || QuadMissesTarget(quad->v, cullMatrix))
        return;
    if (primitiveType != GFX_PRIM_QUADS || primitiveCount >= kVertexCount / GFX_PRIM_QUADS
        || currentTexture != quad->texture || currentTexture2 != quad->texture2 || device->batchBlend != quad->blend) {
        FlushBatch();
        primitiveType = GFX_PRIM_QUADS;
        if (device->batchBlend != quad->blend || currentBlend != quad->blend)
            ApplyBlendMode(quad->blend);
        if (currentTexture != quad->texture) {
            device->gfx->SetTexture(0, Native(quad->texture));
            currentTexture = quad->texture;
        }
        if (currentTexture2 != quad->texture2) {
            device->gfx->SetTexture(1, Native(quad->texture2));
            currentTexture2 = quad->texture2;
        }
    }
    if (quad->texture2) {
        // Stage 1 samples at (tu2 x sx - offset x, tv2 x sy - offset y): the
        // second texture at its own pixel size over the first one's.
        const float w1 = float(Tex_Width(quad->texture)), h1 = float(Tex_Height(quad->texture));
        const float w2 = float(Tex_Width(quad->texture2)), h2 = float(Tex_Height(quad->texture2));
        // Pixels of the second texture that the quad spans. If the first texture is 100 wide, the
        // second 50, both coordinates run from 0 to 1 and the scale is 1, then spanX = 50 and sx =
        // 100 / 50 = 2.
        const float spanX = float(w2 * (quad->v[1].tu2 - quad->v[0].tu2)) * quad->scaleX;
        const float spanY = float(h2 * (quad->v[2].tv2 - quad->v[1].tv2)) * quad->scaleY;
        // A zero span would divide by zero, so the scale falls back to 1; the isfinite test below
        // catches the remaining odd input.
        const float sx = spanX != 0 ? float(w1 * (quad->v[1].tu - quad->v[0].tu)) / spanX : 1.0f;
        const float sy = spanY != 0 ? float(h1 * (quad->v[2].tv - quad->v[1].tv)) / spanY : 1.0f;
        GfxMatrix transform = GfxMatrix::Scaling(std::isfinite(sx) ? sx : 1.0f, std::isfinite(sy) ? sy : 1.0f, 1);
        transform.m[2][0] = -quad->offsetX;
        transform.m[2][1] = -quad->offsetY;
        // The transform applies to the whole batch, so quads queued under the old one are drawn
        // first. The new quad is not in the array yet and goes in at the start, after the flush.
        if (transform != device->textureTransform) {
            FlushBatch();
            device->textureTransform = transform;
            device->gfx->SetTextureTransform(transform);
        }
    }
    std::memcpy(vertexArray + primitiveCount * GFX_PRIM_QUADS, quad->v, sizeof quad->v);
    ++primitiveCount;
}

// Lets the caller write vertices straight into the array, up to capacity primitives, and then
// report the number through Gfx_CloseBatch. It flushes even when the state matches, so the
// returned pointer is the start of an empty batch. It returns null outside a scene or for an
// unknown type.
GfxVertex* ZEK_Impl::Gfx_OpenBatch(
    int32_t type, ZEK_Texture* texture, ZEK_Texture* texture2, int32_t blend, int32_t* capacity)
{
    if (!vertexArray || (type != GFX_PRIM_LINES && type != GFX_PRIM_TRIPLES && type != GFX_PRIM_QUADS))
        return nullptr;
    FlushBatch();
    primitiveType = type;
    if (device->batchBlend != blend || currentBlend != blend)
        ApplyBlendMode(blend);
    if (currentTexture != texture) {
        device->gfx->SetTexture(0, Native(texture));
        currentTexture = texture;
    }
    if (currentTexture2 != texture2) {
        device->gfx->SetTexture(1, Native(texture2));
        currentTexture2 = texture2;
    }
    if (capacity)
        *capacity = kVertexCount / type;
    return vertexArray;
}

// Only records the count; the vertices are drawn by the next flush. Negative counts become 0.
void ZEK_Impl::Gfx_CloseBatch(int32_t count)
{
    // A count beyond the array would draw memory nobody wrote.
    const int32_t capacity = kVertexCount / primitiveType;
    primitiveCount = count < 0 ? 0 : (count > capacity ? capacity : count);
}

// Cuts the rectangle to the target, then sets the viewport and a projection that matches it. On a
// target 800 wide, x = -10 with w = 50 becomes x = 0 with w = 40.
void ZEK_Impl::Gfx_SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!device)
        return;
    int32_t targetWidth = screenWidth, targetHeight = screenHeight;
    if (currentTarget) {
        targetWidth = Tex_Width(currentTarget->texture);
        targetHeight = Tex_Height(currentTarget->texture);
    }
    // Only the all-zero rectangle removes clipping; any other one that ends up
    // empty draws nothing.
    if (x == 0 && y == 0 && w == 0 && h == 0) {
        w = targetWidth;
        h = targetHeight;
    } else {
        if (x < 0) {
            w += x;
            x = 0;
        }
        if (y < 0) {
            h += y;
            y = 0;
        }
        if (x > targetWidth)
            x = targetWidth;
        if (y > targetHeight)
            y = targetHeight;
        // The sum is made in 64 bits because x plus a very large w would overflow 32 bits.
        if (int64_t(x) + w > targetWidth)
            w = targetWidth - x;
        if (int64_t(y) + h > targetHeight)
            h = targetHeight - y;
        if (w < 0)
            w = 0;
        if (h < 0)
            h = 0;
    }
    // What is queued belongs to the old clip area and must be drawn before the viewport moves.
    FlushBatch();
    device->gfx->SetViewport(x, y, w, h);
    // The matrix of an empty viewport is never used; keep it finite.
    const float pw = float(w > 0 ? w : 1), ph = float(h > 0 ? h : 1);
    // Drawing coordinates stay those of the whole target, not of the rectangle. With x = 100 and w
    // = 200, 100 maps to the left edge of the viewport and 300 to its right edge.
    const GfxMatrix p = GfxMatrix::Scaling(1, -1, 1)
        * GfxMatrix::OrthoOffCenterLH(float(x), float(x) + pw, -(float(y) + ph), -float(y), 0, 1);
    projectionMatrix = FromGfx(p);
    RefreshCullMatrix();
    device->gfx->SetProjectionMatrix(p);
}

// Must follow every change to viewMatrix or projectionMatrix; with an old product,
// Gfx_DrawLayeredQuad would drop visible quads.
void ZEK_Impl::RefreshCullMatrix()
{
    GfxMatrix view, projection;
    std::memcpy(view.m, viewMatrix.m, sizeof view.m);
    std::memcpy(projection.m, projectionMatrix.m, sizeof projection.m);
    cullMatrix = FromGfx(view * projection);
}

// Moves the point (x, y) to the origin, scales and rotates there, then moves it back with the
// shift, so that point ends up at (x + dx, y + dy). A vscale of 0 resets the view to identity
// whatever the other values are.
void ZEK_Impl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale)
{
    GfxMatrix view = GfxMatrix::Identity();
    if (vscale != 0)
        view = GfxMatrix::Translation(-x, -y, 0) * GfxMatrix::Scaling(hscale, vscale, 1)
            * GfxMatrix::RotationZ(-rotation) * GfxMatrix::Translation(x + dx, y + dy, 0);
    viewMatrix = FromGfx(view);
    RefreshCullMatrix();
    if (!device)
        return;
    // Queued vertices are untransformed, so they must be drawn before the device gets the new
    // view.
    FlushBatch();
    device->gfx->SetViewMatrix(view);
}

void ZEK_Impl::ApplyTextureFilter()
{
    if (!device)
        return;
    FlushBatch();
    device->gfx->SetSampler(0, textureFilter, clampTextures);
}

// Filter and clamp go to the device in one sampler call, so both setters share it.
void ZEK_Impl::ApplyTextureClamp()
{
    ApplyTextureFilter();
}

void PaintWindowBlack(platform::Window*)
{
    // Nothing to do: every present clears the window black around the back buffer.
}

// Null until StartGraphics has created the device, and again after FinishGraphics.
platform::GraphicsDevice* ZEK_GraphicsDevice(ZEK_Impl& core)
{
    return core.device ? core.device->gfx : nullptr;
}
