/*
 * Loads fonts from description files written into a temporary folder and looks at what they hold,
 * log and draw. The fixture supplies one white 64 x 64 image, Load writes a description and reads
 * it back as a font, and TestFont is the common small alphabet. Drawing tests run inside Drawn,
 * which opens a scene and returns the recorded quads, so positions, colours and texture
 * coordinates can be compared as numbers.
 */
#include "RenderFixture.h"

#include "base/Log.h"
#include "base/Pointer.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "support/LogCapture.h"

namespace {

// Fonts read from absolute paths in the temporary folder.
class FontTest : public RenderTest {
protected:
    void SetUp() override
    {
        // This sets the file system's base to the temporary folder. The base is cleared only
        // afterwards, since the tests pass full paths; in the other order it would be set again.
        RenderTest::SetUp();
        ph::FileSystem::Instance()->base.clear();
        dir.Write("fonts/glyphs.png", testing_support::MakePNG(64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFF)));
    }

    // Each call overwrites the same fonts/test.fnt, which is why the log test can look for one
    // fixed path.
    ph::Pointer<pr::Font> Load(const std::string& description)
    {
        const std::string path = dir.Write("fonts/test.fnt", description);
        return ph::AdoptPointer(new pr::Font(path));
    }

    // Glyphs: 'a' 10 wide (pre 1, post 1), '?' 6 wide (pre 2, post 2),
    // '%' 8 wide, blank 4 wide; 'a' 16 high.
    ph::Pointer<pr::Font> TestFont()
    {
        // The unquoted codes are hex: 20 is the blank, 31 is '1' and 30 is '0'. The tallest glyph,
        // 'a' with 16, sets the line height.
        return Load("[ZEKFONT]\r\n"
                    "Bitmap = glyphs.png\r\n"
                    "Char = \"a\", 0, 0, 10, 16, 1, 1\r\n"
                    "Char = \"?\", 10, 0, 6, 12, 2, 2\r\n"
                    "Char = \"%\", 16, 0, 8, 12, 0, 0\r\n"
                    "Char = 20, 24, 0, 4, 12, 0, 0\r\n"
                    "Char = 31, 28, 0, 10, 12, 0, 0\r\n"
                    "Char = 30, 38, 0, 10, 12, 0, 0\r\n");
    }
};

// The font's height is that of its tallest glyph, 12 for heights 10 and 12. An image that fails to
// load stops the reading: 'A' before it stays, 'B' after it is lost. Once an image is loaded, a
// further Bitmap line has no effect, even when it names a missing file. A wrong header gives
// neither glyphs nor texture.
TEST_F(FontTest, DescriptionTable)
{
    struct Case {
        const char* name;
        std::string text;
        bool texture;
        std::vector<int> codes;
        float height;
    } cases[] = {
        { "glyphs", "[ZEKFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 8, 10, 0, 0\nChar = 42, 8, 0, 8, 12, 0, 0\n",
            true, { 'A', 'B' }, 12 },
        { "header with trailing blank", "[ZEKFONT] \nBitmap = glyphs.png\nChar = \"A\", 0, 0, 8, 10, 0, 0\n", false, {},
            0 },
        { "no header", "Bitmap = glyphs.png\nChar = \"A\", 0, 0, 8, 10, 0, 0\n", false, {}, 0 },
        { "quote glyph", "[ZEKFONT]\nBitmap = glyphs.png\nChar = \"\"\", 0, 0, 8, 10, 0, 0\n", true, { '"' }, 10 },
        { "code 1FF ignored", "[ZEKFONT]\nBitmap = glyphs.png\nChar = 1FF, 0, 0, 8, 10, 0, 0\n", true, {}, 0 },
        { "second line wins",
            "[ZEKFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 8, 10, 0, 0\nChar = 41, 0, 0, 5, 20, 0, 0\n", true,
            { 'A' }, 20 },
        { "short line skipped",
            "[ZEKFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 8\nChar = \"B\", 0, 0, 8, 9, 0, 0\n", true, { 'B' },
            9 },
        { "image that does not load ends reading",
            "[ZEKFONT]\nChar = \"A\", 0, 0, 8, 10, 0, 0\nBitmap = missing.png\nChar = \"B\", 0, 0, 8, 10, 0, 0\n",
            false, { 'A' }, 10 },
        { "only the first image counts",
            "[ZEKFONT]\nBitmap = glyphs.png\nBitmap = missing.png\nChar = \"B\", 0, 0, 8, 10, 0, 0\n", true, { 'B' },
            10 },
        { "long lines",
            "[ZEKFONT]\nBitmap = glyphs.png\n" + std::string(3000, 'x') + "\nChar = \"A\", 0, 0, 8, 10, 0, 0"
                + std::string(3000, ' ') + "\n",
            true, { 'A' }, 10 },
    };
    for (const Case& c : cases) {
        ph::Pointer<pr::Font> font = Load(c.text);
        EXPECT_EQ(font->GetTexture() != nullptr, c.texture) << c.name;
        std::vector<int> codes;
        // The codes are gathered in rising order, so a row has to list them that way. The counter
        // is an int because an unsigned char never reaches 256.
        for (int code = 0; code < 256; ++code) {
            if (font->GetLetter(static_cast<unsigned char>(code)))
                codes.push_back(code);
        }
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_FLOAT_EQ(font->height, c.height) << c.name;
    }
}

