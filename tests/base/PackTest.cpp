/*
 * Builds zip packs in temporary directories and checks what the file system reads from them:
 * plain, encrypted, nested and damaged ones. Most tests follow one path: BuildPack writes the zip,
 * AttachPack opens it, and ExpectEntries reads a table of names and compares the contents. The
 * last two tests call the minizip file functions directly, once over memory and once over a disk
 * file, and share one table of seeks so that both must behave alike.
 */
#include "base/Data.h"
#include "base/FileSystemImpl.h"
#include "base/MemoryReader.h"
#include "base/PackFiles.h"
#include "base/Pointer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Content(ph::IInputStream* s)
{
    std::string bytes(s->GetSize(), '\0');
    if (!bytes.empty())
        std::memcpy(bytes.data(), s->GetData(), bytes.size());
    return bytes;
}

const std::string mainLua = "function StartApplication(app) end\n";
// The long run of equal bytes compresses well, and the tail shows that reading reaches the end of
// all 5004 bytes.
const std::string bigText = std::string(5000, 'k') + "tail";

// The name labels a failing case; the content is compared only when the entry is found.
struct EntryCase {
    const char* name;
    std::string entry;
    bool found;
    std::string content;
};

class PackTest : public ::testing::Test {
protected:
    void SetUp() override { fs.base = dir.Path(); }

    // A pack with the usual entries, encrypted with password when given.
    void BuildPack(const std::string& path, const std::string& password)
    {
        testing_support::ZipBuilder zip(path);
        zip.Add("data/scripts/main.lua", mainLua, password);
        zip.Add("data/big.txt", bigText, password);
        zip.Add("data/empty.txt", "", password);
        // This entry takes no password, so it is unencrypted even in an encrypted pack, and it
        // must fail on its checksum alone.
        zip.AddWithBadCrc("data/corrupt.txt", "corrupted bytes");
    }

    void ExpectEntries(const std::vector<EntryCase>& cases)
    {
        for (const EntryCase& c : cases) {
            SCOPED_TRACE(c.name);
            ph::Pointer<ph::IInputStream> s(fs.OpenForRead(c.entry, false), ph::adopt);
            // A failed ASSERT leaves only this helper: the remaining cases are skipped, but the
            // calling test goes on.
            ASSERT_EQ(bool(s), c.found);
            if (s) {
                EXPECT_EQ(Content(s), c.content);
                // The caller holds the only reference, so the pack keeps none of its own to the
                // stream.
                EXPECT_EQ(s->GetCount(), 1);
            }
        }
    }

    std::vector<EntryCase> UsualCases()
    {
        // The cases expect names to match whatever their case or slashes, and an empty entry to
        // open as a stream of size 0, not to fail. A file present only on disk is not read while a
        // pack is attached, and a name of 300 characters is simply not found.
        return {
            { "exact name", "data/scripts/main.lua", true, mainLua },
            { "other case and backslashes", "Data\\Scripts\\Main.lua", true, mainLua },
            { "deflated", "data/big.txt", true, bigText },
            { "empty entry", "data/empty.txt", true, "" },
            { "bad CRC", "data/corrupt.txt", false, "" },
            { "missing", "data/none.txt", false, "" },
            { "disk only", "disk.txt", false, "" },
            { "overlong name", std::string(300, 'a'), false, "" },
        };
    }

    testing_support::TempDir dir;
    ph::FileSystemImpl fs;
};

TEST_F(PackTest, PlainPackServesEveryReadAndDiskStillAnswersExists)
{
    BuildPack(dir.Path() + "data.zip", "");
    dir.Write("disk.txt", "on disk");
    testing_support::LogCapture log;
    ASSERT_TRUE(fs.AttachPack("data.zip", "", false));
    EXPECT_TRUE(fs.HasPack());
    ExpectEntries(UsualCases());
    // Lookup still sees the disk while a pack is attached, although reading the same name failed
    // in the table above.
    EXPECT_TRUE(fs.Exists("disk.txt", false));
    // Failed reads from a pack log nothing, unlike a missing file on disk.
    EXPECT_TRUE(log.Lines().empty());

    fs.DetachPack();
    EXPECT_FALSE(fs.HasPack());
    // With the pack detached, the name that could not be read before comes from disk again.
    ph::Pointer<ph::IInputStream> s(fs.OpenForRead("disk.txt", false), ph::adopt);
    ASSERT_TRUE(s);
    EXPECT_EQ(Content(s), "on disk");
}

TEST_F(PackTest, ZipCryptoPackNeedsItsPassword)
{
    BuildPack(dir.Path() + "secret.zip", "s3cret");
    for (const char* wrong : { "", "S3CRET", "terces3" }) {
        SCOPED_TRACE(wrong);
        // Attaching succeeds even with a wrong password; the error shows only when an entry is
        // read.
        ASSERT_TRUE(fs.AttachPack("secret.zip", wrong, false));
        ExpectEntries({ { "wrong password", "data/big.txt", false, "" } });
    }
    // Attaching again replaces the pack with the wrong password; no detach is needed in between.
    ASSERT_TRUE(fs.AttachPack("secret.zip", "s3cret", false));
    ExpectEntries({ { "right password", "data/scripts/main.lua", true, mainLua },
        { "right password, deflated", "data/big.txt", true, bigText }, { "empty entry", "data/empty.txt", true, "" } });
}

