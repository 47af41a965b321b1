/*
 * Feeds literal text to the font description parser and checks the result, with no file read.
 * SplitLines cuts the text into lines, IsHeader judges the first one, and ParseLine sorts a line
 * into a glyph, an image name, a malformed line or something else. ImagePath then joins an image
 * name to the folder of the description. The tables mainly pin the borders: what is still
 * accepted, what is malformed and what is merely ignored.
 */
#include "render/FontParser.h"

#include <gtest/gtest.h>

namespace {

using pr::FontLine;
using pr::FontParser;
using Kind = FontLine::Kind;

// A run of carriage returns and line feeds is one separator, and runs at either end leave no empty
// line.
TEST(FontParserTest, SplitsAtRunsOfLineEnds)
{
    const std::vector<ph::string> lines = FontParser::SplitLines("\r\n[ZEKFONT]\r\n\r\nBitmap = a.png\rChar\n\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[ZEKFONT]");
    EXPECT_EQ(lines[1], "Bitmap = a.png");
    EXPECT_EQ(lines[2], "Char");
    // The length 23 takes in the literal's closing zero byte. Two lines come back because the text
    // ends at its first zero byte; reading on would give a third line after the last line feed.
    EXPECT_EQ(FontParser::SplitLines(ph::string("[ZEKFONT]\nChar\0hidden\n", 23)).size(), 2u);
}

TEST(FontParserTest, HeaderMustBeExact)
{
    EXPECT_TRUE(FontParser::IsHeader(FontParser::SplitLines("[ZEKFONT]\r\nChar")[0]));
    EXPECT_FALSE(FontParser::IsHeader("[ZEKFONT] "));
    EXPECT_FALSE(FontParser::IsHeader("[zekfont]"));
    EXPECT_FALSE(FontParser::IsHeader(""));
}

// For rows that are not Kind::Char the code and the six numbers are fillers and are not compared.
struct LineCase {
    const char* name;
    ph::string line;
    Kind kind;
    int code;
    int x, y, w, h, pre, post;
};

// A quoted code is the one byte between the quotes, even a quote or a comma; an unquoted one is
// hex, so 41 is 'A'. Its value decides, not its length: many leading zeros are fine, but 1FF is
// over 255 and malformed. Six numbers must follow, and text after the sixth is ignored. The quoted
// byte E4 must come out as 228, not as a negative char.
TEST(FontParserTest, LineTable)
{
    const LineCase cases[] = {
        { "quoted", "Char = \"A\", 1, 2, 3, 4, 5, 6", Kind::Char, 'A', 1, 2, 3, 4, 5, 6 },
        { "quote between quotes", "Char = \"\"\", 1, 2, 3, 4, -1, -1", Kind::Char, '"', 1, 2, 3, 4, -1, -1 },
        { "comma between quotes", "Char=\",\",0,0,8,16,0,0", Kind::Char, ',', 0, 0, 8, 16, 0, 0 },
        { "hex upper", "Char = E9 , 10 , 20 , 7 , 32 , -1 , 2", Kind::Char, 0xE9, 10, 20, 7, 32, -1, 2 },
        { "hex lower, blanks", "Char =   ff,1,1,1,1,0,0 trailing", Kind::Char, 0xFF, 1, 1, 1, 1, 0, 0 },
        { "byte above 127 quoted", "Char = \"\xE4\", 1, 1, 1, 1, 0, 0", Kind::Char, 0xE4, 1, 1, 1, 1, 0, 0 },
        { "code 1FF", "Char = 1FF, 1, 2, 3, 4, 5, 6", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "long hex code", "Char = 0000000000000000000041, 1, 2, 3, 4, 5, 6", Kind::Char, 'A', 1, 2, 3, 4, 5, 6 },
        { "huge hex code", "Char = FFFFFFFFFFFFFFFFFFFFFF, 1, 2, 3, 4, 5, 6", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "five numbers", "Char = \"A\", 1, 2, 3, 4, 5", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "no code", "Char = , 1, 2, 3, 4, 5, 6", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "quote at end", "Char = \"", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "number too big", "Char = 41, 1, 2, 99999999999999999999, 4, 5, 6", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "letters for a number", "Char = 41, 1, 2, x, 4, 5, 6", Kind::Malformed, 0, 0, 0, 0, 0, 0, 0 },
        { "Char without equals", "Char 41, 1, 2, 3, 4, 5, 6", Kind::Other, 0, 0, 0, 0, 0, 0, 0 },
        { "comment", "; a note", Kind::Other, 0, 0, 0, 0, 0, 0, 0 },
        { "very long line", "Char = \"A\", 1, 2, 3, 4, 5, 6" + ph::string(5000, ' ') + "x", Kind::Char, 'A', 1, 2, 3, 4,
            5, 6 },
    };
    for (const LineCase& c : cases) {
        const FontLine got = FontParser::ParseLine(c.line);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        // A wrong kind has been reported above, so comparing the numbers as well would only add
        // noise.
        if (c.kind != Kind::Char || got.kind != Kind::Char)
            continue;
        EXPECT_EQ(got.code, c.code) << c.name;
        EXPECT_EQ(got.x, c.x) << c.name;
        EXPECT_EQ(got.y, c.y) << c.name;
        EXPECT_EQ(got.w, c.w) << c.name;
        EXPECT_EQ(got.h, c.h) << c.name;
        EXPECT_EQ(got.pre, c.pre) << c.name;
        EXPECT_EQ(got.post, c.post) << c.name;
    }
}

// The name ends at the first blank, and blanks or tabs around the equals sign are skipped. Without
// an equals sign the line is malformed, whereas a Char line lacking one counts as Kind::Other.
TEST(FontParserTest, BitmapLines)
{
    struct Case {
        const char* line;
        Kind kind;
        const char* file;
    } cases[] = {
        { "Bitmap = glyphs.png", Kind::Bitmap, "glyphs.png" },
        { "Bitmap=glyphs.png trailing", Kind::Bitmap, "glyphs.png" },
        { "Bitmap   =\tsub/g.png", Kind::Bitmap, "sub/g.png" },
        { "Bitmap = ", Kind::Malformed, "" },
        { "Bitmap glyphs.png", Kind::Malformed, "" },
    };
    for (const Case& c : cases) {
        const FontLine got = FontParser::ParseLine(c.line);
        EXPECT_EQ(got.kind, c.kind) << c.line;
        EXPECT_EQ(got.bitmap, c.file) << c.line;
    }
    // The name comes back whole at 4000 characters, so it may not pass through a short fixed
    // buffer.
    const ph::string longName(4000, 'n');
    EXPECT_EQ(FontParser::ParseLine("Bitmap = " + longName).bitmap, longName);
}

// Everything up to the last slash or backslash is kept, whichever of the two comes later. A path
// with neither gives the bare image name.
TEST(FontParserTest, ImagePathReplacesTheFileName)
{
    EXPECT_EQ(FontParser::ImagePath("data/fonts/a.fnt", "a.png"), "data/fonts/a.png");
    EXPECT_EQ(FontParser::ImagePath("data\\fonts/x\\a.fnt", "a.png"), "data\\fonts/x\\a.png");
    EXPECT_EQ(FontParser::ImagePath("a.fnt", "a.png"), "a.png");
    EXPECT_EQ(FontParser::ImagePath(ph::string(3000, 'd') + "/a.fnt", "a.png"), ph::string(3000, 'd') + "/a.png");
}

} // namespace