// Two Char lines are malformed, yet the file gets a single warning, and the good line after them
// is still read.
TEST_F(FontTest, MalformedDescriptionWritesOneWarningNamingTheFile)
{
    testing_support::LogCapture log;
    ph::logVerbosity = 1;
    ph::Pointer<pr::Font> font = Load("[ZEKFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0\nChar = zz, 1\n"
                                      "Char = \"B\", 0, 0, 8, 9, 0, 0\n");
    EXPECT_NE(font->GetLetter('B'), nullptr);
    int warnings = 0;
    // The comparison adds 1 for each warning line that names this file.
    for (const std::string& line : log.Lines())
        warnings += line.rfind("WARN: ", 0) == 0 && line.find(dir.Path() + "fonts/test.fnt") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // Drops the earlier messages, so the next check sees only what the following load writes.
    log.Clear();
    font = Load("[ZEKFONTX]\n");
    EXPECT_TRUE(log.Has("WARN: Font " + dir.Path() + "fonts/test.fnt has incorrect format."));

    log.Clear();
    font = TestFont();
    EXPECT_TRUE(log.Lines().empty());
    // The verbosity is global to the process, so it goes back to 0 for the tests that follow.
    ph::logVerbosity = 0;
}

// A '%' that arrives through an argument is plain text. If the finished string were used as a
// format again, its last '%' would start a conversion instead of being drawn.
TEST_F(FontTest, PercentThroughAFormatIsFourGlyphs)
{
    ph::Pointer<pr::Font> font = TestFont();
    const auto quads = Drawn([&] { font->DrawFormat(0, 0, 0, "%s", "10a%"); });
    // '1' and '0' have no glyph and draw as '?'.
    ASSERT_EQ(quads.size(), 4u);
    const auto single = Drawn([&] { font->DrawFormat(0, 0, 0, "%s", "100%"); });
    EXPECT_EQ(single.size(), 4u);
}

TEST_F(FontTest, DrawnGlyphPositions)
{
    ph::Pointer<pr::Font> font = TestFont();
    font->scale = 2;
    font->spacing = 1.1f;
    // '?' advances by its own spacing: 2 + 6 + 2, times the scale 2.
    const auto quads = Drawn([&] { font->DrawText(0, 0, 0, "aZa\na"); });
    ASSERT_EQ(quads.size(), 4u);
    // 'a' stands at its pre of 1 * 2 = 2. The '?' drawn for 'Z' follows at 12 * 2 + 2 * 2 = 28,
    // and the next 'a' at 22 * 2 + 2 = 46.
    const float xs[4] = { 2, 28, 46, 2 };
    // A line feed moves down by 16 * 2 * 1.1 = 35.2, cut to 35.
    const float ys[4] = { 0, 0, 0, 35 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[i].v[0].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(quads[i].v[0].y, ys[i]) << i;
    }
    // Scaled glyph: 'a' is 10 x 16 at scale 2.
    EXPECT_FLOAT_EQ(quads[0].v[2].x - quads[0].v[0].x, 20);
    EXPECT_FLOAT_EQ(quads[0].v[2].y - quads[0].v[0].y, 32);
    // The '?' glyph's texture rectangle.
    EXPECT_FLOAT_EQ(quads[1].v[0].tu, 10.0f / 64);
}

