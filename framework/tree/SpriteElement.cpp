/*
 * Draws an animation's frame as a quad and tests points against it. UpdateTransform turns the
 * frame size and the world transform into cached corners and boxes; Render and HitTest read that
 * cache, so they show the state of the last transform pass. Changing the animation or the hot spot
 * therefore marks the transform dirty.
 */
#include "framework/tree/SpriteElement.h"

#include "base/AffineTransform.h"
#include "base/Bits.h"
#include "enginecore/CoreReference.h"
#include "render/Animation.h"

#include <algorithm>
#include <cmath>

namespace wf {

ph::Rect BoundingRectOfQuad(const ph::Vec2& p0, const ph::Vec2& p1, const ph::Vec2& p2, const ph::Vec2& p3)
{
    // Taking extremes makes the corner order irrelevant: (0,0), (2,2), (0,4), (-2,2) give the box
    // x -2, y 0, width 4, height 4.
    const float minX = std::min({ p0.x, p1.x, p2.x, p3.x });
    const float minY = std::min({ p0.y, p1.y, p2.y, p3.y });
    const float maxX = std::max({ p0.x, p1.x, p2.x, p3.x });
    const float maxY = std::max({ p0.y, p1.y, p2.y, p3.y });
    return ph::Rect(minX, minY, maxX - minX, maxY - minY);
}

SpriteElement::SpriteElement() = default;

SpriteElement::~SpriteElement() = default;

void SpriteElement::SetAnimation(pr::Animation* newAnimation)
{
    // Stored before SetCenter, because OnHotSpotChanged writes to whichever animation is held.
    animation = newAnimation;
    if (newAnimation)
        SetCenter(ph::Vec2(newAnimation->GetHotX(), newAnimation->GetHotY()));
    // A new frame size moves the corners even when the hot spot stays.
    SetTransformDirty(true);
}

void SpriteElement::SetBlendColor(uint32_t color)
{
    // Render picks the colour by this flag and not by the value, so even opaque white set here
    // overrides the animation's colour.
    spriteFlags |= OwnBlendColorFlag;
    blendColor = color;
}

void SpriteElement::SetBlendMode(int mode)
{
    if (animation)
        animation->SetBlendMode(mode);
}

int SpriteElement::GetBlendMode() const
{
    return animation ? animation->GetQuad().blend : -1;
}

void SpriteElement::SetHitTestBoundsOnly(bool boundsOnly)
{
    ph::SetBits(spriteFlags, HitTestBoundsOnlyFlag, boundsOnly);
}

void SpriteElement::OnHotSpotChanged(const ph::Vec2&)
{
    // One pivot for both: other users of the animation see it too.
    if (animation)
        animation->SetHotSpot(GetCenter().x, GetCenter().y);
    SetTransformDirty(true);
}

bool SpriteElement::Update(float dt)
{
    // Hidden, the animation stands still.
    if (IsVisible() && animation)
        animation->Advance(dt);
    return CompositeObject::Update(dt);
}

bool SpriteElement::UpdateTransform(int stamp)
{
    const bool changed = Element::UpdateTransform(stamp);
    // Without an animation the cached corners and boxes keep their last values; Render and HitTest
    // check for one before using them.
    if (!animation)
        return changed;
    const float w = animation->GetWidth();
    const float h = animation->GetHeight();
    if (changed) {
        // Same order as the quad's vertices, which Render fills index by index.
        worldCorners[0] = ph::Vec2(0, 0);
        worldCorners[1] = ph::Vec2(w, 0);
        worldCorners[2] = ph::Vec2(w, h);
        worldCorners[3] = ph::Vec2(0, h);
        GetWorldTransform().TransformCorners(worldCorners);
        worldBounds = BoundingRectOfQuad(worldCorners[0], worldCorners[1], worldCorners[2], worldCorners[3]);
    }
    // Refreshed on every pass, changed or not. Fractions are cut: a 32.7 by 16.2 frame gives 32 by
    // 16, while the corners keep the exact size.
    localBounds = ph::Rect(0, 0, std::trunc(w), std::trunc(h));
    return changed;
}

void SpriteElement::Render()
{
    if (!animation)
        return;
    const float opacity = GetEffectiveOpacity();
    // Also refuses a not-a-number opacity.
    if (!(opacity >= 0.01f))
        return;
    const uint32_t color = (spriteFlags & OwnBlendColorFlag) ? blendColor : animation->GetColor();
    const uint32_t alpha = color >> 24;
    // The cap at 1 keeps the result within its byte. Colour 0x80FF0000 at opacity 0.5 has alpha
    // 128, faded to 64, and is drawn as 0x40FF0000.
    const uint32_t faded = static_cast<uint32_t>(std::min(opacity, 1.0f) * static_cast<float>(alpha));
    const uint32_t drawn = (faded << 24) | (color & 0x00FFFFFFu);

    // A copy, so the shared animation keeps its own positions and colours; the blend mode comes
    // along unchanged.
    GfxQuad quad = animation->GetLocalQuad();
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = worldCorners[i].x;
        quad.v[i].y = worldCorners[i].y;
        quad.v[i].colour = drawn;
    }
    CoreReference core;
    core->Gfx_DrawLayeredQuad(&quad);
}

bool SpriteElement::HitTest(float x, float y)
{
    // Without an animation there is no frame to hit, not even at its
    // empty bounds' single point.
    if (!animation)
        return false;
    if (!worldBounds.Contains(ph::Vec2(x, y)))
        return false;
    // A rotated quad does not fill its box, so the point is taken back into the element's own
    // space and tested against the frame itself.
    const ph::Vec2 local = ph::AffineTransform::Invert(GetWorldTransform()).TransformPoint(ph::Vec2(x, y));
    if (!localBounds.Contains(local))
        return false;
    if (GetHitTestBoundsOnly())
        return true;
    // Without a texture there are no texels to ask, and the whole frame counts as hit.
    if (animation->GetTexture())
        return animation->IsOpaqueAt(local.x, local.y);
    return true;
}

} // namespace wf
