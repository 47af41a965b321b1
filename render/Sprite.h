#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/String.h"
#include "enginecore/CoreReference.h"
#include "enginecore/ZEK.h"

#include <cstdint>

namespace pr {

class Texture;

// A rectangle of a texture drawn as one quad at a position, about its hot
// spot. Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
class Sprite : public ph::RefCounter {
public:
    // Lifetime
    // The cache's texture of that name; without one a 1 x 1 untextured quad.
    explicit Sprite(const ph::string& textureName);
    // The rectangle x, y, w, h of the texture (which may be null); hot spot 0, 0.
    Sprite(Texture* texture, float x, float y, float w, float h);
    ~Sprite() override;

    // Drawing
    void Draw(float x, float y);
    // Rotated (radians) and scaled about the hot spot; vs 0 means vs = hs.
    void DrawTransformed(float x, float y, float rotation, float hs, float vs = 0);
    // Corners at (x1, y1) and (x2, y2); the hot spot is not used.
    void DrawStretched(float x1, float y1, float x2, float y2);
    // As Draw with every corner's alpha times factor for this draw (0-255).
    void DrawFaded(float x, float y, float factor);
    void DrawStretchedFaded(float x1, float y1, float x2, float y2, float factor);

    // Texture
    // Sets the source rectangle in texture pixels and the coordinates.
    void SetTextureRect(float x, float y, float w, float h);
    // Swaps the texture (null allowed); coordinates keep addressing the same pixels.
    void AssignTexture(Texture* texture);
    Texture* GetTexture() const { return texture.Get(); }
    void generateAlphaTestCache(unsigned value);

    // Placement and look
    void SetHotSpot(float x, float y);
    float GetHotX() const { return hotX; }
    float GetHotY() const { return hotY; }
    float GetWidth() const { return rectW; }
    float GetHeight() const { return rectH; }
    void SetBlendMode(int32_t mode) { quad.blend = mode; }
    // Corner 0's ARGB colour.
    uint32_t GetColor() const { return quad.v[0].colour; }
    // All four corners from 8 hexadecimal digits AARRGGBB.
    void SetColor(const ph::string& text);
    // All four corners from an ARGB value.
    void SetColorValue(uint32_t argb);
    ph::string GetColorStr() const;

    // Hit test
    // Whether the texel under the sprite's own pixel (x, y) has alpha above 0.
    bool IsOpaqueAt(float x, float y) const;

    // A copy of the quad with corners 1, 2 at x = w and 2, 3 at y = h; the
    // caller places every corner before drawing it.
    GfxQuad GetLocalQuad() const;
    // The quad as last drawn.
    const GfxQuad& GetQuad() const { return quad; }

protected:
    // Sets the four corners' texture coordinates.
    void SetCoordinates(float left, float top, float right, float bottom);
    float TextureWidth() const { return textureW; }
    float TextureHeight() const { return textureH; }
    float RectX() const { return rectX; }
    float RectY() const { return rectY; }

private:
    void Init(Texture* texture);
    void Submit();
    void DrawCorners(float x1, float y1, float x2, float y2);
    void DrawFadedCorners(float x1, float y1, float x2, float y2, float factor);

    GfxQuad quad;
    float rectX = 0, rectY = 0, rectW = 1, rectH = 1;
    // The texture's allocated size; 1 x 1 without a texture.
    float textureW = 1, textureH = 1;
    float hotX = 0, hotY = 0;
    ph::Pointer<Texture> texture;
    CoreReference core;
};

} // namespace pr
