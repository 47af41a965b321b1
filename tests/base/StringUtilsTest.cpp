/*
 * Drives the path, hex, splitting and formatting helpers mostly through tables of input and
 * expected result, so a new case is one more row. The tests share no data, but one changes the
 * process-wide locale and puts it back before it ends.
 */
#include "base/StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct PathCase {
    const char* path;
    const char* extension;
    const char* baseName;
    const char* directory;
};

TEST(StringUtilsTest, PathTable)
{
    // The extension is what follows the last dot of the whole path, even when that dot is in a
    // folder: a.b/c gives b/c. A trailing slash is ignored, so data/textures/ has the name
    // textures in data.
    const PathCase cases[] = {
        { "data/textures/logo.png", "png", "logo", "data/textures" },
        { "data/textures/", "", "textures", "data" },
        { "a.b/c", "b/c", "c", "a.b" },
        { "rgb.jpg", "jpg", "rgb", "" },
        { "logo.rgb.jpg", "jpg", "logo.rgb", "" },
        { "noext", "", "noext", "" },
        { "", "", "", "" },
        { "/top", "", "top", "" },
        { "a/b/c.d/e.f", "f", "e", "a/b/c.d" },
        { "dir/.hidden", "hidden", "", "dir" },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ph::PathExtension(c.path), c.extension);
        EXPECT_EQ(ph::PathBaseName(c.path), c.baseName);
        EXPECT_EQ(ph::PathDirectory(c.path), c.directory);
    }
    ph::string p = "data\\scripts\\main.lua";
    ph::NormalizeSlashes(p);
    EXPECT_EQ(p, "data/scripts/main.lua");
}

TEST(StringUtilsTest, StaysInsideTable)
{
    // A path may go up only as far as it has gone down: a/b/../../c reaches depth 2, falls to 0
    // and ends at 1, while data/../../x falls to -1. Backslashes count as separators, and rooted,
    // drive and empty names are refused.
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        { "data/scripts/main.lua", true },
        { "data\\scripts\\main.lua", true },
        { "data/../data/x.lua", true },
        { "./x.lua", true },
        { "a/b/../../c", true },
        { "..", false },
        { "../outside.lua", false },
        { "../../../../etc/passwd", false },
        { "data/../../x", false },
        { "data\\..\\..\\x", false },
        { "/etc/passwd", false },
        { "\\x", false },
        { "C:/x", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, ph::StaysInside(c.name)) << c.name;
}

TEST(StringUtilsTest, HexTable)
{
    // Leading blanks are skipped and reading stops at the first character that is no hex digit, so
    // 12zz is 0x12. Nine digits do not fit 32 bits and give 0, which a caller cannot tell from a
    // real zero.
    const struct {
        const char* text;
        uint32_t value;
    } parse[] = {
        { "FF808080", 0xFF808080u },
        { "ffffffff", 0xFFFFFFFFu },
        { "FFFFFFFF", 0xFFFFFFFFu },
        { "  \t\n1a2B", 0x1A2Bu },
        { "0", 0 },
        { "", 0 },
        { "xyz", 0 },
        { "100000000", 0 },
        { "   ", 0 },
        { "12zz", 0x12 },
    };
    for (const auto& c : parse)
        EXPECT_EQ(ph::ParseHex(c.text), c.value) << '"' << c.text << '"';

    const struct {
        uint32_t value;
        const char* text;
    } format[] = { { 0, "00000000" }, { 0x1A2B, "00001A2B" }, { 0xFFFFFFFFu, "FFFFFFFF" }, { 0xDEADBEEF, "DEADBEEF" } };
    for (const auto& c : format) {
        EXPECT_EQ(ph::FormatHex(c.value), c.text);
        EXPECT_EQ(ph::ParseHex(ph::FormatHex(c.value)), c.value);
    }
}

TEST(StringUtilsTest, ExplodeTable)
{
    using Segments = std::vector<ph::string>;
    // Two delimiters give three segments, empty ones included. Matching goes left to right without
    // overlap: of the three colons in a::b:::c the first two split, and the third starts the last
    // segment.
    const struct {
        const char* text;
        const char* delimiter;
        Segments segments;
    } cases[] = {
        { "a,,b", ",", { "a", "", "b" } },
        { "", ",", { "" } },
        { ",a,", ",", { "", "a", "" } },
        { "no delimiter", ",", { "no delimiter" } },
        { "a::b:::c", "::", { "a", "b", ":c" } },
        { "line1\nline2\n", "\n", { "line1", "line2", "" } },
        { "whole text", "", { "whole text" } },
        { "", "", { "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::ExplodeString(c.text, c.delimiter), c.segments)
            << '"' << c.text << "\" at \"" << c.delimiter << '"';
}

TEST(StringUtilsTest, CaseFoldIsAsciiOnlyWhateverTheLocale)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_TRUE(ph::EqualsNoCase("Data/Main.LUA", "data/main.lua"));
    EXPECT_FALSE(ph::EqualsNoCase("abc", "abcd"));
    // The codes of [ and { differ by 0x20, just as a letter's two cases do, so a fold that only
    // masks that bit would take them for equal.
    EXPECT_FALSE(ph::EqualsNoCase("a[", "a{"));
    // Windows-1252 capital and small A with grave are not folded.
    EXPECT_FALSE(ph::EqualsNoCase("\xC0", "\xE0"));
    std::setlocale(LC_ALL, "C");
}

TEST(StringUtilsTest, SmallTextFunctions)
{
    EXPECT_EQ(ph::CountLines(""), 1);
    EXPECT_EQ(ph::CountLines("a\nb\n"), 3);
    ph::string s = "abc";
    ph::ReverseString(s);
    EXPECT_EQ(s, "cba");
}

TEST(StringUtilsTest, FormatStringCutsAt1023Characters)
{
    EXPECT_EQ(ph::FormatString("%s=%d", "x", 12), "x=12");
    // The full result would be 3001 characters; the cut loses the exclamation mark.
    const ph::string longText(3000, 'q');
    const ph::string out = ph::FormatString("%s!", longText.c_str());
    EXPECT_EQ(out, ph::string(1023, 'q'));
    const ph::string percent = "100%s";
    // Data goes in as an argument, never as the format.
    EXPECT_EQ(ph::FormatString("%s", percent.c_str()), "100%s");
}

} // namespace
