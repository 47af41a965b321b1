#include "render/Sprite.h"

#include "base/StringUtils.h"
#include "render/ResourceCache.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

namespace pr {

namespace {

// The alpha of an ARGB colour times the factor, kept within 0-255.
uint32_t FadeAlpha(uint32_t argb, float factor)
{
    const float a = static_cast<float>(argb >> 24) * factor;
    // Zero, negative and NaN products become 0 before the cast, because converting a negative
    // float to unsigned is undefined. Alpha 0x80 with factor 0.5 gives 0x40; with factor 3 the
    // product 384 is capped at 255.
    const uint32_t alpha = a > 0 ? static_cast<uint32_t>(std::min(a, 255.0f)) : 0;
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace

Sprite::Sprite(const ph::string& textureName)
{
    ResourceCache* cache = ResourceCache::Current();
    Init(cache ? cache->GetTexture(textureName) : nullptr);
    if (texture) {
        const float w = static_cast<float>(texture->GetImageWidth());
        const float h = static_cast<float>(texture->GetImageHeight());
        SetTextureRect(0, 0, w, h);
        hotX = w * 0.5f;
        hotY = h * 0.5f;
    } else {
        SetTextureRect(0, 0, 1, 1);
    }
}

Sprite::Sprite(Texture* texture_, float x, float y, float w, float h)
{
    Init(texture_);
    SetTextureRect(x, y, w, h);
}

Sprite::~Sprite()
{
    // The texture goes before the engine-core reference.
    texture.Reset();
}

void Sprite::Init(Texture* texture_)
{
    // Clearing comes first, as it would wipe the depth, colour, blend and texture set below.
    // Without a texture the sizes keep their default of 1, so SetTextureRect can still divide by
    // them.
    ClearQuad(quad);
    texture = texture_;
    for (GfxVertex& v : quad.v) {
        v.z = 0.5f;
        v.colour = 0xFFFFFFFF;
    }
    quad.blend = BLEND_DEFAULT;
    quad.texture = texture ? texture->GetNative() : nullptr;
    if (texture) {
        textureW = static_cast<float>(texture->GetTextureWidth());
        textureH = static_cast<float>(texture->GetTextureHeight());
    }
}

void Sprite::Submit()
{
    core->Gfx_DrawQuad(&quad);
}

void Sprite::DrawCorners(float x1, float y1, float x2, float y2)
{
    quad.v[0].x = x1;
    quad.v[0].y = y1;
    quad.v[1].x = x2;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x1;
    quad.v[3].y = y2;
    Submit();
}

void Sprite::DrawFadedCorners(float x1, float y1, float x2, float y2, float factor)
{
    // The real colours are saved and put back after the draw; otherwise repeated faded draws would
    // multiply the alpha again and again.
    uint32_t colours[4];
    for (int i = 0; i < 4; ++i) {
        colours[i] = quad.v[i].colour;
        quad.v[i].colour = FadeAlpha(colours[i], factor);
    }
    DrawCorners(x1, y1, x2, y2);
    for (int i = 0; i < 4; ++i)
        quad.v[i].colour = colours[i];
}

void Sprite::Draw(float x, float y)
{
    DrawCorners(x - hotX, y - hotY, x + rectW - hotX, y + rectH - hotY);
}

void Sprite::DrawTransformed(float x, float y, float rotation, float hs, float vs)
{
    // Corners are taken relative to the hot spot, scaled, turned, and only then moved to (x, y). A
    // 10 x 20 rectangle with hot spot (5, 10) and hs = 2 spans -10 to 10 across and -20 to 20 down
    // before the turn.
    if (vs == 0)
        vs = hs;
    const float left = -hotX * hs, top = -hotY * vs;
    const float right = (rectW - hotX) * hs, bottom = (rectH - hotY) * vs;
    const float ox[4] = { left, right, right, left };
    const float oy[4] = { top, top, bottom, bottom };
    const float c = rotation != 0 ? std::cos(rotation) : 1;
    const float s = rotation != 0 ? std::sin(rotation) : 0;
    for (int i = 0; i < 4; ++i) {
        const float rx = rotation != 0 ? ox[i] * c - oy[i] * s : ox[i];
        const float ry = rotation != 0 ? ox[i] * s + oy[i] * c : oy[i];
        quad.v[i].x = rx + x;
        quad.v[i].y = ry + y;
    }
    Submit();
}

void Sprite::DrawStretched(float x1, float y1, float x2, float y2)
{
    DrawCorners(x1, y1, x2, y2);
}

void Sprite::DrawFaded(float x, float y, float factor)
{
    DrawFadedCorners(x - hotX, y - hotY, x + rectW - hotX, y + rectH - hotY, factor);
}

void Sprite::DrawStretchedFaded(float x1, float y1, float x2, float y2, float factor)
{
    DrawFadedCorners(x1, y1, x2, y2, factor);
}

void Sprite::SetCoordinates(float left, float top, float right, float bottom)
{
    quad.v[0].tu = left;
    quad.v[0].tv = top;
    quad.v[1].tu = right;
    quad.v[1].tv = top;
    quad.v[2].tu = right;
    quad.v[2].tv = bottom;
    quad.v[3].tu = left;
    quad.v[3].tv = bottom;
}

void Sprite::SetTextureRect(float x, float y, float w, float h)
{
    rectX = x;
    rectY = y;
    rectW = w;
    rectH = h;
    SetCoordinates(x / textureW, y / textureH, (x + w) / textureW, (y + h) / textureH);
}

void Sprite::AssignTexture(Texture* texture_)
{
    texture = texture_;
    quad.texture = texture ? texture->GetNative() : nullptr;
    // The old size is needed to turn coordinates back into pixels: tu 0.5 on a width of 256 is
    // pixel 128, which becomes 0.25 on a width of 512. The rectangle and hot spot are in pixels
    // and need no change.
    const float oldW = textureW, oldH = textureH;
    textureW = texture ? static_cast<float>(texture->GetTextureWidth()) : 1;
    textureH = texture ? static_cast<float>(texture->GetTextureHeight()) : 1;
    if (oldW == textureW && oldH == textureH)
        return;
    for (GfxVertex& v : quad.v) {
        v.tu = v.tu * oldW / textureW;
        v.tv = v.tv * oldH / textureH;
    }
}

void Sprite::generateAlphaTestCache(unsigned value)
{
    if (texture)
        texture->generateAlphaTestCache(value);
}

void Sprite::SetHotSpot(float x, float y)
{
    hotX = x;
    hotY = y;
}

void Sprite::SetColor(const ph::string& text)
{
    SetColorValue(ph::ParseHex(text));
}

void Sprite::SetColorValue(uint32_t argb)
{
    for (GfxVertex& v : quad.v)
        v.colour = argb;
}

ph::string Sprite::GetColorStr() const
{
    // Corner 0 can speak for all four, since colours are set on every corner together.
    return ph::FormatHex(quad.v[0].colour);
}

bool Sprite::IsOpaqueAt(float x, float y) const
{
    if (!texture || !std::isfinite(x) || !std::isfinite(y))
        return false;
    if (!(x >= 0 && x < rectW && y >= 0 && y < rectH))
        return false;
    // Coordinates past the texture wrap round into it, negatives included.
    double tx = std::fmod(double(x) + double(quad.v[0].tu) * textureW, double(textureW));
    double ty = std::fmod(double(y) + double(quad.v[0].tv) * textureH, double(textureH));
    if (!std::isfinite(tx) || !std::isfinite(ty))
        return false;
    // fmod keeps the sign of its first argument, so -3 on a width of 64 stays -3 and becomes 61
    // here.
    if (tx < 0)
        tx += textureW;
    if (ty < 0)
        ty += textureH;
    const int ix = static_cast<int>(tx), iy = static_cast<int>(ty);
    // Adding the size to a tiny negative remainder can round up to the size itself, one past the
    // last texel, so the upper bound is checked too.
    if (ix < 0 || iy < 0 || ix >= static_cast<int>(textureW) || iy >= static_cast<int>(textureH))
        return false;
    return texture->HitTestAlpha(ix, iy, 1);
}

GfxQuad Sprite::GetLocalQuad() const
{
    // Only the far edges are set; the other positions are whatever the last draw left in the quad.
    GfxQuad local = quad;
    local.v[1].x = local.v[2].x = rectW;
    local.v[2].y = local.v[3].y = rectH;
    return local;
}

} // namespace pr
