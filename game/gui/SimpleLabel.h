#pragma once

#include "base/Rect.h"
#include "base/String.h"
#include "game/gui/KestinGUIElement.h"

#include <cstdint>

// The game's text element: a text in a font of the resource cache over an
// optional background, with its own colours, scale, tracking, spacing and
// horizontal alignment. Its bounds follow the measured size of its text.
class SimpleLabel : public KestinGUIElement {
public:
    // Shows its own name until it gets a text; measured at once.
    explicit SimpleLabel(const ph::string& name);
    ~SimpleLabel() override;

    // Text
    // Measured again at the next transform update.
    void SetText(const ph::string& text);
    const ph::string& GetText() const { return text; }

    // Look
    // Used from the next drawing on; the bounds follow at the next SetText.
    void SetFont(const ph::string& name) { fontName = name; }
    const ph::string& GetFont() const { return fontName; }
    // Drawing only; the measuring ignores them.
    void SetFontScale(float value) { scale = value; }
    void SetFontTracking(float value) { tracking = value; }
    void SetFontSpacing(float value) { spacing = value; }
    // Alpha first; see MakeGUIColor.
    void SetTextColor(int a, int r, int g, int b) { textColor = MakeGUIColor(a, r, g, b); }
    void SetBgColor(int a, int r, int g, int b) { bgColor = MakeGUIColor(a, r, g, b); }
    void SetTextColorValue(uint32_t argb) { textColor = argb; }
    void SetBgColorValue(uint32_t argb) { bgColor = argb; }
    uint32_t GetTextColor() const { return textColor; }
    uint32_t GetBgColor() const { return bgColor; }
    // "left", "right", "center" and "top", "bottom", "center" (exact words;
    // others count as left and top). Nothing when either word is empty.
    void SetTextAlignment(const ph::string& horizontal, const ph::string& vertical);
    // Bits 0-1: 0 left, 1 right, 2 centre; bit 2 bottom, bit 3 centre.
    int32_t GetAlignment() const { return alignment; }

    // Frame passes
    bool UpdateTransform(int stamp) override;
    void Render() override;

private:
    enum : uint32_t { MeasureAgainFlag = 1u << 0 };

    // The text at the font's scale 0.5, one line height per line; the
    // shared font keeps its own scale.
    void Measure();

    ph::string text;
    uint32_t textColor = 0xFFFFFFFFu;
    uint32_t bgColor = 0;
    ph::string fontName = "SystemFont";
    float scale = 1;
    float tracking = 0;
    float spacing = 1;
    int32_t alignment = 0;
    uint32_t layoutFlags = 0;
    ph::Rect measured;
};

// A new label, autoreleased: attach it in the current phase.
SimpleLabel* CreateSimpleLabel(const ph::string& name);
