// Font descriptions and layout: any description parses without harm; the
// glyphs it defines measure, place and wrap any text (the font's sizes as
// the loader takes them), and wrapping only turns blanks into line feeds.

#include "FuzzSupport.h"
#include "render/FontLayout.h"
#include "render/FontParser.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the description; its first bytes are a text too.
    const ph::string description(reinterpret_cast<const char*>(data), size);
    // Raw bytes, so the text can hold characters the font has no glyph for.
    const ph::string text = description.substr(0, 200);
    // An ordinary width, then zero, negative and huge ones. A size of 7 picks 1e9, alignment 1 and
    // tracking 0.
    const float boxWidths[] = { 100, 0, -5, 1e9f };
    const float boxWidth = boxWidths[size % 4];
    const int alignment = static_cast<int>(size % 3);

    pr::FontMetrics m;
    m.tracking = static_cast<float>(size % 5) - 2;
    const std::vector<ph::string> lines = pr::FontParser::SplitLines(description);
    for (const ph::string& l : lines)
        FUZZ_CHECK(!l.empty() && l.find_first_of("\r\n") == ph::string::npos);
    if (lines.empty() || !pr::FontParser::IsHeader(lines[0]))
        return 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const pr::FontLine line = pr::FontParser::ParseLine(lines[i]);
        if (line.kind == pr::FontLine::Kind::Bitmap)
            pr::FontParser::ImagePath("fonts/fuzz.fnt", line.bitmap);
        if (line.kind != pr::FontLine::Kind::Char)
            continue;
        // Must stand before the next line, which uses the code as an index into the glyph table.
        FUZZ_CHECK(line.code >= 0 && line.code <= 255);
        pr::FontMetrics::Glyph& g = m.glyphs[line.code];
        g.present = true;
        g.w = static_cast<float>(line.w);
        g.pre = static_cast<float>(line.pre);
        g.post = static_cast<float>(line.post);
        // The font is as high as its tallest glyph. A character defined twice takes its later
        // widths, but the height never shrinks.
        if (line.h > m.height)
            m.height = static_cast<float>(line.h);
    }

    for (const ph::string& sample : { text, ph::string("AAAA"), ph::string("a b\nc  d?") }) {
        pr::FontLayout::MeasureWidth(m, sample, false);
        pr::FontLayout::MeasureWidth(m, sample, true);
        const std::vector<pr::GlyphPlacement> placed = pr::FontLayout::Place(m, 10, 20, alignment, sample);
        // Characters without a glyph must be left out of the placements, not placed as empty ones.
        for (const pr::GlyphPlacement& p : placed)
            FUZZ_CHECK(p.glyph >= 0 && p.glyph <= 255 && m.glyphs[p.glyph].present);
        ph::string wrapped = sample;
        const int breaks = pr::FontLayout::Wrap(m, wrapped, boxWidth);
        // Wrapping swaps characters in place, and the comparison by index below relies on the
        // equal length.
        FUZZ_CHECK(wrapped.size() == sample.size());
        int added = 0;
        for (size_t i = 0; i < sample.size(); ++i) {
            if (wrapped[i] != sample[i]) {
                FUZZ_CHECK(sample[i] == ' ' && wrapped[i] == '\n');
                ++added;
            }
        }
        // May be more than the added ones: the third sample has a line feed from the start, which
        // the comparison does not count.
        FUZZ_CHECK(breaks >= added);
        float x = 0, y = 0;
        // Passes the number of breaks on to the vertical placing; x and y are not checked.
        pr::FontLayout::AlignInBox(m, breaks, 100, 50, alignment, x, y);
    }
    return 0;
}
