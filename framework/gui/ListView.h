#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/String.h"
#include "framework/gui/GUIControl.h"

#include <cstdint>
#include <vector>

namespace pr {
class Animation;
}

namespace wf {

// A single column of text rows, one per item, with one selected row. Its
// height follows the item count; a left click selects the row under the
// mouse before the action fires. The selection is a filled rectangle, or
// the selection animation when one is set.
class ListView : public GUIControl {
public:
    struct ListItem : public ph::RefCounter {
        ListItem(int32_t value_, const ph::string& text_)
            : value(value_)
            , text(text_)
        {
        }
        int32_t value;
        ph::string text;
    };

    ListView();
    ~ListView() override;

    // An empty text adds nothing.
    void AddItem(const ph::string& text, int value);
    // Also clears the selection.
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(items.size()); }
    // The first match becomes selected; without one the selection stays.
    void SelectItem(const ph::string& text);
    void SelectItem(int value);
    // "" when nothing is selected.
    ph::string GetSelectedItem() const;
    int GetSelectedPos() const { return selectedPos; }
    // Only positions of items; others leave the selection.
    void SetSelectedPos(int pos);
    void SetSelectionColor(uint32_t argb) { selectionColor = argb; }
    float GetRowHeight() const { return rowHeight; }
    // Not retained for the caller; null removes it.
    pr::Animation* GetSelectionAnimation() const { return selectionAnimation.Get(); }
    void SetSelectionAnimation(pr::Animation* animation);

    // Frame passes
    // Lays the rect's height out, then the base update.
    bool Update(float dt) override;
    void Render() override;

    // Selects the row under the mouse, then the base handler.
    bool LeftMouseUp(InputEvent* event) override;

protected:
    // "Font name" and "Font size" give the row height.
    void OnAttributeChanged(const ph::string& name) override;

private:
    enum : uint32_t {
        LayoutDirtyFlag = 1u << 0,
    };

    uint32_t listFlags = LayoutDirtyFlag;
    std::vector<ph::Pointer<ListItem>> items;
    int32_t selectedPos = -1;
    uint32_t selectionColor = 0x64646464u;
    float rowHeight = 0;
    ph::Pointer<pr::Animation> selectionAnimation;
};

} // namespace wf
