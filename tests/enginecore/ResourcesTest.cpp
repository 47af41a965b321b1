/*
 * Checks how the core turns names into paths and finds data on disk, in zip packs and in an ini
 * file. Each test gets its own temporary folder, set as the application path, so relative names
 * resolve inside it. Tests write files or build packs there, then read them back through the core
 * with Read, which turns a failed load into a marker string. Packs must be complete on disk before
 * they are added, and once added they are searched before the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "enginecore/ZEK_Impl.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

using testing_support::TempDir;

namespace {

// Writes a zip pack; stored entries keep their bytes readable in the file.
void WritePack(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries, bool stored = false)
{
    zipFile zip = zipOpen64(path.c_str(), 0);
    // A failed ASSERT only leaves this helper, not the calling test, which then goes on without a
    // usable pack.
    ASSERT_NE(zip, nullptr);
    for (const auto& entry : entries) {
        zip_fileinfo info {};
        ASSERT_EQ(zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                      stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory, without which the file can't be opened as an
    // archive.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        core = ZEK_Impl::AcquireInstance();
        // File names given to the core are appended to this path, so it has to be set before a
        // test loads or adds anything.
        core->System_SetText(Text_AppPath, dir.Path().c_str());
    }
    void TearDown() override { core->System_Release(); }

    // The file's bytes through the core, or "<null>".
    std::string Read(const char* name)
    {
        // Starts at a wrong value on purpose: an empty file must set it to 0, or the string below
        // would be built from 12345 bytes.
        uint32_t size = 12345;
        void* data = core->Res_ReadFile(name, &size);
        // Null means failure. An empty file must give a non-null pointer with size 0, so that it
        // reads as "" and not as the marker.
        if (!data)
            return "<null>";
        std::string text(static_cast<char*>(data), size);
        // The bytes were copied into text above, so the core's buffer can go back to it here.
        core->Res_FreeData(data);
        return text;
    }

    TempDir dir;
    ZEK_Impl* core = nullptr;
};

} // namespace

TEST_F(Resources, FullPaths)
{
    struct Case {
        const char* name;
        std::string expected;
    };
    // A drive letter or a leading slash of either kind makes a name absolute, and it is kept apart
    // from turning backslashes into slashes. Other names get the application path in front.
    const Case cases[] = {
        { "data/x.png", dir.Path() + "data/x.png" },
        { "data\\x.png", dir.Path() + "data/x.png" },
        { "C:/x", "C:/x" },
        { "C:\\x", "C:/x" },
        { "/abs/file", "/abs/file" },
        { "\\abs\\file", "/abs/file" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(core->Res_FullPath(c.name)), c.expected) << c.name;
    EXPECT_EQ(std::string(core->Res_FullPath(nullptr)), dir.Path());
    // An over-long path fails; it is never cut to name another file.
    std::string longName(5000, 'a');
    EXPECT_EQ(std::string(core->Res_FullPath(longName.c_str())), "");
    EXPECT_EQ(Read(longName.c_str()), "<null>");
}

TEST_F(Resources, ReadsFromDiskWithWindowsNames)
{
    dir.Write("data/Fonts/A.txt", "disk");
    EXPECT_EQ(Read("data/Fonts/A.txt"), "disk");
    // Both the folders and the file are matched without regard to case, even on a file system that
    // tells cases apart.
    EXPECT_EQ(Read("DATA\\fonts\\a.TXT"), "disk");
    EXPECT_EQ(Read("data/missing.txt"), "<null>");
    EXPECT_STREQ(core->System_LastError(), "Can't load resource: data/missing.txt");
    // A folder is no file.
    EXPECT_EQ(Read("data/Fonts"), "<null>");
    dir.Write("empty.bin", "");
    EXPECT_EQ(Read("empty.bin"), "");
}

TEST_F(Resources, PacksServeRelativeNamesNewestFirst)
{
    dir.Write("data/fonts/a.txt", "disk");
    // The shared entry is spelled differently in each pack and on disk, so every lookup below also
    // tests the matching of case and slashes.
    WritePack(dir.Path() + "Old.zip", { { "Data/Fonts/A.TXT", "old" }, { "only-old.txt", "x" } });
    WritePack(dir.Path() + "New.zip", { { "data\\fonts\\a.txt", "new" } });
    ASSERT_TRUE(core->Res_AddPack("Old.zip"));
    EXPECT_EQ(Read("data/fonts/a.txt"), "old");
    ASSERT_TRUE(core->Res_AddPack("New.zip"));
    EXPECT_EQ(Read("data/fonts/a.txt"), "new");
    // The newest pack lacks this entry, so the search goes on to the older one.
    EXPECT_EQ(Read("ONLY-OLD.TXT"), "x");
    // Absolute names go to the disk only.
    EXPECT_EQ(Read((dir.Path() + "data/fonts/a.txt").c_str()), "disk");

    // A pack already open is refused, and its name is compared without case.
    EXPECT_FALSE(core->Res_AddPack("New.zip"));
    EXPECT_FALSE(core->Res_AddPack("NEW.ZIP"));
    // Dropping the newest pack uncovers the older copy, and dropping the rest uncovers the file on
    // disk.
    core->Res_DropPack("new.zip");
    EXPECT_EQ(Read("data/fonts/a.txt"), "old");
    core->Res_DropAllPacks();
    EXPECT_EQ(Read("data/fonts/a.txt"), "disk");
}

TEST_F(Resources, BadPacksFailSoftly)
{
    dir.Write("notzip.zip", "this is not a zip archive at all");
    EXPECT_FALSE(core->Res_AddPack("notzip.zip"));
    EXPECT_FALSE(core->Res_AddPack("missing.zip"));

    // A damaged entry fails and is not looked for on the disk.
    dir.Write("entry.txt", "disk copy");
    std::string content = "the content of the entry that will be damaged";
    // Stored without compression so that the text can be found in the raw file and damaged there.
    WritePack(dir.Path() + "bad.zip", { { "entry.txt", content } }, true);
    std::string bytes = TempDir::Read(dir.Path() + "bad.zip");
    size_t at = bytes.find(content);
    ASSERT_NE(at, std::string::npos);
    // Changes one bit: the character at index 3 is a space, 0x20, and becomes 0. The length stays
    // the same, so only the entry's checksum can reveal the damage.
    bytes[at + 3] ^= 0x20;
    dir.Write("bad.zip", bytes);
    ASSERT_TRUE(core->Res_AddPack("bad.zip"));
    EXPECT_EQ(Read("entry.txt"), "<null>");
    EXPECT_STREQ(core->System_LastError(), "Can't load resource: entry.txt");
}

// Packs open by the engine's file-name rules: a differently cased name finds
// the pack, and a FIFO in its place is refused instead of blocking the open.
TEST_F(Resources, PacksOpenByFileNameRules)
{
    WritePack(dir.Path() + "Music.ZIP", { { "song.txt", "la" } });
    ASSERT_TRUE(core->Res_AddPack("music.zip"));
    EXPECT_EQ(Read("song.txt"), "la");

    // Mode 0600 lets the owner read it, so the refusal is not a matter of permissions.
    ASSERT_EQ(::mkfifo((dir.Path() + "fifo.zip").c_str(), 0600), 0);
    EXPECT_FALSE(core->Res_AddPack("fifo.zip"));
}

TEST_F(Resources, FindFilesAndFolders)
{
    dir.Write("shot000.bmp", "a");
    dir.Write("SHOT001.BMP", "b");
    dir.Write("shot002.bmp", "c");
    // Each ? stands for exactly one character, so the four digits here don't match the pattern.
    dir.Write("shot0003.bmp", "d");
    dir.Write("shot999.bmp/inside.txt", "folder named like a shot");
    std::vector<std::string> files;
    // A call with a pattern starts a search and a call without one continues it, until null marks
    // the end.
    for (const char* name = core->Res_FindFile("shot???.bmp"); name; name = core->Res_FindFile())
        files.push_back(name);
    // Names come back in byte order, where upper case sorts before lower case, so SHOT001 precedes
    // shot000.
    EXPECT_EQ(files, (std::vector<std::string> { "SHOT001.BMP", "shot000.bmp", "shot002.bmp" }));
    EXPECT_EQ(core->Res_FindFile(), nullptr);

    std::vector<std::string> folders;
    for (const char* name = core->Res_FindFolder("*"); name; name = core->Res_FindFolder())
        folders.push_back(name);
    // The "*" search must not return the "." and ".." entries.
    EXPECT_EQ(folders, (std::vector<std::string> { "shot999.bmp" }));
    EXPECT_EQ(core->Res_FindFile("nothing*"), nullptr);
    EXPECT_EQ(core->Res_FindFile("no/such/folder/*"), nullptr);
}

TEST_F(Resources, IniThroughTheCore)
{
    EXPECT_EQ(core->Cfg_ReadInt("SYSTEM", "Width", 7), 7);
    EXPECT_STREQ(core->Cfg_ReadText("SYSTEM", "Title", "none"), "none");
    // No ini file is set yet, so reads give their defaults and this write must put nothing in the
    // folder.
    core->Cfg_WriteInt("SYSTEM", "Width", 1);
    EXPECT_EQ(TempDir::Read(dir.Path() + "app.ini"), "");

    dir.Write("app.ini", "[SYSTEM]\r\nEmpty=\r\nMixed=12abc\r\nTitle=\"My Game\"\r\n");
    core->System_SetText(Text_IniFile, "app.ini");
    // An empty value counts as missing and gives the default, while 12abc reads as its leading
    // number, 12.
    EXPECT_EQ(core->Cfg_ReadInt("SYSTEM", "Empty", 5), 5);
    EXPECT_EQ(core->Cfg_ReadInt("system", "mixed", 5), 12);
    EXPECT_STREQ(core->Cfg_ReadText("SYSTEM", "Title", "none"), "My Game");
    EXPECT_STREQ(core->Cfg_ReadText("SYSTEM", "Missing", "none"), "none");

    // New keys go to the end of their section and a new section to the end of the file. Existing
    // lines must stay byte for byte, including the CRLF endings.
    core->Cfg_WriteInt("SYSTEM", "Windowed", 1);
    core->Cfg_WriteFloat("SYSTEM", "Scale", 1.5f);
    core->Cfg_WriteText("Other", "Name", "x");
    EXPECT_EQ(core->Cfg_ReadInt("SYSTEM", "Windowed", 0), 1);
    EXPECT_FLOAT_EQ(core->Cfg_ReadFloat("SYSTEM", "Scale", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(core->Cfg_ReadFloat("SYSTEM", "Nope", 2.5f), 2.5f);
    EXPECT_EQ(TempDir::Read(dir.Path() + "app.ini"),
        "[SYSTEM]\r\nEmpty=\r\nMixed=12abc\r\nTitle=\"My Game\"\r\nWindowed=1\r\nScale=1.500000\r\n"
        "[Other]\r\nName=x\r\n");

    std::string longDefault(300, 'd');
    core->System_SetText(Text_IniFile, nullptr);
    // Returned text is limited to 255 characters, even when it is the caller's own default.
    EXPECT_EQ(std::string(core->Cfg_ReadText("S", "K", longDefault.c_str())), std::string(255, 'd'));
}

TEST_F(Resources, PasswordPacks)
{
    {
        // The inner block ends the builder's life before the core opens the pack.
        testing_support::ZipBuilder zip(dir.Path() + "secret.zip");
        zip.Add("data/secret.txt", "hidden words", "pass");
        zip.AddWithBadCrc("data/badcrc.txt", "bytes");
    }
    dir.Write("data/secret.txt", "disk");
    // A wrong password is not noticed when the pack is added, only when an entry is read. That
    // read fails without falling back to the copy on disk.
    ASSERT_TRUE(core->Res_AddPack("secret.zip", "wrong"));
    EXPECT_EQ(Read("data/secret.txt"), "<null>");
    // The pack has to be dropped first, since adding one that is already open fails.
    core->Res_DropPack("secret.zip");
    ASSERT_TRUE(core->Res_AddPack("secret.zip", "pass"));
    EXPECT_EQ(Read("DATA/SECRET.TXT"), "hidden words");
    EXPECT_EQ(Read("data/badcrc.txt"), "<null>");
}
