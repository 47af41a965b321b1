/*
 * Checks how StringTableRegistry turns a key, with or without a table name, into text. The fixture
 * writes small table files into a temporary folder and makes it the data root. One test watches
 * the registry being created in a fresh process; the other walks through lookups before and after
 * loading, then replaces one table and fails to load another. The registry is a single shared
 * instance, so the order of the loading calls decides what the lookups return.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/FileSystem.h"
#include "base/Log.h"
#include "framework/app/StringTableRegistry.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

const std::string kHeader = "[ZEKSTRINGTABLE]\n";

class StringTableRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the tests capture the log, since they look for ERROR lines in it.
        ph::logVerbosity = 4;
        // The data root is the test's own folder, which holds a subfolder:
        // an empty default name must not read it.
        temp.Write("data/.keep", "");
        ph::FileSystem::Instance()->base = temp.Path();
        // Two of the three keys repeat built-in ones with other text, so a lookup shows which
        // source wins.
        temp.Write("lang.txt",
            kHeader + "TITLE = \"The Title\"\nWARNING = \"Not the built-in\"\nNO_SOUND_CARD = \"Loaded\"\n");
        temp.Write("menu.txt", kHeader + "PLAY = \"Play\"\n");
        temp.Write("menu2.txt", kHeader + "QUIT = \"Quit\"\n");
    }
    // The data root is shared by the whole process, so it must not keep pointing at this test's
    // folder.
    void TearDown() override { ph::FileSystem::Instance()->base.clear(); }

    testing_support::TempDir temp;
};

TEST_F(StringTableRegistryTest, CreationLoadsTheEmptyNameAsAMissingFile)
{
    // The registry is made once per process: its creation is watched in a
    // fresh one.
    if (!testing_support::IsFreshProcess()) {
        // The parent only checks that the child exits with 0. The child runs this same test, finds
        // itself fresh and goes on to the checks below.
        ASSERT_EQ(testing_support::RunCurrentTestInFreshProcess(60), 0);
        return;
    }
    // The capture has to exist before the first Instance call, because the error is logged while
    // the registry is being created.
    testing_support::LogCapture log;
    StringTableRegistry& registry = StringTableRegistry::Instance();
    EXPECT_TRUE(log.Has("ERROR: file not found "));
    EXPECT_EQ(registry.GetLocalizedString("WARNING"), "Warning!");
    // A key that is not found comes back as its own name behind a dollar sign.
    EXPECT_EQ(registry.GetLocalizedString("TITLE"), "$TITLE");
}

TEST_F(StringTableRegistryTest, LookupTable)
{
    StringTableRegistry& registry = StringTableRegistry::Instance();
    struct Step {
        const char* name;
        const char* key;
        const char* table; // null: the default table
        const char* text;
    };
    // These rows need a registry where nothing called "menu" has been loaded. A missing table
    // gives "$|menu|" without the key, unlike a missing key in a loaded table.
    const Step before[] = {
        { "built-in without a file", "WARNING", nullptr, "Warning!" },
        { "built-in with a line break", "FORCING_FULLSCREEN", nullptr,
            "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to "
            "full screen." },
        { "built-in refused switch", "CANNOT_SWITCH_WINDOWED", nullptr,
            "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported." },
        { "missing default key", "TITLE", nullptr, "$TITLE" },
        { "no table of the name", "TITLE", "menu", "$|menu|" },
    };
    // A null table selects the overload with one argument, which asks the default table.
    for (const Step& s : before)
        EXPECT_EQ(s.table ? registry.GetLocalizedString(s.key, s.table) : registry.GetLocalizedString(s.key), s.text)
            << s.name;

    registry.SetStringTable("lang.txt");
    registry.SetNamedStringTable("menu.txt", "menu");
    // The default table answers from the built-in texts first, then the file, then "$" and the
    // key. A named table knows only its own file and puts its name in front of a missing key, as
    // in "|menu|$TITLE".
    const Step after[] = {
        { "loaded key", "TITLE", nullptr, "The Title" },
        { "built-in wins over the file", "WARNING", nullptr, "Warning!" },
        { "every built-in wins", "NO_SOUND_CARD", nullptr,
            "Sound card not detected. The game will continue without audio." },
        { "named key", "PLAY", "menu", "Play" },
        { "named table lacks the key", "TITLE", "menu", "|menu|$TITLE" },
        { "named tables have no built-ins", "WARNING", "menu", "|menu|$WARNING" },
        { "default table does not see named keys", "PLAY", nullptr, "$PLAY" },
        { "other table names still missing", "PLAY", "options", "$|options|" },
    };
    for (const Step& s : after)
        EXPECT_EQ(s.table ? registry.GetLocalizedString(s.key, s.table) : registry.GetLocalizedString(s.key), s.text)
            << s.name;

    // Loading a name again replaces the table as a whole.
    registry.SetNamedStringTable("menu2.txt", "menu");
    EXPECT_EQ(registry.GetLocalizedString("QUIT", "menu"), "Quit");
    // PLAY came from menu.txt and is gone, so the second load did not merge with the first.
    EXPECT_EQ(registry.GetLocalizedString("PLAY", "menu"), "|menu|$PLAY");

    // A default table that cannot be read keeps just the built-in texts.
    testing_support::LogCapture log;
    registry.SetStringTable("missing.txt");
    EXPECT_TRUE(log.Has("ERROR: file not found missing.txt"));
    // TITLE was "The Title" until this failed load, which shows that the old entries are dropped
    // even when no new ones can be read.
    EXPECT_EQ(registry.GetLocalizedString("TITLE"), "$TITLE");
    EXPECT_EQ(registry.GetLocalizedString("WARNING"), "Warning!");
}

} // namespace
