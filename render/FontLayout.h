#pragma once

#include "base/String.h"

#include <vector>

namespace pr {

// What laying out text needs to know of a font's glyphs and settings.
struct FontMetrics {
    struct Glyph {
        bool present = false;
        float w = 0;
        float pre = 0;
        float post = 0;
    };
    Glyph glyphs[256];
    float height = 0;
    float scale = 1;
    float proportion = 1;
    float tracking = 0;
    float spacing = 1;
};

// Where one glyph is drawn: its top-left corner, and the code whose glyph
// shows there ('?' for characters the font lacks).
struct GlyphPlacement {
    int glyph;
    float x;
    float y;
};

// Measuring, placing and wrapping text; pure arithmetic on FontMetrics.
class FontLayout {
public:
    // The code whose glyph draws c: c itself, else '?', else -1 (nothing).
    static int GlyphFor(const FontMetrics& m, unsigned char c);
    // Width of [begin, end) as one line, scaled; line feeds are not looked for.
    static float SpanWidth(const FontMetrics& m, const char* begin, const char* end);
    // Width of the first line, or of the widest line when allLines is set.
    static float MeasureWidth(const FontMetrics& m, const ph::string& text, bool allLines);
    // Where every drawn glyph of the text goes (horizontal alignment bits 0-1).
    static std::vector<GlyphPlacement> Place(
        const FontMetrics& m, float x, float y, int alignment, const ph::string& text);
    // Turns blanks (and at most the blank ending an over-wide word) into line
    // feeds so no line is wider than w; returns the number of line breaks.
    static int Wrap(const FontMetrics& m, ph::string& text, float w);
    // Moves (x, y) to where the wrapped text starts in the box w x h.
    static void AlignInBox(const FontMetrics& m, int lineBreaks, float w, float h, int alignment, float& x, float& y);
};

} // namespace pr
