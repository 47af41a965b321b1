/*
 * Checks that ini files are read by the rules of the Windows profile calls and that a write
 * touches only the entry it names. Reading runs a table of lookups over one file. The writing
 * tests compare the whole file byte for byte, so line ends, comments and line order count as well.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include "platform/desktop/IniFile.h"
#include "support/TempDir.h"

using namespace platform;
using testing_support::TempDir;

TEST(IniFile, ReadsWithWindowsRules)
{
    TempDir dir;
    // Longer than the 255 characters a read returns, so the table expects a shortened value and
    // not the default.
    std::string longValue(300, 'x');
    std::string path = dir.Write("app.ini",
        "; comment\r\n"
        "[SYSTEM]\r\n"
        "Title = My Game  \r\n"
        "Quoted=\"  spaced  \"\r\n"
        "Single='one'\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "Long="
            + longValue
            + "\r\n"
              "[Other]\r\n"
              "Title=other\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    // Blanks around a bare value are trimmed, but those inside a pair of quotes stay. A lone
    // opening quote is part of the value. "Title" occurs in two sections, so a lookup must not run
    // on into the next one.
    const Case cases[] = {
        { "SYSTEM", "Title", "My Game" },
        { "system", "TITLE", "My Game" },
        { "SYSTEM", "Quoted", "  spaced  " },
        { "SYSTEM", "Single", "one" },
        { "SYSTEM", "Half", "\"open" },
        { "SYSTEM", "Empty", "" },
        { "SYSTEM", "Long", std::string(255, 'x') },
        { "Other", "Title", "other" },
        { "SYSTEM", "Missing", "default" },
        { "Missing", "Title", "default" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadProfileString(c.section, c.key, "default", path), c.expected);
    }
    EXPECT_EQ(ReadProfileString("SYSTEM", "Title", "default", dir.Path() + "none.ini"), "default");
}

TEST(IniFile, WritesInPlaceAndKeepsOtherLines)
{
    TempDir dir;
    std::string path = dir.Write("app.ini", "; keep me\r\n[SYSTEM]\r\nWindowed=0\r\nTitle=T\r\n\r\n[Other]\r\nA=1\r\n");
    ASSERT_TRUE(WriteProfileString("system", "WINDOWED", "1", path));
    ASSERT_TRUE(WriteProfileString("SYSTEM", "New", "x", path));
    ASSERT_TRUE(WriteProfileString("Third", "B", "2", path));
    // A changed line takes the caller's spelling of the key, while the section header keeps its
    // own. "New" goes before the blank line that ends its section, and an unknown section is
    // appended.
    EXPECT_EQ(TempDir::Read(path),
        "; keep me\r\n[SYSTEM]\r\nWINDOWED=1\r\nTitle=T\r\nNew=x\r\n\r\n[Other]\r\nA=1\r\n[Third]\r\nB=2\r\n");
    EXPECT_EQ(ReadProfileString("SYSTEM", "Windowed", "", path), "1");
}

TEST(IniFile, CreatesTheFileAndLeavesNoTemporary)
{
    TempDir dir;
    std::string path = dir.Path() + "new.ini";
    ASSERT_TRUE(WriteProfileString("S", "K", "V", path));
    // A new file gets plain "\n" line ends, whereas the existing file above kept its "\r\n".
    EXPECT_EQ(TempDir::Read(path), "[S]\nK=V\n");
    ASSERT_TRUE(WriteProfileString("S", "K", "W", path));
    EXPECT_EQ(TempDir::Read(path), "[S]\nK=W\n");
    int files = 0;
    DIR* folder = opendir(dir.Path().c_str());
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder))
        files += entry->d_name[0] == '.' ? 0 : 1;
    closedir(folder);
    EXPECT_EQ(files, 1);
}

TEST(IniFile, WriteIntoMissingFolderFailsSoftly)
{
    TempDir dir;
    // Missing parent folders are not created; the write just returns false.
    EXPECT_FALSE(WriteProfileString("S", "K", "V", dir.Path() + "no/such/app.ini"));
}
