/*
 * Checks text measuring, glyph placing, line wrapping and box alignment on metrics built by hand,
 * so no font file, image or graphics device takes part. The tables share the small alphabet from
 * TestMetrics and change one or two settings per row, which lets the expected numbers be worked
 * out on paper. MeasureWidth sums advances, Place turns them into glyph positions, Wrap puts line
 * feeds into the text and counts them, and AlignInBox uses such a count to find the starting
 * point. The last test repeats the sums with sizes no int can hold.
 */
#include "render/FontLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pr::FontLayout;
using pr::FontMetrics;

// Letters a-z 10 wide, pre 1, post 1 (advance 12); '?' 6 wide, pre 2,
// post 2 (advance 10); blank 4 wide (advance 4); height 16.
FontMetrics TestMetrics(bool withQuestionMark = true)
{
    // Codes not filled in below count as missing. The tables rely on that for 'A', carriage return
    // and the byte 1.
    FontMetrics m;
    for (int c = 'a'; c <= 'z'; ++c)
        m.glyphs[c] = { true, 10, 1, 1 };
    m.glyphs[' '] = { true, 4, 0, 0 };
    if (withQuestionMark)
        m.glyphs['?'] = { true, 6, 2, 2 };
    m.height = 16;
    return m;
}

// The advance of a glyph is pre + width + post. Scale and proportion multiply it, so "ab" at 2 and
// 1.5 gives 24 * 2 * 1.5 = 72. Tracking is added after the last glyph too: (12 + 3) * 2 = 30. A
// carriage return does not end a line; it measures like the missing glyph, 12 + 10 = 22.
TEST(FontLayoutTest, MeasureTable)
{
    struct Case {
        const char* name;
        ph::string text;
        // False stops at the first line feed, even when the line before it is empty; true takes
        // the widest line of the text.
        bool allLines;
        float scale, proportion, tracking;
        bool withQuestionMark;
        float width;
    } cases[] = {
        { "one letter", "a", false, 1, 1, 0, true, 12 },
        { "word", "abc", false, 1, 1, 0, true, 36 },
        { "scaled", "ab", false, 2, 1.5f, 0, true, 72 },
        { "tracking", "ab", false, 1, 1, 3, true, 30 },
        { "missing glyph measures as '?'", "A", false, 1, 1, 0, true, 10 },
        { "missing without '?'", "aAa", false, 1, 1, 0, false, 24 },
        { "first line only", "ab\nabcd", false, 1, 1, 0, true, 24 },
        { "widest line", "ab\nabcd\na", true, 1, 1, 0, true, 48 },
        { "empty first line", "\nabcd", false, 1, 1, 0, true, 0 },
        { "empty first line, all", "\nabcd", true, 1, 1, 0, true, 48 },
        { "carriage return counts", "a\r", false, 1, 1, 0, true, 22 },
        { "runs of line ends skipped", "a\n\r\r\nab", true, 1, 1, 0, true, 24 },
    };
    for (const auto& c : cases) {
        FontMetrics m = TestMetrics(c.withQuestionMark);
        m.scale = c.scale;
        m.proportion = c.proportion;
        m.tracking = c.tracking;
        EXPECT_FLOAT_EQ(FontLayout::MeasureWidth(m, c.text, c.allLines), c.width) << c.name;
    }
}

struct Placed {
    int glyph;
    float x, y;
};

void ExpectPlacements(const std::vector<pr::GlyphPlacement>& got, const std::vector<Placed>& want, const char* name)
{
    // A fatal failure here only leaves this helper, so the caller's table goes on with its next
    // row. It also keeps the loop below from indexing past the end of got.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].glyph, want[i].glyph) << name << " glyph " << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << name << " glyph " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << name << " glyph " << i;
    }
}

// Alignment 0 and 3 start at x, 1 ends the line at x and 2 centres it there, worked out per line.
// For "abc " at 100 the line starts at 100 - 40 = 60 and 'a' stands at 61, after its pre of 1. The
// missing 'A' draws as '?' at 12 + 2 = 14, and the next 'a' follows at 22 + 1 = 23.
TEST(FontLayoutTest, PlacementTable)
{
    struct Case {
        const char* name;
        ph::string text;
        float x;
        int alignment;
        float scale, spacing;
        std::vector<Placed> want;
    } cases[] = {
        { "left", "ab", 0, 0, 1, 1, { { 'a', 1, 0 }, { 'b', 13, 0 } } },
        { "alignment 3 is left", "ab", 0, 3, 1, 1, { { 'a', 1, 0 }, { 'b', 13, 0 } } },
        // 40 wide: "abc" plus the 4-wide blank.
        { "right at 100", "abc ", 100, 1, 1, 1, { { 'a', 61, 0 }, { 'b', 73, 0 }, { 'c', 85, 0 }, { ' ', 96, 0 } } },
        // 36 wide: centre start 100 - 18.
        { "centre", "abc", 100, 2, 1, 1, { { 'a', 83, 0 }, { 'b', 95, 0 }, { 'c', 107, 0 } } },
        // 12 * 0.5 = 6: centre start truncates 100 - 6.
        { "centre per line", "abc\na", 100, 2, 1, 1,
            { { 'a', 83, 0 }, { 'b', 95, 0 }, { 'c', 107, 0 }, { 'a', 95, 16 } } },
        { "right per line", "ab\nabc", 100, 1, 1, 1,
            { { 'a', 77, 0 }, { 'b', 89, 0 }, { 'a', 65, 16 }, { 'b', 77, 16 }, { 'c', 89, 16 } } },
        // 2 * 16 * 1.1 = 35.2, moved 35 per line feed.
        { "line feed height", "a\n\na", 0, 0, 2, 1.1f, { { 'a', 2, 0 }, { 'a', 2, 70 } } },
        { "missing glyph drawn as '?' with its spacing", "aAa", 0, 0, 1, 1,
            { { 'a', 1, 0 }, { '?', 14, 0 }, { 'a', 23, 0 } } },
    };
    for (const auto& c : cases) {
        // Fresh metrics for each row, so a scale or spacing cannot carry over into the next.
        FontMetrics m = TestMetrics();
        m.scale = c.scale;
        m.spacing = c.spacing;
        ExpectPlacements(FontLayout::Place(m, c.x, 0, c.alignment, c.text), c.want, c.name);
    }
}

