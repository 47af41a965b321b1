/*
 * Runs the file system on real files in a temporary directory that the fixture makes its base.
 * Tests put files there directly, then open, write, look up or remove them by name and compare the
 * bytes. The last test leaves the fixture aside and checks the shared instance and the plain base
 * class.
 */
#include "base/FileSystemImpl.h"
#include "base/Pointer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Content(ph::IInputStream* s)
{
    std::string bytes(s->GetSize(), '\0');
    // An empty stream skips the copy, so its data pointer is not used.
    if (!bytes.empty())
        std::memcpy(bytes.data(), s->GetData(), bytes.size());
    return bytes;
}

class FileSystemTest : public ::testing::Test {
protected:
    // The path ends in a separator, as names are appended to it directly.
    void SetUp() override { fs.base = dir.Path(); }
    testing_support::TempDir dir;
    ph::FileSystemImpl fs;
};

TEST_F(FileSystemTest, RelativeNamesFollowTheBaseAbsoluteOnesDoNot)
{
    dir.Write("data/a.txt", "relative");
    testing_support::TempDir other;
    const std::string elsewhere = other.Write("b.txt", "absolute");

    ph::Pointer<ph::IInputStream> a(fs.OpenForRead("data/a.txt", false), ph::adopt);
    ASSERT_TRUE(a);
    EXPECT_EQ(Content(a), "relative");
    // The opened stream comes with one reference, which adopt took over without adding another.
    EXPECT_EQ(a->GetCount(), 1);
    ph::Pointer<ph::IInputStream> b(fs.OpenForRead(elsewhere, true), ph::adopt);
    ASSERT_TRUE(b);
    EXPECT_EQ(Content(b), "absolute");
    EXPECT_TRUE(fs.Exists("data/a.txt", false));
    // The flag true means the name is absolute, so the base is not put in front and the file is
    // not found.
    EXPECT_FALSE(fs.Exists("data/a.txt", true));
}

TEST_F(FileSystemTest, MissingFileIsLoggedByItsRelativeName)
{
    testing_support::LogCapture log;
    EXPECT_EQ(fs.OpenForRead("data/missing.png", false), nullptr);
    EXPECT_TRUE(log.Has("ERROR: file not found data/missing.png"));
    // Writing this file makes data/sub a directory, which must count as missing for both opening
    // and lookup.
    dir.Write("data/sub/x", "x");
    EXPECT_EQ(fs.OpenForRead("data/sub", false), nullptr);
    EXPECT_FALSE(fs.Exists("data/sub", false));
}

TEST_F(FileSystemTest, WindowsNamesReachFilesOnDisk)
{
    dir.Write("Data/Scripts/Main.lua", "main");
    // Both the backslashes and the letter case differ from the name on disk.
    ph::Pointer<ph::IInputStream> s(fs.OpenForRead("data\\scripts\\main.LUA", false), ph::adopt);
    ASSERT_TRUE(s);
    EXPECT_EQ(Content(s), "main");
}

TEST_F(FileSystemTest, WriteThenRemove)
{
    {
        ph::Pointer<ph::IOutputStream> w(fs.OpenForWrite("saved.txt", false), ph::adopt);
        EXPECT_EQ(w->Write("hello", 5), 5u);
    }
    // The block above has released the output stream, so the content is complete when read here.
    EXPECT_EQ(testing_support::TempDir::Read(dir.Path() + "saved.txt"), "hello");
    fs.Remove("saved.txt", false);
    EXPECT_FALSE(fs.Exists("saved.txt", false));
    // Removing a file that is already gone must do no harm.
    fs.Remove("saved.txt", false);
    EXPECT_FALSE(fs.HasPack());
}

TEST(FileSystemInstanceTest, OneInstanceWithAnEmptyBase)
{
    ph::FileSystem* fs = ph::FileSystem::Instance();
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs, ph::FileSystem::Instance());
    EXPECT_EQ(fs->base, "");
    EXPECT_FALSE(fs->HasPack());
    ph::FileSystem plain;
    // The base class refuses every pack; only the implementation class can attach one.
    EXPECT_FALSE(plain.AttachPack("x", "", false));
    EXPECT_FALSE(plain.HasPack());
}

} // namespace
