/*
 * Checks file access through names whose case and slashes differ from the disk, saving by way of a
 * second file, and finding the folder a program was started from. Each fixture test builds its own
 * tree below a fresh root. A save has a fixed order: CreateFileBeside opens a file next to the
 * target and hands out its name, the caller writes, and FinishFileBeside closes it and either
 * replaces the target or drops it. RemoveUnfinishedFiles sweeps up what was never finished, and
 * several tests pin down what it has to leave alone.
 */
#include "platform/files/FileNames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kestin-names-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, which is why it gets the string's
        // own buffer. The slash added afterwards lets tests write root + name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing parent folders first. The stream is a temporary that closes at the end of
    // its statement, so the bytes are on disk when the call returns.
    void Write(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(fs::path(root + relative).parent_path());
        std::ofstream(root + relative, std::ios::binary) << bytes;
    }
    // Takes over the file and closes it, so callers must not close it again.
    static std::string ReadAll(FILE* file)
    {
        std::string bytes;
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
            bytes.append(buf, n);
        std::fclose(file);
        return bytes;
    }

    std::string root;
};

TEST_F(FileNamesTest, ReadTable)
{
    Write("Data/Scripts/Main.lua", "main");
    Write("Data/fonts/a.fnt", "font");
    // "fonts" and "Fonts" are meant to be two folders, which takes a file system that tells case
    // apart.
    Write("Data/Fonts/a.fnt", "other tree");
    // Opening a FIFO for reading blocks until a writer appears, so the pipe cases would hang if it
    // were opened like a file.
    mkfifo((root + "pipe").c_str(), 0600);
    // "DATA/FONTS/A.FNT" matches neither folder exactly. In byte order "F" (70) comes before "f"
    // (102), so Fonts wins and the contents are "other tree".
    const struct {
        const char* name;
        const char* contents; // null: no file
    } cases[] = {
        { "Data/Scripts/Main.lua", "main" },
        { "data/scripts/main.lua", "main" },
        { "DATA\\SCRIPTS\\MAIN.LUA", "main" },
        { "Data//Scripts/./Main.lua", "main" },
        // An exact name wins; among case variants the smallest name does.
        { "Data/fonts/a.fnt", "font" },
        { "data/Fonts/a.fnt", "other tree" },
        { "DATA/FONTS/A.FNT", "other tree" },
        { "Data/Scripts/Missing.lua", nullptr },
        { "Nowhere/Main.lua", nullptr },
        { "Data/Scripts", nullptr },
        { "Data/Scripts/", nullptr },
        { "pipe", nullptr },
        { "Pipe", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* file = platform::OpenFile(root + c.name, "rb");
        // IsRegularFile has to agree with OpenFile in every row, so that a caller may test with
        // one and open with the other.
        EXPECT_EQ(platform::IsRegularFile(root + c.name), c.contents != nullptr);
        if (!c.contents) {
            EXPECT_EQ(file, nullptr);
            if (file)
                std::fclose(file);
            continue;
        }
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(file), c.contents);
    }
}

TEST_F(FileNamesTest, WritingReusesAnExistingNameOfAnotherCase)
{
    Write("Saves/Profile.dat", "old");
    FILE* file = platform::OpenFile(root + "saves\\profile.DAT", "w+b");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(ReadAll(std::fopen((root + "Saves/Profile.dat").c_str(), "rb")), "new");
    // Counting the entries shows that no second file called "profile.DAT" appeared next to the old
    // one.
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(root + "Saves")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    // A missing name is created as given, inside the matched folder.
    file = platform::OpenFile(root + "SAVES/Fresh.dat", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(root + "Saves/Fresh.dat"));
    EXPECT_EQ(platform::OpenFile(root + "Saves", "wb"), nullptr);
}

