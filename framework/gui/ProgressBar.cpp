/*
 * Draws a clamped value as a stretched fill with an optional background, either of which is
 * skipped when its texture isn't set. Render adds the clipping around RenderBar, so a subclass can
 * call RenderBar inside its own clip and draw more on top.
 */
#include "framework/gui/ProgressBar.h"

#include "render/Animation.h"

#include <algorithm>

namespace wf {

ProgressBar::ProgressBar() = default;

ProgressBar::~ProgressBar()
{
    background.Reset();
    progressTexture.Reset();
}

void ProgressBar::SetValue(float newValue)
{
    // NaN stays out: it compares false both ways.
    const float clamped = newValue > 1 ? 1.0f : (newValue >= 0 ? newValue : 0.0f);
    if (clamped != value)
        value = clamped;
}

void ProgressBar::SetBackgroundTexture(const ph::string& textureName)
{
    background = ph::AdoptPointer(new pr::Animation(textureName));
}

void ProgressBar::SetProgressTexture(const ph::string& textureName)
{
    progressTexture = ph::AdoptPointer(new pr::Animation(textureName));
}

void ProgressBar::Render()
{
    BeginClip();
    RenderBar(GetWorldRect(), GetEffectiveOpacity());
    EndClip();
}

void ProgressBar::RenderBar(const ph::Rect& r, float opacity)
{
    if (progressTexture) {
        // Margins are totals, so half goes to each side. A width of 100 with margin 10 starts the
        // fill 5 in and leaves 90; value 0.5 then fills 45. The texture is squeezed into that
        // width, not cropped.
        const float x = r.minX() + horizontalMargin / 2;
        const float y = r.minY() + verticalMargin / 2;
        const float w = r.width() - horizontalMargin;
        const float h = r.height() - verticalMargin;
        progressTexture->DrawStretchedFaded(x, y, x + value * w, y + h, opacity);
    }
    // Layouts rely on the background lying over the fill.
    if (background)
        background->DrawStretchedFaded(r.minX(), r.minY(), r.maxX(), r.maxY(), opacity);
}

} // namespace wf
