/*
 * Runs StringTable against hand-written table texts and checks which names Find returns, which it
 * does not know, and when Parse reports a format error. Most tables are constructed with a file
 * name that does not exist, so their entries come only from the Parse and Add calls that follow.
 * The last test writes a real file instead and loads it through the constructor. That test also
 * counts references to the engine core, so it needs earlier tables to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "base/Log.h"
#include "enginecore/StringTable.h"
#include "enginecore/ZEK_Impl.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

const std::string kHeader = "[ZEKSTRINGTABLE]";

// Both lists are checked whether or not formatError is set. A case can therefore state that
// entries read before the bad spot survive while the ones behind it are lost.
struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<std::string> missing;
    bool formatError = false;
};

} // namespace

TEST(StringTableParser, Table)
{
    ph::logVerbosity = 4;
    // A name is cut to 63 characters, so one of 70 is found only under its first 63. A name
    // followed by something other than an equals sign is a format error, but a name that simply
    // ends the text is not. A NUL byte between entries is an error too and stops the parser before
    // B.
    const Case cases[] = {
        { "one entry", kHeader + "\nNAME = \"Hello\"", { { "NAME", "Hello" } }, {} },
        { "CR LF lines", kHeader + "\r\nA=\"1\"\r\nB = \"2\"\r\n", { { "A", "1" }, { "B", "2" } }, {} },
        { "lower-case header", "[zekstringtable]\nNAME = \"Hello\"", {}, { "NAME" }, true },
        { "too short", "[ZEK", {}, {}, true },
        { "header only", kHeader, {}, { "NAME" } },
        { "value over two lines", kHeader + "\nA = \"first   \n     second\"", { { "A", "first second" } }, {} },
        { "escapes", kHeader + "\nA = \"x\\ny\\\"z\\\\w\"", { { "A", "x\ny\"z\\w" } }, {} },
        { "backslash at the very end", kHeader + "\nA = \"ab\\", { { "A", "ab" } }, {} },
        { "same name twice", kHeader + "\nA = \"1\"\nA = \"2\"", { { "A", "2" } }, {} },
        { "no equals sign", kHeader + "\nA = \"1\"\nX \"abc\"\nB = \"2\"", { { "A", "1" } }, { "X", "B" }, true },
        { "no opening quote", kHeader + "\nA = \"1\"\nB = 2", { { "A", "1" } }, { "B" }, true },
        { "comment", kHeader + "\n; anything = \"x\"\nA = \"1\"", { { "A", "1" } }, { "anything", ";" } },
        { "comment at the end", kHeader + "\n; anything", {}, { "anything" } },
        { "two on one line", kHeader + "\nA = \"1\" B = \"2\"", { { "A", "1" }, { "B", "2" } }, {} },
        { "long name", kHeader + "\n" + std::string(70, 'N') + " = \"v\"", { { std::string(63, 'N'), "v" } },
            { std::string(70, 'N') } },
        { "entry right after the header loses a character", kHeader + "ABC = \"v\"", { { "BC", "v" } }, { "ABC" } },
        { "case-sensitive names", kHeader + "\nname = \"lower\"", { { "name", "lower" } }, { "NAME" } },
        { "missing closing quote", kHeader + "\nA = \"open to the end", { { "A", "open to the end" } }, {} },
        { "name at the very end", kHeader + "\nA = \"1\"\nTRAILING", { { "A", "1" } }, { "TRAILING" } },
        { "embedded NUL bytes", kHeader + "\nA = \"1\"" + std::string(1, '\0') + " B = \"2\"", { { "A", "1" } },
            { "B" }, true },
        { "high bytes pass through", kHeader + "\nA = \"caf\xE9\"", { { "A", "caf\xE9" } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        StringTable table("no-such-table.txt");
        // Drops whatever the constructor logged about its file, so the check for the format
        // message sees only what Parse wrote.
        log.Clear();
        EXPECT_EQ(table.Parse(c.file.data(), c.file.size(), "strings.txt"), !c.formatError);
        for (const auto& entry : c.found) {
            const char* value = table.Find(entry.first);
            // Stops here on null, because building a std::string from a null pointer is undefined.
            ASSERT_NE(value, nullptr) << entry.first;
            EXPECT_EQ(std::string(value), entry.second);
        }
        for (const std::string& name : c.missing)
            EXPECT_EQ(table.Find(name), nullptr) << name;
        EXPECT_EQ(log.Contains("String table strings.txt has incorrect format."), c.formatError);
    }
}

TEST(StringTableParser, EmbeddedNulInsideAValueIsKept)
{
    // The NUL is appended as a one-character string, since a literal would end at it. Finding B
    // afterwards shows that a NUL inside the quotes does not stop the parser, unlike one between
    // entries.
    std::string file = kHeader + "\nA = \"x" + std::string(1, '\0') + "y\" B = \"2\"";
    StringTable table("no-such-table.txt");
    EXPECT_TRUE(table.Parse(file.data(), file.size(), "t"));
    EXPECT_STREQ(table.Find("B"), "2");
}

TEST(StringTableParser, AddedEntriesWin)
{
    StringTable table("no-such-table.txt");
    std::string file = kHeader + "\nWARNING = \"file\"";
    table.Parse(file.data(), file.size(), "t");
    table.Add("WARNING", "Warning!");
    EXPECT_STREQ(table.Find("WARNING"), "Warning!");
    // Add cuts names as Parse does: 80 characters go in and the first 63 find the entry.
    table.Add(std::string(80, 'k'), "v");
    EXPECT_STREQ(table.Find(std::string(63, 'k')), "v");
}

TEST(StringTableFile, LoadsThroughTheFileSystemAndHoldsTheCore)
{
    testing_support::TempDir dir;
    dir.Write("strings/en.txt", kHeader + "\nHELLO = \"Hello\"\n");
    // The relative names below are looked up under this folder, so it has to be set before the
    // constructors run.
    ph::FileSystem::Instance()->base = dir.Path();
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 0);
    {
        StringTable table("strings/en.txt");
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
        EXPECT_STREQ(table.Find("HELLO"), "Hello");
        // A table whose file does not exist still takes its reference to the core, which is why
        // the count reaches 2.
        StringTable missing("strings/none.txt");
        EXPECT_EQ(missing.Find("HELLO"), nullptr);
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 2);
    }
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 0);
}
