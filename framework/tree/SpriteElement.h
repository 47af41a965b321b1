#pragma once

#include "base/Pointer.h"
#include "base/Rect.h"
#include "base/Vector.h"
#include "framework/tree/Element.h"

#include <cstdint>

namespace pr {
class Animation;
}

namespace wf {

// The axis-aligned box (x, y, width, height) around four points.
ph::Rect BoundingRectOfQuad(const ph::Vec2& p0, const ph::Vec2& p1, const ph::Vec2& p2, const ph::Vec2& p3);

// An element that shows a frame animation under its full transform, faded
// by its effective opacity, hit only where the frame is opaque (or anywhere
// in the frame when asked). The animation is shared: the element and the
// animation keep one hot spot and one blend mode.
class SpriteElement : public Element {
public:
    SpriteElement();
    ~SpriteElement() override;

    // Animation (retained; null clears). The element takes over the
    // animation's hot spot; the corners follow at the next render pass.
    void SetAnimation(pr::Animation* animation);
    // Not retained; null when none.
    pr::Animation* GetAnimation() const { return animation.Get(); }

    // Own colour, used instead of the animation's from now on.
    virtual void SetBlendColor(uint32_t color);
    uint32_t GetBlendColor() const { return blendColor; }

    // The animation's blend mode; without one the setter does nothing and
    // the getter gives -1.
    void SetBlendMode(int mode);
    int GetBlendMode() const;

    // Hits anywhere inside the frame, transparent texels included.
    void SetHitTestBoundsOnly(bool boundsOnly);
    bool GetHitTestBoundsOnly() const { return (spriteFlags & HitTestBoundsOnlyFlag) != 0; }

    // The frame in the element's own space: (0, 0, whole width, whole height).
    const ph::Rect& GetBounds() const { return localBounds; }
    // The box around the drawn quad in layout space, as of the last render pass.
    const ph::Rect& GetWorldBounds() const { return worldBounds; }
    // The drawn quad's corners in layout space, as of the last render pass.
    const ph::Vec2* GetWorldCorners() const { return worldCorners; }

    // Frame passes
    // Advances the animation while visible, then the children.
    bool Update(float dt) override;
    void Render() override;
    bool UpdateTransform(int stamp) override;
    bool HitTest(float x, float y) override;

protected:
    void OnHotSpotChanged(const ph::Vec2& oldHotSpot) override;

private:
    enum : uint32_t {
        OwnBlendColorFlag = 1u << 0,
        HitTestBoundsOnlyFlag = 1u << 1,
    };

    uint32_t spriteFlags = 0;
    uint32_t blendColor = 0xFFFFFFFFu;
    ph::Pointer<pr::Animation> animation;
    ph::Vec2 worldCorners[4];
    ph::Rect localBounds;
    ph::Rect worldBounds;
};

} // namespace wf