TEST(FontLayoutTest, WithoutQuestionMarkMissingGlyphsDoNotMove)
{
    const FontMetrics m = TestMetrics(false);
    // The literal is split because a hex escape takes as many hex digits as follow: "\x01a" would
    // be the single byte 0x1A. The byte 1 leaves no gap, so the second 'a' stands at 12 + 1 = 13.
    ExpectPlacements(FontLayout::Place(m, 0, 5, 0,
                         "a\x01"
                         "a"),
        { { 'a', 1, 5 }, { 'a', 13, 5 } }, "skip");
}

// Wrap turns the blank before a word that no longer fits into a line feed. At width 60, "ab ab" is
// 24 + 4 + 24 = 52 and stays, while a third word would reach 80. Words are not split, so one wider
// than the box keeps a line to itself, and no break is added before it at the start of the text.
TEST(FontLayoutTest, WrapTable)
{
    // Words of n letters are 12n wide, a blank 4.
    struct Case {
        const char* name;
        ph::string text;
        float w;
        ph::string wrapped;
        // Counts the line feeds in the result, those already in the text included.
        int breaks;
    } cases[] = {
        { "fits", "ab cd", 100, "ab cd", 0 },
        { "breaks at the blank", "abc def", 50, "abc\ndef", 1 },
        { "three lines", "ab cd ef", 30, "ab\ncd\nef", 2 },
        { "two words per line", "ab ab ab ab", 60, "ab ab\nab ab", 1 },
        { "own line feed", "ab\ncd", 100, "ab\ncd", 1 },
        { "word wider than box", "abcdefghij ab", 50, "abcdefghij\nab", 1 },
        { "only a wide word", "abcdefghij", 50, "abcdefghij", 0 },
        { "ends in a wide word", "ab abcdefghij", 50, "ab\nabcdefghij", 1 },
        { "wide word in the middle", "ab abcdefghij cd", 50, "ab\nabcdefghij\ncd", 2 },
        { "empty", "", 10, "", 0 },
        { "zero width box", "a b", 0, "a\nb", 1 },
    };
    const FontMetrics m = TestMetrics();
    for (const auto& c : cases) {
        // Wrap rewrites its argument, so it gets a copy and the table row stays as written.
        ph::string text = c.text;
        EXPECT_EQ(FontLayout::Wrap(m, text, c.w), c.breaks) << c.name;
        EXPECT_EQ(text, c.wrapped) << c.name;
    }
}

// The low two bits choose left, right or centre; 4 is bottom, 8 is middle and both together mean
// top. The centre of a box 101 wide at 10 is 60.5, which ends as 60. The text is breaks + 1 lines
// high, so two lines leave 60 free: middle is 20 + 30, bottom is 20 + 60.
TEST(FontLayoutTest, BoxAlignmentTable)
{
    struct Case {
        const char* name;
        int alignment;
        int breaks;
        float x, y;
    } cases[] = {
        { "top left", 0, 0, 10, 20 },
        { "bits 12 are top", 12, 0, 10, 20 },
        { "right", 1, 0, 111, 20 },
        { "centre truncates", 2, 0, 60, 20 },
        // Two lines of 16 * 1.25 = 40; box 100 high.
        { "middle", 8, 1, 10, 50 },
        { "bottom", 4, 1, 10, 80 },
        { "bottom right", 5, 1, 111, 80 },
    };
    FontMetrics m = TestMetrics();
    m.spacing = 1.25f;
    for (const auto& c : cases) {
        // AlignInBox reads the box corner from x and y and overwrites them with the starting
        // point, so they are set anew for each row.
        float x = 10, y = 20;
        FontLayout::AlignInBox(m, c.breaks, 101, 100, c.alignment, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.name;
        EXPECT_FLOAT_EQ(y, c.y) << c.name;
    }
}

} // namespace

namespace {

// A glyph 2,000,000,000 pixels wide: sums far beyond int stay floats, and
// centring and boxing never convert them to an integer.
TEST(FontLayoutTest, HugeGlyphsMeasureAndPlaceWithoutOverflow)
{
    FontMetrics m = TestMetrics();
    // One width still fits a 32-bit int, but two of them, 4,000,000,000, do not; the sum has to be
    // a float from the start.
    m.glyphs['A'] = { true, 2000000000, 0, 0 };
    EXPECT_FLOAT_EQ(8e9f, FontLayout::MeasureWidth(m, "AAAA", true));
    for (int alignment : { 0, 1, 2 }) {
        const auto placed = FontLayout::Place(m, 0, 0, alignment, "AAAA\nAA");
        // The line feed gets no placement of its own: 4 + 2 glyphs.
        ASSERT_EQ(6u, placed.size());
        for (const auto& p : placed)
            EXPECT_TRUE(std::isfinite(p.x));
    }
    float x = 0, y = 0;
    FontLayout::AlignInBox(m, 0, 3e10f, 1e30f, 2 | 8, x, y);
    // Half of 3e10 is itself beyond int, so truncating through an int would fail here.
    EXPECT_FLOAT_EQ(1.5e10f, x);
}

} // namespace