TEST_F(FileNamesTest, FileBesideReplacesTheTargetOnlyWhenKept)
{
    Write("Profile.dat", "old");
    std::string created;
    // The lower-case name has to find Profile.dat, or finishing the save would leave two files.
    FILE* file = platform::CreateFileBeside(root + "profile.dat", &created);
    ASSERT_NE(file, nullptr);
    // Being in the target's folder keeps both files on one file system, without which a rename
    // cannot replace the target.
    EXPECT_EQ(fs::path(created).parent_path(), fs::path(root + "Profile.dat").parent_path());
    std::fputs("dropped", file);
    // The result tells whether the target was replaced, so dropping the file returns false
    // although nothing went wrong.
    EXPECT_FALSE(platform::FinishFileBeside(file, created, root + "profile.dat", false));
    EXPECT_FALSE(fs::exists(created));
    EXPECT_EQ(ReadAll(std::fopen((root + "Profile.dat").c_str(), "rb")), "old");

    file = platform::CreateFileBeside(root + "profile.dat", &created);
    ASSERT_NE(file, nullptr);
    std::fputs("kept", file);
    EXPECT_TRUE(platform::FinishFileBeside(file, created, root + "profile.dat", true));
    EXPECT_EQ(ReadAll(std::fopen((root + "Profile.dat").c_str(), "rb")), "kept");
    EXPECT_FALSE(fs::exists(created));

    fs::create_directories(root + "folder");
    // Both failures show up before a byte is written: the target is a folder, or its parent folder
    // does not exist.
    EXPECT_EQ(platform::CreateFileBeside(root + "folder", &created), nullptr);
    EXPECT_EQ(platform::CreateFileBeside(root + "no/such/x", &created), nullptr);
}

TEST_F(FileNamesTest, UnfinishedSavesAreRemovedDownToTheDepth)
{
    // A save begun and never finished, as a killed process leaves it.
    std::string created;
    FILE* file = platform::CreateFileBeside(root + "slot1/save.dat", &created);
    ASSERT_EQ(file, nullptr) << "no such folder yet";
    Write("slot1/.keep", "");
    file = platform::CreateFileBeside(root + "slot1/save.dat", &created);
    ASSERT_NE(file, nullptr);
    // A bare fclose instead of FinishFileBeside leaves the file under its unfinished name, with no
    // writer holding it any more.
    std::fclose(file);
    EXPECT_TRUE(platform::IsUnfinishedFileName(fs::path(created).filename().string())) << created;
    // A name is swept only if it has a leading dot, then ".~" and exactly six letters or digits at
    // the end: "Ab12Z" is one short and "Ab12Z-" has a dash. With depth 2, sub/ is reached, but
    // a/b/c/ lies three folders down.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        { ".app.ini.~Ab12Zz", true },
        { "sub/.profile.sav.~q1W2e3", true },
        { "save.dat", false },
        { ".hidden", false },
        // Names a profile may have.
        { ".app.ini.Ab12Zz", false },
        { ".slot1.backup", false },
        { "slot1/.hero.sav001", false },
        { "save.dat.unsaved-Ab12Zz", false },
        { ".save.dat.~Ab12Z", false },
        { ".save.dat.~Ab12Z-", false },
        { "a/b/c/.deep.sav.~Ab12Zz", false },
    };
    for (const auto& f : files)
        Write(f.name, "x");
    // The name fits the pattern, but this is a folder, and the sweep takes only files.
    fs::create_directories(root + ".dir.~Ab12Zz");
    platform::RemoveUnfinishedFiles(root, 2);
    EXPECT_FALSE(fs::exists(created));
    for (const auto& f : files)
        EXPECT_EQ(!f.removed, fs::exists(root + f.name)) << f.name;
    EXPECT_TRUE(fs::is_directory(root + ".dir.~Ab12Zz"));
}