// The trailing blank counts towards the width and is drawn as a quad of its own. The line starts
// at 100 - 40 = 60, and the pre of 1 puts the first glyph at 61.
TEST_F(FontTest, RightAlignmentStartsAtTheWidth)
{
    ph::Pointer<pr::Font> font = TestFont();
    // "aaa " is 12 + 12 + 12 + 4 = 40 wide.
    EXPECT_FLOAT_EQ(font->MeasureWidth("aaa ", false), 40);
    const auto quads = Drawn([&] { font->DrawText(100, 0, 1, "aaa "); });
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 61);
}

TEST_F(FontTest, BoxWrapsAndCentresVertically)
{
    ph::Pointer<pr::Font> font = TestFont();
    // "aa aa" is 24 + 4 + 24 = 52 wide: in a box 50 wide each "aa" gets a
    // line of its own, three lines of 16.
    const auto quads = Drawn([&] { font->DrawFormatInBox(10, 20, 50, 100, 8, "%s %s %s", "aa", "aa", "aa"); });
    // The blanks that became line feeds draw nothing, so quads 0, 2 and 4 are the first glyphs of
    // the three lines.
    ASSERT_EQ(quads.size(), 6u);
    // (100 - 48) / 2 = 26 below the top.
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 46);
    EXPECT_FLOAT_EQ(quads[2].v[0].y, 62);
    EXPECT_FLOAT_EQ(quads[4].v[0].y, 78);
    // Horizontally the text stays left: box edge 10 plus the pre of 1.
    EXPECT_FLOAT_EQ(quads[4].v[0].x, 11);
}

// The three characters are three different glyphs, so a colour that reached only some of them
// would show here, as would one missing at a corner.
TEST_F(FontTest, SetColorReachesEveryGlyph)
{
    ph::Pointer<pr::Font> font = TestFont();
    font->SetColor(0x80FF0000);
    EXPECT_EQ(font->GetColor(), 0x80FF0000u);
    const auto quads = Drawn([&] { font->DrawText(0, 0, 0, "a?%"); });
    ASSERT_EQ(quads.size(), 3u);
    for (const auto& q : quads)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q.v[i].colour, 0x80FF0000u);
}

TEST_F(FontTest, GlyphsWithoutATextureDrawUntexturedQuads)
{
    // The Char line has to come first, because the image that does not load ends the reading.
    ph::Pointer<pr::Font> font = Load("[ZEKFONT]\nChar = \"a\", 0, 0, 10, 16, 1, 1\nBitmap = missing.png\n");
    ASSERT_NE(font->GetLetter('a'), nullptr);
    EXPECT_EQ(font->GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(font->MeasureWidth("a", false), 12);
    font->SetColor(0xFF00FF00);
    const auto quads = Drawn([&] { font->DrawText(0, 0, 0, "aaa"); });
    ASSERT_EQ(quads.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].texture, nullptr) << i;
        // The advance of 12 still applies without a texture: the quads start at 1, 13 and 25.
        EXPECT_FLOAT_EQ(quads[i].v[0].x, 1 + 12.0f * i) << i;
        EXPECT_FLOAT_EQ(quads[i].v[2].x - quads[i].v[0].x, 10) << i;
        EXPECT_FLOAT_EQ(quads[i].v[2].y - quads[i].v[0].y, 16) << i;
        EXPECT_EQ(quads[i].v[0].colour, 0xFF00FF00u) << i;
    }
}

TEST_F(FontTest, UnreadableFileGivesAnEmptyFont)
{
    ph::Pointer<pr::Font> font(new pr::Font(dir.Path() + "fonts/none.fnt"), ph::adopt);
    EXPECT_EQ(font->GetTexture(), nullptr);
    EXPECT_EQ(font->height, 0);
    EXPECT_TRUE(Drawn([&] { font->DrawFormat(0, 0, 0, "%d", 42); }).empty());
}

} // namespace
