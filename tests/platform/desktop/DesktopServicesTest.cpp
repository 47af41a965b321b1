/*
 * Checks desktop integration, from naming rules that touch no disk up to one real process start.
 * The rule tests run a single function over a table. The fixture tests work in a temporary tree
 * that HOME and the XDG variables point into, and a recording launcher is installed, so a program
 * start is inspected instead of carried out. The settings tests go through one registry file below
 * the config folder and read back what they stored. The last test bypasses the recorder and starts
 * a real child process.
 */
#include "platform/desktop/DesktopServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/desktop/DesktopRegistry.h"
#include "platform/desktop/RecordingProcessLauncher.h"
#include "platform/desktop/UserFolders.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// A home, XDG folders and an "executable folder" in one temporary tree.
class DesktopServicesTest : public ::testing::Test {
protected:
    // The variables must be set before a test asks for any folder, since the expected paths are
    // all derived from them. The final 1 makes setenv replace the values of the user running the
    // tests.
    void SetUp() override
    {
        ::setenv("HOME", (temp.Path() + "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (temp.Path() + "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (temp.Path() + "config").c_str(), 1);
        // No user-dirs.dirs is written here, so DesktopFolder starts out with the plain
        // home/Desktop.
        std::filesystem::create_directories(temp.Path() + "home/Desktop");
        std::filesystem::create_directories(temp.Path() + "home/Documents");
        // Keeps its trailing slash because the tests append relative names directly, as in game +
        // "tools/setup".
        game = temp.Path() + "game/";
        temp.Write("game/data/saves/Note.txt", "note");
        // Lies beside the game folder, so "../outside.txt" names a file that exists. A refusal is
        // then due to leaving the folder and not to a missing file.
        temp.Write("outside.txt", "secret");
        platform::SetProcessLauncher(&launcher);
    }
    // Runs before the fixture's members are destroyed, so the global launcher pointer never
    // outlives the recorder it points to.
    void TearDown() override { platform::SetProcessLauncher(nullptr); }

    TempDir temp;
    std::string game;
    platform::RecordingProcessLauncher launcher;
};

TEST(DesktopRules, FolderNames)
{
    // Each forbidden character turns into one blank, so ": " ends up as two blanks. Leading dots
    // are dropped, which leaves nothing of "..." and makes the empty string a possible result.
    struct Case {
        const char* title;
        const char* folder;
    } cases[] = {
        { "Kestin Marovelles: The Tessarine", "Kestin Marovelles  The Tessarine" },
        { "a/b\\c", "a b c" },
        { "..hidden", "hidden" },
        { "...", "" },
        { "plain", "plain" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MakeFolderName(c.title), c.folder) << c.title;
}

TEST(DesktopRules, AddressSchemes)
{
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        { "http://example.org", true },
        { "HTTPS://example.org/x?y=1", true },
        { "mailto:someone@example.org", true },
        { "file:///etc/passwd", false },
        { "-help", false },
        { "--version http://x", false },
        { "javascript:alert(1)", false },
        { "http://a\nb", false },
        { "", false },
        { "ftp://example.org", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsOpenableAddress(c.address), c.allowed) << c.address;
}

TEST(DesktopRules, ArgumentSplitting)
{
    using V = std::vector<std::string>;
    // A run of blanks and tabs is one separator, so the two blanks before /v yield no empty
    // argument.
    EXPECT_EQ(platform::SplitArguments("setup.exe /s  /v\tx"), (V { "setup.exe", "/s", "/v", "x" }));
    EXPECT_EQ(platform::SplitArguments("   "), V {});
    // No shell reads the result, so ";" is an ordinary character and stays in its word.
    EXPECT_EQ(platform::SplitArguments("a;rm -rf x"), (V { "a;rm", "-rf", "x" }));
}

TEST(DesktopRules, ProgramNames)
{
    // Both slash kinds separate parts and mark a root. ".." counts only as a whole part:
    // "bin/../../tool" goes down one folder and up two, while "..tool" is just a name. "bin/"
    // fails because no name follows the slash.
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        { "tool", true },
        { "bin/tool", true },
        { "bin\\tool", true },
        { "/bin/sh", false },
        { "\\bin\\sh", false },
        { "../tool", false },
        { "bin/../../tool", false },
        { "..\\tool", false },
        { "", false },
        { "bin/", false },
        { "..tool", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsProgramNameInside(c.name), c.inside) << c.name;
}

TEST_F(DesktopServicesTest, UserFolderIsCreatedBelowTheDataHome)
{
    const std::string folder = platform::CreateUserFolder("Brellmak", "Kestin Marovelles: The Tessarine");
    // This result ends in a slash, unlike those of DataHomeFolder and DesktopFolder, so callers
    // must not add one.
    EXPECT_EQ(folder, temp.Path() + "data/Brellmak/Kestin Marovelles  The Tessarine/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Dropping the leading dots of ".." leaves no folder name, and the empty result reports the
    // failure.
    EXPECT_EQ(platform::CreateUserFolder("Brellmak", ".."), "");
}

TEST_F(DesktopServicesTest, RelativeXdgVariablesFallBackToHome)
{
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // The XDG base directory rules want absolute paths, so a relative value counts as unset.
    EXPECT_EQ(platform::DataHomeFolder(), temp.Path() + "home/.local/share");
}

TEST_F(DesktopServicesTest, UserDirsFileNamesDesktopAndDocuments)
{
    // Asked once before the file exists and again after it is written: a result remembered from
    // the first call would fail the second check.
    EXPECT_EQ(platform::DesktopFolder(), temp.Path() + "home/Desktop");
    temp.Write("config/user-dirs.dirs",
        "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    // Nothing in this test creates this folder, so the configured path is returned whether or not
    // it exists.
    EXPECT_EQ(platform::DesktopFolder(), temp.Path() + "home/Schreibtisch");
    // The trailing slash of "/srv/docs/" is dropped, which lets callers join with "/" in the same
    // way for every source of the path.
    EXPECT_EQ(platform::DocumentsFolder(), "/srv/docs");
}

TEST_F(DesktopServicesTest, LinksOpenWithOneArgumentToXdgOpen)
{
    // The blank must not split the address; the argument check below expects it whole.
    EXPECT_TRUE(platform::OpenAddress("https://example.org/a b"));
    EXPECT_FALSE(platform::OpenAddress("-x"));
    EXPECT_FALSE(platform::OpenAddress("/etc/passwd"));
    // Of the three calls only the first may reach the launcher. ASSERT stops here on any other
    // count, because the lines below index element 0.
    ASSERT_EQ(launcher.Launches().size(), 1u);
    EXPECT_EQ(launcher.Launches()[0].program, "xdg-open");
    // The first entry is the program's own name, as in argv, so one real argument makes two
    // entries.
    EXPECT_EQ(launcher.Launches()[0].arguments, (std::vector<std::string> { "xdg-open", "https://example.org/a b" }));
    EXPECT_TRUE(launcher.Launches()[0].detached);
}

TEST_F(DesktopServicesTest, RunningAProgramWaitsAndPumps)
{
    temp.Write("game/tools/setup", "#!/bin/sh\n");
    // The recorder reports the program as running for three polls and the callback runs once for
    // each, which brings pumped to 3.
    launcher.SetRunningPolls(3);
    int pumped = 0;
    // The third parameter is the whole command line. Its first word becomes argv[0], while the
    // file to start comes from the folder and the name alone.
    EXPECT_TRUE(platform::RunProgram(game, "tools\\setup", "setup  /quiet", [&] { ++pumped; }));
    EXPECT_EQ(pumped, 3);
    ASSERT_EQ(launcher.Launches().size(), 1u);
    EXPECT_EQ(launcher.Launches()[0].program, game + "tools/setup");
    EXPECT_EQ(launcher.Launches()[0].arguments, (std::vector<std::string> { "setup", "/quiet" }));

    // Refusals: outside the folder, missing, or a link leading out of it.
    std::filesystem::create_symlink("/bin/sh", game + "shell");
    // "shell" lies inside the folder by name and only its link target is outside, so checking the
    // name is not enough. "tools" exists but is a folder.
    for (const char* name : { "../outside.txt", "/bin/sh", "missing", "shell", "tools" })
        EXPECT_FALSE(platform::RunProgram(game, name, "", nullptr)) << name;
    // Still the one launch from above: the refusals happen before the launcher is asked.
    EXPECT_EQ(launcher.Launches().size(), 1u);
}

TEST_F(DesktopServicesTest, ProgramThatCannotStartReturnsAtOnce)
{
    temp.Write("game/tool", "x");
    launcher.SetFailStarts(true);
    // With no process there is nothing to wait for, so a single call of the callback fails the
    // test.
    EXPECT_FALSE(platform::RunProgram(game, "tool", "tool", [] { FAIL() << "pumped without a process"; }));
}

TEST_F(DesktopServicesTest, CopiesTakeTheLastNamePart)
{
    const std::string desktop = platform::DesktopFolder();
    EXPECT_TRUE(platform::CopyFileBelow(game, "data/saves/Note.txt", desktop, true));
    // The folders of the source name are not recreated: data/saves/Note.txt arrives directly on
    // the desktop.
    EXPECT_EQ(TempDir::Read(desktop + "/Note.txt"), "note");
    // A second copy with failIfExists is refused; without it, it replaces.
    temp.Write("game/data/saves/Note.txt", "newer");
    EXPECT_FALSE(platform::CopyFileBelow(game, "data\\saves\\Note.txt", desktop, true));
    EXPECT_EQ(TempDir::Read(desktop + "/Note.txt"), "note");
    EXPECT_TRUE(platform::CopyFileBelow(game, "data/saves/Note.txt", desktop, false));
    EXPECT_EQ(TempDir::Read(desktop + "/Note.txt"), "newer");
}

TEST_F(DesktopServicesTest, CopyRefusals)
{
    const std::string desktop = platform::DesktopFolder();
    std::filesystem::create_symlink(temp.Path() + "outside.txt", game + "link.txt");
    // A copy that followed this link would overwrite outside.txt, which the check for "secret"
    // after the loop would reveal.
    std::filesystem::create_symlink(temp.Path() + "outside.txt", desktop + "/Note.txt");
    struct Case {
        const char* file;
        bool failIfExists;
    } cases[] = {
        { "../outside.txt", false }, // leaves the folder
        { "link.txt", false }, // a link that leads out of it
        { "data/saves/", false }, // no name
        { "data/saves/missing.txt", false },
        { "data/saves", false }, // a folder
        { "data/saves/Note.txt", false }, // target is a symlink
        { "data/saves/Note.txt", true },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(platform::CopyFileBelow(game, c.file, desktop, c.failIfExists)) << c.file;
    EXPECT_EQ(TempDir::Read(temp.Path() + "outside.txt"), "secret");
    // Joined like the other targets, an empty folder would give "/Note.txt" in the root folder, so
    // it is refused.
    EXPECT_FALSE(platform::CopyFileBelow(game, "data/saves/Note.txt", "", false));
}

TEST_F(DesktopServicesTest, RegistryStandInKeepsOtherValues)
{
    EXPECT_TRUE(platform::SetDesktopValue("WallpaperStyle", "2"));
    EXPECT_TRUE(platform::SetDesktopValue("Other", "x"));
    // Names match without regard to case, so this replaces the "2" stored above and adds no second
    // entry.
    EXPECT_TRUE(platform::SetDesktopValue("wallpaperstyle", "0"));
    // The file holds one name=value entry per line, so a line break in a value would start another
    // entry.
    EXPECT_FALSE(platform::SetDesktopValue("Bad", "two\nlines"));
    std::string value;
    ASSERT_TRUE(platform::GetDesktopValue("WALLPAPERSTYLE", value));
    EXPECT_EQ(value, "0");
    EXPECT_TRUE(platform::DeleteDesktopValue("WallpaperStyle"));
    EXPECT_FALSE(platform::GetDesktopValue("WallpaperStyle", value));
    ASSERT_TRUE(platform::GetDesktopValue("Other", value));
    EXPECT_EQ(value, "x");
    EXPECT_EQ(platform::DesktopRegistryPath(), temp.Path() + "config/Brellmak/desktop-registry");
}

// A file edited by hand may name a value twice; a delete removes both.
TEST_F(DesktopServicesTest, RegistryStandInDeletesEveryCopyOfAName)
{
    std::filesystem::create_directories(temp.Path() + "config/Brellmak");
    // The first and third lines name the same value in different case. Deleting just the first
    // would bring /b.bmp to light.
    temp.Write("config/Brellmak/desktop-registry", "Wallpaper=/a.bmp\nOther=1\nWALLPAPER=/b.bmp\n");
    EXPECT_TRUE(platform::DeleteDesktopValue("wallpaper"));
    std::string value;
    EXPECT_FALSE(platform::GetDesktopValue("Wallpaper", value));
    ASSERT_TRUE(platform::GetDesktopValue("Other", value));
    EXPECT_EQ(value, "1");
}

// Only a regular file is the registry: a FIFO in its place is neither read
// (which would block) nor replaced.
TEST_F(DesktopServicesTest, RegistryStandInRefusesAFifo)
{
    // mkfifo does not create parent folders, so this one has to exist first.
    std::filesystem::create_directories(temp.Path() + "config/Brellmak");
    ASSERT_EQ(::mkfifo(platform::DesktopRegistryPath().c_str(), 0600), 0);
    EXPECT_FALSE(platform::SetDesktopValue("WallpaperStyle", "2"));
    std::string value;
    EXPECT_FALSE(platform::GetDesktopValue("WallpaperStyle", value));
}

TEST_F(DesktopServicesTest, WallpaperAndScreenSaverAreOnlyRecorded)
{
    platform::SetWallpaper(game, "data\\wall.jpg");
    std::string value;
    ASSERT_TRUE(platform::GetDesktopValue("Wallpaper", value));
    // No wall.jpg exists in the tree: the joined path is recorded with its backslash turned,
    // without looking for the file.
    EXPECT_EQ(value, game + "data/wall.jpg");
    ASSERT_TRUE(platform::GetDesktopValue("WallpaperStyle", value));
    EXPECT_EQ(value, "2");
    ASSERT_TRUE(platform::GetDesktopValue("TileWallpaper", value));
    EXPECT_EQ(value, "0");

    // No screen-saver copy beside the test program: nothing is recorded.
    platform::SetScreenSaver(true);
    EXPECT_FALSE(platform::GetDesktopValue("SCRNSAVE.EXE", value));
    // Set by hand, since the call above recorded nothing and switching off needs a value to
    // delete.
    platform::SetDesktopValue("SCRNSAVE.EXE", "old");
    platform::SetScreenSaver(false);
    EXPECT_FALSE(platform::GetDesktopValue("SCRNSAVE.EXE", value));
}

} // namespace

namespace {

TEST(ProcessLauncher, SpawnsWithoutAShellAndReaps)
{
    TempDir temp;
    // The real launcher, not the recorder, so this test needs a system that has "touch" on its
    // PATH.
    platform::ProcessLauncher& launcher = platform::ProcessLauncher::Platform();
    // A shell would split the name at its blank and ";".
    const std::string marker = temp.Path() + "one name;two";
    const int64_t id = launcher.Start("touch", { "touch", marker });
    ASSERT_GT(id, 0);
    // The child runs on its own, so the marker may be checked only after IsRunning has turned
    // false.
    while (launcher.IsRunning(id))
        ::usleep(1000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "one"));
    // Asked once more after the child has ended: a finished id must keep reporting false.
    EXPECT_FALSE(launcher.IsRunning(id));
    // A program that cannot be executed is reported by Start itself, as id 0, and not later as a
    // process that ended early.
    EXPECT_EQ(launcher.Start("/nonexistent/program", { "x" }), 0);
}

} // namespace