TEST_F(FileNamesTest, AFileBesideThatAnotherProcessSweepsSurvives)
{
    std::string created;
    FILE* file = platform::CreateFileBeside(root + "save.dat", &created);
    ASSERT_NE(file, nullptr);
    // These bytes may still sit in the stdio buffer when the process forks, and the child then
    // holds a copy of that buffer.
    std::fputs("live", file);
    // A second instance starting while this one saves.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child leaves through _exit, which flushes no stdio buffers. A normal exit would
        // write its copy of "live" through the shared descriptor, and the file could end up as
        // "livelive".
        platform::RemoveUnfinishedFiles(root, 2);
        ::_exit(0);
    }
    int status = 0;
    // The sweep has to be over before the file is looked for, or the check could pass too early.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(created)) << "held by a live writer";
    EXPECT_TRUE(platform::FinishFileBeside(file, created, root + "save.dat", true));
    EXPECT_EQ(ReadAll(std::fopen((root + "save.dat").c_str(), "rb")), "live");
}

TEST_F(FileNamesTest, AFinishedFileThatCannotReplaceItsTargetIsKept)
{
    // Its unfinished file removed behind its back, or the target turned
    // into a folder: the bytes stay in a kept file the sweep leaves alone.
    for (bool removed : { true, false }) {
        SCOPED_TRACE(removed ? "removed" : "folder");
        fs::remove_all(root + "save.dat");
        std::string created, kept;
        FILE* file = platform::CreateFileBeside(root + "save.dat", &created);
        ASSERT_NE(file, nullptr);
        std::fputs("precious", file);
        if (removed) {
            ::unlink(created.c_str());
            // The open handle still reaches the bytes, but the name is gone, and it is the name
            // that this call reports on.
            EXPECT_FALSE(platform::FileBesideIsThere(file, created));
        } else {
            // Writing a file below save.dat turns the target into a folder that is not empty,
            // which a rename cannot replace with a file.
            Write("save.dat/inside", "x");
            EXPECT_TRUE(platform::FileBesideIsThere(file, created));
        }
        // False together with a name in kept means the target was not replaced but the data was
        // saved elsewhere. Callers have to look at both.
        EXPECT_FALSE(platform::FinishFileBeside(file, created, root + "save.dat", true, &kept));
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(fs::path(kept).parent_path(), fs::path(root + "save.dat").parent_path());
        // rfind with position 0 can match only at the start, so this tests the prefix. The prefix
        // has no leading dot, so the sweep passes the file over.
        EXPECT_EQ(fs::path(kept).filename().string().rfind("save.dat.unsaved-", 0), 0u) << kept;
        EXPECT_FALSE(fs::exists(created));
        platform::RemoveUnfinishedFiles(root, 2);
        EXPECT_EQ(ReadAll(std::fopen(kept.c_str(), "rb")), "precious");
        fs::remove(kept);
    }
}

TEST_F(FileNamesTest, OnlyFilesTheUserMayWriteAreReplaced)
{
    // Write permission alone decides: 0200 cannot be read yet may be replaced. A rename asks only
    // for rights on the folder, so a read-only target has to be checked for separately.
    const struct {
        const char* name;
        mode_t mode;
        bool replaced;
    } files[] = {
        { "missing.dat", 0, true },
        { "normal.dat", 0644, true },
        { "owner-only.dat", 0200, true },
        { "read-only.dat", 0444, false },
        { "none.dat", 0, false },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Mode 0 has two meanings in the table: "missing.dat" is not created at all, while
        // "none.dat" is created and then loses every permission.
        if (f.mode || std::string(f.name) == "none.dat") {
            Write(f.name, "old");
            ASSERT_EQ(::chmod((root + f.name).c_str(), f.mode), 0);
        }
        EXPECT_EQ(platform::MayReplaceFile(root + f.name), f.replaced);
        std::string created;
        FILE* file = platform::CreateFileBeside(root + f.name, &created);
        EXPECT_EQ(file != nullptr, f.replaced);
        if (file)
            platform::FinishFileBeside(file, created, root + f.name, false);
    }
    Write("folder/x", "");
    EXPECT_FALSE(platform::MayReplaceFile(root + "folder"));
    // The lower-case file was written by the loop above, so this depends on running after it.
    EXPECT_TRUE(platform::MayReplaceFile(root + "NORMAL.DAT")) << "found without case";
}

