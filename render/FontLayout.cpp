/*
 * Turns text into widths, line breaks and glyph positions using only the figures in FontMetrics.
 * SpanWidth is the base for measuring, wrapping and finding line starts, and Place advances by the
 * same terms, so all of them must change together. For boxed text, Wrap runs first, AlignInBox
 * uses its break count to move the origin, and Place starts from there.
 */
#include "render/FontLayout.h"

#include <algorithm>
#include <cmath>

namespace pr {

namespace {

int Horizontal(int alignment)
{
    // The value 3 matches neither right nor centre, so it acts as left.
    return alignment & 3;
}

// Where a line that starts at text[pos] begins for the alignment.
float LineStart(const FontMetrics& m, float x, int alignment, const ph::string& text, size_t pos)
{
    const int h = Horizontal(alignment);
    if (h != 1 && h != 2)
        return x;
    // Without a further line feed, find returns npos and the minimum picks the end of the text.
    const size_t end = std::min(text.find('\n', pos), text.size());
    const float width = FontLayout::SpanWidth(m, text.data() + pos, text.data() + end);
    if (h == 1)
        return x - width;
    // Truncating keeps a whole x whole: a width of 25 shifts it by 12.
    return x - std::trunc(width * 0.5f);
}

} // namespace

int FontLayout::GlyphFor(const FontMetrics& m, unsigned char c)
{
    if (m.glyphs[c].present)
        return c;
    if (m.glyphs['?'].present)
        return '?';
    return -1;
}

float FontLayout::SpanWidth(const FontMetrics& m, const char* begin, const char* end)
{
    float width = 0;
    for (const char* p = begin; p < end; ++p) {
        const int g = GlyphFor(m, static_cast<unsigned char>(*p));
        if (g < 0)
            continue;
        const FontMetrics::Glyph& glyph = m.glyphs[g];
        // Tracking follows the last glyph too. Two glyphs with pre 1, w 8, post 1 and tracking 2
        // make 24, or 48 at scale 2.
        width += glyph.pre + glyph.w + glyph.post + m.tracking;
    }
    return width * m.scale * m.proportion;
}

float FontLayout::MeasureWidth(const FontMetrics& m, const ph::string& text, bool allLines)
{
    const char* const end = text.data() + text.size();
    const char* p = text.data();
    float widest = 0;
    for (;;) {
        const char* lineEnd = std::find(p, end, '\n');
        widest = std::max(widest, SpanWidth(m, p, lineEnd));
        if (!allLines || lineEnd == end)
            return widest;
        p = lineEnd;
        // Runs of line ends are skipped together, as blank lines cannot be the widest.
        while (p < end && (*p == '\n' || *p == '\r'))
            ++p;
    }
}

std::vector<GlyphPlacement> FontLayout::Place(
    const FontMetrics& m, float x, float y, int alignment, const ph::string& text)
{
    std::vector<GlyphPlacement> out;
    const float sx = m.scale * m.proportion;
    float cx = LineStart(m, x, alignment, text, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            y += std::trunc(m.scale * m.height * m.spacing);
            cx = LineStart(m, x, alignment, text, i + 1);
            continue;
        }
        const int g = GlyphFor(m, c);
        if (g < 0)
            continue;
        const FontMetrics::Glyph& glyph = m.glyphs[g];
        const float gx = cx + glyph.pre * sx;
        out.push_back({ g, gx, y });
        cx = gx + (glyph.post + glyph.w + m.tracking) * sx;
    }
    return out;
}

// Greedy wrapping: each pass measures from the line start to the end of the next word and, if too
// wide, breaks before that word. With every character 10 wide and w 50, "aa bb cc" fits up to "aa
// bb", then 80 is too much and the second blank becomes a line feed.
int FontLayout::Wrap(const FontMetrics& m, ph::string& text, float w)
{
    // L: line start, S: word start, P: the separator before S, B: breaks.
    size_t L = 0, S = 0, P = ph::string::npos;
    int B = 0;
    const size_t n = text.size();
    for (;;) {
        size_t E = S;
        while (E < n && text[E] != ' ' && text[E] != '\n')
            ++E;
        if (SpanWidth(m, text.data() + L, text.data() + E) > w) {
            if (S == L || P == ph::string::npos) {
                // A word wider than the box keeps a line of its own.
                if (E < n && text[E] == ' ')
                    text[E] = '\n';
            } else {
                text[P] = '\n';
                L = P + 1;
                ++B;
            }
        }
        if (E >= n)
            return B;
        if (text[E] == '\n') {
            ++B;
            L = S = E + 1;
        } else {
            S = E + 1;
        }
        P = E;
    }
}

void FontLayout::AlignInBox(const FontMetrics& m, int lineBreaks, float w, float h, int alignment, float& x, float& y)
{
    // Two breaks at height 16 make 48. In a box 100 high, bottom moves y by 52 and middle by 26;
    // text taller than the box starts above it.
    const float textHeight = m.spacing * m.height * m.scale * static_cast<float>(lineBreaks + 1);
    const int horizontal = Horizontal(alignment);
    if (horizontal == 1)
        x += w;
    else if (horizontal == 2)
        x += std::trunc(w * 0.5f);
    const int vertical = alignment & 12;
    if (vertical == 4)
        y += h - textHeight;
    else if (vertical == 8)
        y += std::trunc((h - textHeight) * 0.5f);
}

} // namespace pr