TEST_F(PackTest, NestedPackIsReadWithTheReversedPasswordItsEntriesWithTheStoredOne)
{
    testing_support::TempDir work;
    const std::string innerPath = work.Path() + "inner.zip";
    BuildPack(innerPath, "abc123");
    const std::string innerBytes = testing_support::TempDir::Read(innerPath);
    {
        // The outer zip and its entries use the reversed password, while the inner pack was built
        // with "abc123". The block ends the builder's life before the file is attached.
        testing_support::ZipBuilder outer(dir.Path() + "data.pak");
        outer.Add("readme.txt", "outer entry", "321cba");
        // The inner pack has the same name as the outer file, which is the name a nested attach
        // looks for.
        outer.Add("data.pak", innerBytes, "321cba");
    }
    // Given "abc123", the nested attach reads the outer entry with "321cba" and the inner entries
    // with "abc123" as it stands.
    ASSERT_TRUE(fs.AttachPack("data.pak", "abc123", true));
    ExpectEntries({ { "inner entry", "DATA/SCRIPTS/MAIN.LUA", true, mainLua },
        { "inner deflated", "data/big.txt", true, bigText }, { "inner bad CRC", "data/corrupt.txt", false, "" },
        { "outer entry is not inner", "readme.txt", false, "" } });

    // The outer file opened with the unreversed password cannot give the inner pack.
    EXPECT_FALSE(fs.AttachPack("data.pak", "321cba", true));
    // The pack attached successfully above is gone as well: a failed attach does not bring back
    // the earlier one.
    EXPECT_FALSE(fs.HasPack());
}

TEST_F(PackTest, FailedAttachLeavesNoPack)
{
    BuildPack(dir.Path() + "data.zip", "");
    dir.Write("not-a-zip.zip", "this is no zip file at all");
    // A working pack is attached first, so the checks below prove that a failure drops it and not
    // merely that none was there.
    ASSERT_TRUE(fs.AttachPack("data.zip", "", false));
    EXPECT_FALSE(fs.AttachPack("missing.zip", "", false));
    EXPECT_FALSE(fs.HasPack());
    EXPECT_FALSE(fs.AttachPack("not-a-zip.zip", "", false));
    // Nested, but the outer zip holds no entry of that name.
    EXPECT_FALSE(fs.AttachPack("data.zip", "", true));
    EXPECT_FALSE(fs.HasPack());
}

// Seeks over a 10-byte file "0123456789", then a read of 3 bytes.
void SeekTable(const zlib_filefunc64_def& f, voidpf stream)
{
    // Each row starts where the one before ended. Offsets are unsigned, so negative ones are
    // written as wrapped values. The position goes 4, 7, 10, 7; then 11, one past the end, and 7 -
    // 8 = -1 are refused and leave it at 7, and the last row moves it to 5.
    const struct {
        ZPOS64_T offset;
        int origin;
        long result;
        ZPOS64_T position;
    } seeks[] = {
        { 4, ZLIB_FILEFUNC_SEEK_SET, 0, 4 },
        { 3, ZLIB_FILEFUNC_SEEK_CUR, 0, 7 },
        { 0, ZLIB_FILEFUNC_SEEK_END, 0, 10 },
        { ZPOS64_T(-3), ZLIB_FILEFUNC_SEEK_END, 0, 7 },
        { 11, ZLIB_FILEFUNC_SEEK_SET, -1, 7 },
        { 1, ZLIB_FILEFUNC_SEEK_END, -1, 7 },
        { ZPOS64_T(-8), ZLIB_FILEFUNC_SEEK_CUR, -1, 7 },
        { ZPOS64_T(-2), ZLIB_FILEFUNC_SEEK_CUR, 0, 5 },
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(f.zseek64_file(f.opaque, stream, s.offset, s.origin), s.result) << s.offset << " " << s.origin;
        // The position is checked after refused seeks too, as they must not move it.
        EXPECT_EQ(f.ztell64_file(f.opaque, stream), s.position);
    }
    char buf[3];
    EXPECT_EQ(f.zread_file(f.opaque, stream, buf, 3), 3u);
    // Reading from position 5 shows that the seeks moved the real read position and not just the
    // reported one.
    EXPECT_EQ(std::string(buf, 3), "567");
    EXPECT_EQ(f.zerror_file(f.opaque, stream), 0);
}

TEST(PackMemoryFilesTest, SeekHonoursItsOffsetAndReportsFailure)
{
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(10), ph::adopt);
    std::memcpy(data->buffer, "0123456789", 10);
    zlib_filefunc64_def f;
    ph::FillMemoryFileFunctions(&f);
    // The memory version takes the data object where the disk version takes a file name.
    voidpf stream = f.zopen64_file(f.opaque, data.Get(), ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(stream, nullptr);
    // The open stream holds its own reference beside the test's, so the data outlives its owner's
    // release until the stream is closed.
    EXPECT_EQ(data->GetCount(), 2);

    SeekTable(f, stream);
    EXPECT_EQ(f.zclose_file(f.opaque, stream), 0);
    EXPECT_EQ(data->GetCount(), 1);
}

// Disk files seek by the same rules, so minizip sees the same archive.
TEST(PackDiskFilesTest, SeekRefusesTheSamePlacesAsMemory)
{
    testing_support::TempDir dir;
    const std::string path = dir.Write("ten.bin", "0123456789");
    zlib_filefunc64_def f;
    ph::FillDiskFileFunctions(&f);
    voidpf stream = f.zopen64_file(f.opaque, path.c_str(), ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(stream, nullptr);
    SeekTable(f, stream);
    EXPECT_EQ(f.zclose_file(f.opaque, stream), 0);
}

} // namespace
