/*
 * Saves, loads and removes profiles in a temporary folder and checks which names are accepted and
 * what happens to the data when a save goes wrong. Save and Load below wrap the streams of the
 * profile folder, and Load also verifies the checksum trailer, so a matching text means a whole
 * file. Refusals and failures are judged by the log as well as by the files left on disk.
 */
#include "game/app/ProfileFolder.h"
#include "base/IInputStream.h"
#include "base/IOutputStream.h"
#include "base/Log.h"
#include "base/StreamUtils.h"
#include "platform/files/FileNames.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// A refused or read-only name still yields a stream, one that writes nothing, so there is no null
// check and the result is simply false. The result is taken before Release, so a failure while the
// file is being finished does not show here.
bool Save(const ProfileFolder& profiles, const std::string& name, const std::string& text)
{
    ph::IOutputStream* out = profiles.OpenForWrite(name);
    const bool wrote = out->Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
    out->Release();
    return wrote;
}

// The last four bytes of the stream are the trailer and are left out of the text: "fine" is stored
// as 8 bytes and 4 are read. A file shorter than 4 bytes gives an empty text instead of a wrapped
// size. The checksum is tested after the text has been read.
std::string Load(const ProfileFolder& profiles, const std::string& name)
{
    ph::IInputStream* in = profiles.OpenForRead(name);
    if (!in)
        return "<none>";
    std::string text(in->GetSize() >= 4 ? in->GetSize() - 4 : 0, '\0');
    if (!text.empty())
        in->Read(&text[0], static_cast<uint32_t>(text.size()));
    const bool intact = in->testCheckSum();
    in->Release();
    return intact ? text : "<damaged>";
}

class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ph::logVerbosity = 2; }

    TempDir dir;
};

TEST_F(ProfileFolderTest, HiddenLookingNamesAreProfilesTheSweepKeeps)
{
    dir.Write("slot1/.keep", "");
    ::symlink(dir.Path().c_str(), (dir.Path() + "link").c_str());
    const ProfileFolder profiles(dir.Path(), "");
    // Names with a leading dot could be mistaken for unfinished files, and "slot1/app.ini" shares
    // only its last part with the engine's own file. All five must survive the sweep.
    const char* names[] = { ".slot1.backup", "slot1/.hero.sav001", "./b.sav", "slot1//c.sav", "slot1/app.ini" };
    for (const char* name : names)
        EXPECT_TRUE(Save(profiles, name, name)) << name;
    // What the next start does first.
    platform::RemoveUnfinishedFiles(dir.Path(), 2);
    for (const char* name : names)
        EXPECT_EQ(name, Load(profiles, name)) << name;
    // The name went to plain b.sav. Its text is the first 7 characters; the trailer behind them is
    // not compared.
    EXPECT_EQ("./b.sav", TempDir::Read(dir.Path() + "b.sav").substr(0, 7));

    // The engine's files reached through a link are still its own.
    dir.Write("app.ini", "settings");
    LogCapture log;
    // The link leads back to the folder itself, so this name means its app.ini. It is refused
    // although the case differs.
    EXPECT_FALSE(Save(profiles, "link/APP.INI", "x"));
    EXPECT_EQ("<none>", Load(profiles, "link/app.ini"));
    EXPECT_TRUE(log.Has("WARN: profile name refused: link/APP.INI"));
    EXPECT_EQ("settings", TempDir::Read(dir.Path() + "app.ini"));
}

// Saving in the game folder itself, when the per-user folder cannot be made.
TEST_F(ProfileFolderTest, InTheGameFolderTheGamesFilesAreNoProfiles)
{
    const std::string game = dir.Path();
    dir.Write("data/scripts/main.lua", "main");
    dir.Write("play.url", "url");
    dir.Write(".game.cfg.abc123", "hidden");
    // Giving the same folder twice marks the profile folder as the game folder; the other tests
    // pass an empty string for the second.
    const ProfileFolder profiles(game, game);
    // The spellings vary the slashes, the case and a leading "./". "data/new.sav" does not exist
    // yet and is refused all the same, for being below data.
    const char* refused[]
        = { "data\\scripts\\main.lua", "DATA/Scripts/MAIN.LUA", "data/new.sav", "./data/x", "Play.URL", "app.ini" };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(Save(profiles, name, "x"));
        EXPECT_EQ("<none>", Load(profiles, name));
        profiles.Remove(name);
        EXPECT_TRUE(log.Contains("WARN: profile name refused: "));
    }
    EXPECT_EQ("main", TempDir::Read(game + "data/scripts/main.lua"));
    EXPECT_EQ("url", TempDir::Read(game + "play.url"));
    EXPECT_TRUE(Save(profiles, "slot.sav", "fine"));
    platform::RemoveUnfinishedFiles(game, 2);
    // A hidden file that no profile save made has to outlive the sweep.
    EXPECT_EQ("hidden", TempDir::Read(game + ".game.cfg.abc123"));
    EXPECT_EQ("fine", Load(profiles, "slot.sav"));
}

