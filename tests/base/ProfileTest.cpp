/*
 * Writes small files through ph::FileWriter and reads them back to check the four-byte checksum
 * trailer, the moment at which a new file replaces the old one, and the handling of targets that
 * can't be opened. A test sets appendChecksum before it writes, and the writer's destructor
 * completes the file, so writers live in a scope that closes before the result is read.
 * ph::FileReader::testCheckSum then judges the stored bytes.
 */
#include "base/Crc32.h"
#include "base/FileReader.h"
#include "base/FileSystemImpl.h"
#include "base/FileWriter.h"
#include "base/Pointer.h"
#include "base/StreamUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::string Body()
{
    std::string body;
    // Values run 5, 42, 79 and on, wrapping at 256. As 37 is odd, no two of the 61 bytes are
    // equal.
    for (int i = 0; i < 61; ++i)
        body += static_cast<char>(i * 37 + 5);
    return body;
}

// The file is complete once this returns and the writer is destroyed. A failed ASSERT leaves only
// this helper, and the calling test carries on.
void WriteProfile(const std::string& path, const std::string& body)
{
    ph::FileWriter w(path);
    ASSERT_TRUE(w.IsOpen());
    w.appendChecksum = 1;
    ASSERT_EQ(w.Write(body.data(), static_cast<uint32_t>(body.size())), body.size());
}

TEST(ProfileTest, TrailerIsLittleEndianCrcAndEveryFlippedByteIsCaught)
{
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "profile.dat";
    const std::string body = Body();
    WriteProfile(path, body);

    const std::string file = testing_support::TempDir::Read(path);
    ASSERT_EQ(file.size(), body.size() + 4);
    EXPECT_EQ(file.substr(0, body.size()), body);
    const uint32_t crc = ph::Crc32(body.data(), static_cast<uint32_t>(body.size()));
    // Byte i of the trailer holds bits 8i to 8i + 7, lowest first. The cast to unsigned char keeps
    // bytes above 0x7F from turning negative in the comparison.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<unsigned char>(file[body.size() + i]), (crc >> (8 * i)) & 0xFF);
    // No temporary file may be left beside the finished one.
    EXPECT_EQ(dir.Entries(), std::vector<std::string> { "profile.dat" });

    {
        ph::FileReader r(path);
        char head[5];
        ASSERT_EQ(r.Read(head, 5), 5u);
        EXPECT_TRUE(r.testCheckSum());
        // The check has to put the read position back where it was, 5 bytes in.
        EXPECT_EQ(r.Tell(), 5u);
    }
    for (size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        // Flips a single bit, moving on to another bit position with each byte. The loop covers
        // the four trailer bytes as well as the body.
        damaged[i] = static_cast<char>(damaged[i] ^ (1 << (i % 8)));
        ph::FileReader r(dir.Write("damaged.dat", damaged));
        EXPECT_FALSE(r.testCheckSum()) << "byte " << i;
    }
}

TEST(ProfileTest, EmptyProfileGetsNoTrailerAndPasses)
{
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "empty.dat";
    WriteProfile(path, "");
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    ph::FileReader r(path);
    ASSERT_TRUE(r.IsOpen());
    EXPECT_TRUE(r.testCheckSum());
}

TEST(ProfileTest, SkipRewritesAndTheTrailerCoversTheFinalBytes)
{
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "p.dat";
    {
        ph::FileWriter w(path);
        w.appendChecksum = 1;
        w.Write("abcdef", 6);
        // Six bytes are written, so going back 4 lands on offset 2 and "XY" replaces "cd". A
        // checksum added up as the bytes arrived would still count "cd" and fail the check below.
        EXPECT_TRUE(w.Skip(-4));
        w.Write("XY", 2);
    }
    const std::string file = testing_support::TempDir::Read(path);
    EXPECT_EQ(file.substr(0, 6), "abXYef");
    ph::FileReader r(path);
    EXPECT_TRUE(r.testCheckSum());
}

TEST(ProfileTest, SaveKilledBeforeItIsPutInPlaceLeavesTheOldProfile)
{
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "profile.dat";
    WriteProfile(path, Body());
    const std::string before = testing_support::TempDir::Read(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer is never closed: the process dies mid-save.
        auto* w = new ph::FileWriter(path);
        w->appendChecksum = 1;
        w->Write("new and shorter", 15);
        // SIGKILL can't be caught, so no destructor or exit handler gets to complete the save. The
        // _exit keeps the child out of the rest of the test should kill fail.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WTERMSIG has a meaning only when this holds.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(testing_support::TempDir::Read(path), before);
    ph::FileReader r(path);
    EXPECT_TRUE(r.testCheckSum());
}

TEST(ProfileTest, SaveReplacesTheOldProfileOnlyWhenClosed)
{
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "profile.dat";
    WriteProfile(path, "old");
    {
        ph::FileWriter w(path);
        w.appendChecksum = 1;
        w.Write("newer", 5);
        // The new bytes are written but the writer is still open, so a reader of the path must get
        // the old file.
        EXPECT_EQ(testing_support::TempDir::Read(path).substr(0, 3), "old");
    }
    EXPECT_EQ(testing_support::TempDir::Read(path).substr(0, 5), "newer");
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(ProfileTest, WriterWithoutAFolderWritesNothing)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    ph::FileSystemImpl fs;
    fs.base = dir.Path();
    // A missing folder still yields a stream object, but one that takes nothing: Write reports 0
    // bytes and Skip fails.
    ph::Pointer<ph::IOutputStream> w(fs.OpenForWrite("no/such/folder/p.dat", false), ph::adopt);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Write("abc", 3), 0u);
    EXPECT_FALSE(w->Skip(1));
    // A folder in the target's place is not overwritten either.
    dir.Write("taken/x", "x");
    ph::FileWriter onFolder(dir.Path() + "taken");
    EXPECT_FALSE(onFolder.IsOpen());
}

} // namespace
