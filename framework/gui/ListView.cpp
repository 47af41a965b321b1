/*
 * Keeps rows of text, lays them out lazily and maps a click back to a row. Changes to the items or
 * the row height only set a dirty flag, and the next Update turns it into a new rect height before
 * the base update runs. Rendering and clicking both measure rows down from the top of the world
 * rect in steps of the row height, so the two must stay in agreement.
 */
#include "framework/gui/ListView.h"

#include "framework/app/Application.h"
#include "render/Animation.h"
#include "render/DrawFilledRect.h"
#include "render/Font.h"
#include "render/ResourceCache.h"

#include <algorithm>

namespace wf {

namespace {

const ph::string fontNameAttribute = "Font name";
const ph::string fontSizeAttribute = "Font size";

pr::Font* FontNamed(const ph::string& name)
{
    ResourceCache* cache = ResourceCache::Current();
    return cache ? cache->GetFont(name) : nullptr;
}

uint32_t Faded(uint32_t argb, float opacity)
{
    // Scales the alpha byte alone: 0x64646464 at opacity 0.5 has alpha 100 * 0.5 = 50, giving
    // 0x32646464. The clamp keeps an opacity above 1 from overflowing the byte.
    const float alpha = std::clamp(static_cast<float>(argb >> 24) * opacity, 0.0f, 255.0f);
    return (argb & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

} // namespace

ListView::ListView() = default;

ListView::~ListView()
{
    items.clear();
    selectionAnimation.Reset();
}

void ListView::AddItem(const ph::string& text, int value)
{
    if (text.empty())
        return;
    items.push_back(ph::AdoptPointer(new ListItem(value, text)));
    // The rect keeps its old height until Update, so adding many items costs one layout.
    listFlags |= LayoutDirtyFlag;
}

void ListView::RemoveAllItems()
{
    // A kept position would select whichever item later landed on that row.
    selectedPos = -1;
    items.clear();
    listFlags |= LayoutDirtyFlag;
}

void ListView::SelectItem(const ph::string& text)
{
    // With duplicates the lowest position wins. Selecting from code fires no action.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->text == text) {
            selectedPos = static_cast<int32_t>(i);
            return;
        }
    }
}

void ListView::SelectItem(int value)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->value == value) {
            selectedPos = static_cast<int32_t>(i);
            return;
        }
    }
}

ph::string ListView::GetSelectedItem() const
{
    if (selectedPos < 0 || selectedPos >= GetItemCount())
        return ph::string();
    return items[static_cast<size_t>(selectedPos)]->text;
}

void ListView::SetSelectedPos(int pos)
{
    if (pos >= 0 && pos < GetItemCount())
        selectedPos = pos;
}

void ListView::SetSelectionAnimation(pr::Animation* animation)
{
    selectionAnimation = animation;
}

void ListView::OnAttributeChanged(const ph::string& name)
{
    if (name != fontNameAttribute && name != fontSizeAttribute)
        return;
    // Both attributes are read back from storage, so they may be set in either order; a size set
    // before the font name takes effect when the name arrives.
    const ph::string fontName = StringAttribute(fontNameAttribute);
    if (fontName.empty())
        return;
    pr::Font* font = FontNamed(fontName);
    // The size is a factor on the font's height: 16 at 1.5 gives rows of 24. A font that isn't
    // found gives 0, which turns row picking off.
    const float height = (font ? font->height : 0) * FloatAttribute(fontSizeAttribute, 1.0f);
    if (height != rowHeight) {
        rowHeight = height;
        listFlags |= LayoutDirtyFlag;
    }
}

bool ListView::Update(float dt)
{
    if (listFlags & LayoutDirtyFlag) {
        const ph::Rect r = GetRect();
        // Three rows of 24 make a height of 72; an empty list keeps a height of 1.
        const float height = items.empty() ? 1.0f : rowHeight * static_cast<float>(items.size());
        SetRect(r.minX(), r.minY(), r.width(), height);
        listFlags &= ~LayoutDirtyFlag;
    }
    return GUIControl::Update(dt);
}

bool ListView::LeftMouseUp(InputEvent* event)
{
    const ph::Rect r = GetWorldRect();
    float left = r.minX(), top = r.minY(), right = r.maxX(), bottom = r.maxY();
    bool inside = true;
    // A clip of zero size is no limit.
    if (IsClipping() && !(GetClipW() == 0 && GetClipH() == 0)) {
        left = std::max(left, static_cast<float>(GetClipX()));
        top = std::max(top, static_cast<float>(GetClipY()));
        right = std::min(right, static_cast<float>(GetClipX() + GetClipW()));
        bottom = std::min(bottom, static_cast<float>(GetClipY() + GetClipH()));
        // A clip that misses the list leaves the edges crossed, and no row can be picked.
        inside = left <= right && top <= bottom;
    }
    const ph::Vec2 mouse = GetMousePosition();
    if (inside && rowHeight != 0 && mouse.x >= left && mouse.x <= right && mouse.y >= top && mouse.y <= bottom) {
        // Counted from the list's own top, not the clipped one. With the list at 100, rows of 24
        // and a clip starting at 120, a click at 130 gives 30 / 24, row 1.
        const int index = static_cast<int>((mouse.y - r.minY()) / rowHeight);
        // The bottom edge counts as inside but gives an index equal to the item count, which this
        // test drops.
        if (index >= 0 && index < GetItemCount())
            selectedPos = index;
    }
    GUIControl::LeftMouseUp(event);
    return true;
}

void ListView::Render()
{
    BeginClip();
    const ph::Rect r = GetWorldRect();
    const float o = GetEffectiveOpacity();
    pr::Font* font = items.empty() ? nullptr : FontNamed(StringAttribute(fontNameAttribute));
    if (font) {
        const float oldScale = font->scale;
        font->scale = FloatAttribute(fontSizeAttribute, 1.0f);
        font->SetColor(Faded(0xFFFFFFFFu, o));
        for (size_t i = 0; i < items.size(); ++i) {
            const float y = r.minY() + static_cast<float>(i) * rowHeight;
            // Drawn before the row's text so that the text lies on top.
            if (static_cast<int32_t>(i) == selectedPos && !selectionAnimation)
                pr::DrawFilledRect(r.minX(), y, r.width(), rowHeight, Faded(selectionColor, o));
            font->DrawText(r.minX() + r.width() / 2, y, 2, items[i]->text);
        }
        // The font comes from the cache and other users may draw with it, so the scale is put back
        // and the colour set to opaque white.
        font->SetColor(0xFFFFFFFFu);
        font->scale = oldScale;
        // Placed at the middle of the selected row's bottom edge: row 1 with rows of 24 gives 48
        // below the top.
        if (selectionAnimation)
            selectionAnimation->DrawFaded(
                r.minX() + r.width() / 2, r.minY() + static_cast<float>(selectedPos + 1) * rowHeight, o);
    }
    EndClip();
}

} // namespace wf