TEST_F(ProfileFolderTest, ASaveWhoseFileVanishesFailsVisiblyAndKeepsItsData)
{
    const ProfileFolder profiles(dir.Path(), "");
    ph::IOutputStream* out = profiles.OpenForWrite("shared.sav");
    EXPECT_EQ(5u, out->Write("first", 5));
    // Until the stream is released, the data sits in one unfinished file. Its name is read from
    // the folder listing, so the test does not depend on how it is formed.
    std::vector<std::string> entries = dir.Entries();
    ASSERT_EQ(1u, entries.size());
    // Another program removes the unfinished file.
    ASSERT_EQ(0, ::unlink((dir.Path() + entries[0]).c_str()));
    LogCapture log;
    // The write reports 0 bytes, yet its data is not lost: the kept file checked below holds both
    // pieces.
    EXPECT_EQ(0u, out->Write("second", 6));
    out->Release();
    EXPECT_TRUE(log.Has("ERROR: file write failed " + dir.Path() + "shared.sav: its unfinished file was removed"));
    EXPECT_TRUE(log.Contains("ERROR: file write failed " + dir.Path() + "shared.sav; the data is kept in "));
    EXPECT_EQ("<none>", Load(profiles, "shared.sav"));
    entries = dir.Entries();
    ASSERT_EQ(1u, entries.size());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(0u, entries[0].rfind("shared.sav.unsaved-", 0));
    EXPECT_EQ("firstsecond", Load(profiles, entries[0])) << "a whole profile, trailer included";
}

// The rights of the file count, not those of its folder.
TEST_F(ProfileFolderTest, AReadOnlyProfileIsNeitherReplacedNorDeleted)
{
    // Anyone may create and delete in this folder, so only the rights of the file itself can stop
    // the save and the removal.
    ASSERT_EQ(0, ::chmod(dir.Path().c_str(), 0777));
    const std::string path = dir.Write("ro.sav", "old");
    const bool root = ::geteuid() == 0;
    if (!root) {
        ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    }
    // File modes do not hold root back, so a run as root tests with a user that has no special
    // rights.
    const passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
    if (root && !nobody)
        GTEST_SKIP() << "no user to drop to";
    // Dropping rights cannot be undone, so it happens in a child process. The child answers by
    // exit code: 0 as expected, 1 the save went through, 2 a log line is absent, 77 the rights
    // could not be dropped. It leaves by _exit, which runs no destructors, so the temporary folder
    // stays for the parent to check.
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        if (root && ::setuid(nobody->pw_uid) != 0)
            ::_exit(77);
        LogCapture log;
        const ProfileFolder profiles(dir.Path(), "");
        const bool wrote = Save(profiles, "ro.sav", "new");
        profiles.Remove("ro.sav");
        const bool logged
            = log.Has("WARN: profile cannot be saved: " + path + " is read-only; its writes write nothing")
            && log.Has("WARN: profile is read-only and stays: " + path);
        ::_exit(wrote ? 1 : logged ? 0 : 2);
    }
    int status = 0;
    ASSERT_TRUE(testing_support::WaitForChild(child, 30, &status));
    const int code = testing_support::ExitCode(status);
    if (code == 77)
        GTEST_SKIP() << "cannot drop rights";
    EXPECT_EQ(0, code);
    EXPECT_EQ("old", TempDir::Read(path));
    // The single entry also shows that the refused save left no unfinished file behind.
    EXPECT_EQ(std::vector<std::string> { "ro.sav" }, dir.Entries());
}

} // namespace
