/*
 * Draws a text over a filled rectangle with a font shared through the resource cache. A text
 * change only raises a flag; the next transform update measures the text and sets the bounds that
 * Render fills. Measuring and drawing both borrow the shared font: they set its scale, use it and
 * then write the old scale back.
 */
#include "game/gui/SimpleLabel.h"

#include "base/AutoreleasePool.h"
#include "render/DrawFilledRect.h"
#include "render/Font.h"
#include "render/ResourceCache.h"

#include <algorithm>

namespace {

// Null when no cache is current, so the font must be tested before use.
pr::Font* FontNamed(const ph::string& name)
{
    ResourceCache* cache = ResourceCache::Current();
    return cache ? cache->GetFont(name) : nullptr;
}

} // namespace

SimpleLabel::SimpleLabel(const ph::string& name)
{
    SetName(name);
    SetText(name);
    Measure();
    SetBounds(measured.minX(), measured.minY(), measured.width(), measured.height());
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::SetText(const ph::string& newText)
{
    text = newText;
    // Loads the font on first use.
    FontNamed(fontName);
    layoutFlags |= MeasureAgainFlag;
}

void SimpleLabel::SetTextAlignment(const ph::string& horizontal, const ph::string& vertical)
{
    // One empty word leaves both directions as they were.
    if (horizontal.empty() || vertical.empty())
        return;
    int32_t h = 0;
    if (horizontal == "center")
        h = 2;
    else if (horizontal == "right")
        h = 1;
    int32_t v = 0;
    if (vertical == "center")
        v = 8;
    else if (vertical == "bottom")
        v = 4;
    // The two words use separate bits, so neither disturbs the other: "center" with "bottom" gives
    // 2 | 4 = 6.
    alignment = h | v;
}

void SimpleLabel::Measure()
{
    pr::Font* font = FontNamed(fontName);
    // Cleared before the early return, so a label without a font or text is not measured again at
    // each update.
    layoutFlags &= ~MeasureAgainFlag;
    if (!font || text.empty()) {
        measured = ph::Rect();
        return;
    }
    const float ownScale = font->scale;
    font->scale = 0.5f;
    const float width = font->MeasureWidth(text, true);
    const float lineHeight = font->height * font->scale;
    font->scale = ownScale;
    // A text "a\nb" has one line break and counts as 2 lines; with a font height of 20 that gives
    // 2 * 20 * 0.5 = 20.
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    measured = ph::Rect(0, 0, width, static_cast<float>(lines) * lineHeight);
}

bool SimpleLabel::UpdateTransform(int stamp)
{
    // Done ahead of the base update, so that pass already works with the new bounds.
    if (layoutFlags & MeasureAgainFlag) {
        Measure();
        SetBounds(measured.minX(), measured.minY(), measured.width(), measured.height());
    }
    return KestinGUIElement::UpdateTransform(stamp);
}

void SimpleLabel::Render()
{
    pr::Font* font = FontNamed(fontName);
    if (!font)
        return;
    const float ownScale = font->scale;
    const float ownTracking = font->tracking;
    const uint32_t ownColor = font->GetColor();

    const float o = GetEffectiveOpacity();
    const uint32_t background = FadeGUIColor(bgColor, o);
    font->SetColor(FadeGUIColor(textColor, o));
    const ph::Vec2 origin = GetWorldTransform().TransformPoint(ph::Vec2(0, 0));
    // The font has one scale for both directions, so the larger one wins: 2 by 1 draws at 2.
    const float s = std::max(GetScaleX(), GetScaleY());
    font->scale = scale * s;
    font->tracking = tracking * s;
    font->spacing = spacing * s;

    const ph::Rect& bounds = GetWorldBounds();
    pr::DrawFilledRect(bounds.minX(), bounds.minY(), bounds.width(), bounds.height(), background);
    font->DrawText(origin.x, origin.y, alignment, text);

    // The spacing keeps the label's value.
    font->scale = ownScale;
    font->SetColor(ownColor);
    font->tracking = ownTracking;
}

SimpleLabel* CreateSimpleLabel(const ph::string& name)
{
    return ph::Autorelease(new SimpleLabel(name));
}
