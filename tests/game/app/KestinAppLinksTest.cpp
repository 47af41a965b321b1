/*
 * Checks how an address is taken from a play.url file and how a single line is taken from a link
 * file. Each test points the shared file system's base at its own temporary folder, writes small
 * files there and reads them back by bare name. The base has to be set before any read, since the
 * names carry no folder.
 */
#include "game/app/KestinAppLinks.h"
#include "base/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

struct PlayCase {
    const char* name;
    const char* content;
    bool opens;
    const char* address;
};

const PlayCase playCases[] = {
    { "second line with URL=", "[InternetShortcut]\r\nURL=https://example.org/play\r\n", true,
        "https://example.org/play" },
    { "one line opens nothing", "[InternetShortcut]\r\n", false, "" },
    { "one line without line end", "[InternetShortcut]", false, "" },
    { "second line without URL=", "[InternetShortcut]\nhttps://example.org\n", false, "" },
    { "only the first URL= goes", "x\nURL=https://a.example/?URL=b\n", true, "https://a.example/?URL=b" },
    { "blanks and CR trimmed", "x\n  URL=https://example.org/t \r\n", true, "https://example.org/t" },
    { "URL= inside the line", "x\nopen URL=https://example.org\n", true, "open https://example.org" },
    { "empty address", "x\nURL=\n", false, "" },
    { "empty file", "", false, "" },
};

TEST(KestinAppLinksTest, PlayAddressTable)
{
    for (const PlayCase& c : playCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ph::FileSystem::Instance()->base = dir.Path();
        dir.Write("play.url", c.content);
        ph::string address;
        EXPECT_EQ(c.opens, ReadPlayAddress("play.url", &address));
        // A row that opens nothing makes no claim about what the output string holds afterwards.
        if (c.opens) {
            EXPECT_EQ(c.address, address);
        }
    }
}

TEST(KestinAppLinksTest, FirstLineOfALinkFileAndMissingFile)
{
    TempDir dir;
    ph::FileSystem::Instance()->base = dir.Path();
    dir.Write("survey_link.txt", " https://example.org/survey\r\nsecond\r\n");
    ph::string line;
    ASSERT_TRUE(ReadLinkLine("survey_link.txt", 0, &line));
    EXPECT_EQ("https://example.org/survey", line);

    testing_support::LogCapture log;
    EXPECT_FALSE(ReadLinkLine("demo_link.txt", 0, &line));
    EXPECT_TRUE(log.Has("ERROR: file not found demo_link.txt"));
}

} // namespace