TEST_F(FileNamesTest, RemoveTakesOnlyRegularFiles)
{
    Write("Dir/File.txt", "x");
    EXPECT_FALSE(platform::RemoveFile(root + "dir"));
    EXPECT_TRUE(fs::exists(root + "Dir"));
    EXPECT_TRUE(platform::RemoveFile(root + "dir\\file.TXT"));
    EXPECT_FALSE(fs::exists(root + "Dir/File.txt"));
    // The file is already gone, so a second removal returns false and not success.
    EXPECT_FALSE(platform::RemoveFile(root + "dir/file.txt"));
}

TEST_F(FileNamesTest, ResolveKeepsWhatMatchesNothing)
{
    Write("Data/x", "");
    // The part found on disk takes the spelling used there, "data" becoming "Data". From the first
    // part without a match the rest stays as given.
    EXPECT_EQ(platform::ResolvePath(root + "data/Missing/Deeper"), root + "Data/Missing/Deeper");
    EXPECT_EQ(platform::ResolvePath(root + "DATA\\"), root + "Data/");
    EXPECT_EQ(platform::ResolvePath(""), "");
}

TEST_F(FileNamesTest, StartedFolderKeepsLinksAndSearchesThePathList)
{
    Write("bin/kestin", "");
    // Has no execute permission, so the search must pass it over, just like the folder dir/kestin
    // below.
    Write("plain/kestin", "");
    Write("game/.keep", "");
    ASSERT_EQ(::chmod((root + "bin/kestin").c_str(), 0755), 0);
    fs::create_directories(root + "dir/kestin");
    // The program is reached through this link, and the answer must be game/, where the link lies,
    // not bin/, where it points.
    fs::create_symlink(root + "bin/kestin", root + "game/kestin");
    fs::create_directory_symlink(root + "game", root + "linked");
    // Passed in as a parameter, so the relative cases need no change of the real working folder.
    const std::string cwd = root + "game";
    // A started name with a slash is joined to cwd, one without is looked up in the search list.
    // "." parts vanish but ".." stays, since removing it textually could change the folder when
    // links are involved. In "none::bin" the empty middle entry means cwd, whose link is found
    // before bin is tried.
    struct Case {
        const char* name;
        std::string started, searchList, want;
    } cases[] = {
        { "absolute path", root + "game/kestin", "", root + "game/" },
        { "through a linked folder", root + "linked/kestin", "", root + "linked/" },
        { "relative path", "./kestin", "", root + "game/" },
        { "relative with folders", "../bin/./kestin", "", root + "game/../bin/" },
        { "root folder", "/kestin", "", "/" },
        { "search list: first executable file", "kestin",
            root + "none:" + root + "plain:" + root + "dir:" + root + "bin", root + "bin/" },
        { "search list: a link counts, kept", "kestin", root + "linked:" + root + "bin", root + "linked/" },
        { "search list: empty entry is the current folder", "kestin", root + "none::" + root + "bin", root + "game/" },
        { "search list: relative entry", "kestin", "../bin", root + "game/../bin/" },
        { "search list without it", "kestin", root + "none:" + root + "plain", "" },
        { "no search list", "kestin", "", "" },
        { "nothing started", "", root + "bin", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::StartedFolder(c.started, c.searchList, cwd), c.want) << c.name;
}

TEST(ExecutableFolderTest, IsTheFolderOfThisTestProgram)
{
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
    // The name of the test binary is fixed here, so renaming its build target breaks this check.
    EXPECT_TRUE(fs::exists(folder + "platform_files_tests"));
}

} // namespace
