/*
 * Checks line reading, length-prefixed strings and checksums on memory and file streams, then the
 * points where the two differ. The parameterised tests get their stream from the fixture, which
 * picks the kind by a bool, so one table of bytes and results has to hold for both. The later
 * tests use one reader class directly: the memory reader refuses a read it cannot fill, while the
 * file reader returns what is left.
 */
#include "base/Data.h"
#include "base/FileReader.h"
#include "base/MemoryReader.h"
#include "base/Pointer.h"
#include "base/StreamUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The reader holds its own reference to the data, so the local pointer may let go on return. Data
// of size zero has a null buffer, hence the check before the copy.
ph::Pointer<ph::IInputStream> MemoryStream(const std::string& bytes)
{
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(static_cast<uint32_t>(bytes.size())), ph::adopt);
    if (!bytes.empty())
        std::memcpy(data->buffer, bytes.data(), bytes.size());
    return ph::Pointer<ph::IInputStream>(new ph::MemoryReader(data), ph::adopt);
}

// Runs each case over both kinds of stream the engine reads from.
class BothStreams : public ::testing::TestWithParam<bool> {
protected:
    ph::Pointer<ph::IInputStream> Open(const std::string& bytes)
    {
        if (!GetParam())
            return MemoryStream(bytes);
        // The counter gives each stream its own file, so a later Open in the same test does not
        // overwrite one still being read.
        const std::string path = dir.Write("s" + std::to_string(counter++), bytes);
        return ph::Pointer<ph::IInputStream>(new ph::FileReader(path), ph::adopt);
    }
    testing_support::TempDir dir;
    int counter = 0;
};

std::vector<std::string> AllLines(ph::IInputStream* s)
{
    std::vector<std::string> lines;
    std::string line;
    while (ph::ReadLine(s, line)) {
        lines.push_back(line);
        if (lines.size() > 100)
            break;
    }
    return lines;
}

TEST_P(BothStreams, ReadLineTable)
{
    const std::string l40(40, 'x');
    // With 31 letters the CR is byte 32, so an LF that follows must still be matched with a CR
    // that ended the chunk before.
    const std::string l31(31, 'y');
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        { "mixed ends", "a\r\nb\rc\n", { "a", "b", "c" } },
        { "long line", l40 + "\nz\n", { l40, "z" } },
        { "short tail", "abc", { "abc" } },
        { "long tail", "q\n" + l40, { "q", l40 } },
        { "empty lines", "\n\r\n\r", { "", "", "" } },
        { "CR last in chunk then LF", l31 + "\r\nnext", { l31, "next" } },
        { "CR last in chunk then text", l31 + "\rnext", { l31, "next" } },
        { "CR last byte of stream", "end\r", { "end" } },
        { "NUL cuts the text", std::string("ab\0cd\nef", 8), { "ab", "ef" } },
        { "empty", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ph::IInputStream> s = Open(c.bytes);
        EXPECT_EQ(AllLines(s), c.lines);
        std::string line = "stale";
        EXPECT_FALSE(ph::ReadLine(s, line));
        EXPECT_EQ(line, "");
    }
}

TEST_P(BothStreams, ReadSizedStringTable)
{
    // The format is a four-byte length, lowest byte first, then that many bytes. Length 5 with ab,
    // NUL, cd succeeds but yields only ab. A length of zero counts as failure, and every failing
    // row leaves the caller's string as it was.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        std::string text;
    } cases[] = {
        { "plain", std::string("\4\0\0\0gold", 8), true, "gold" },
        { "NUL inside", std::string("\5\0\0\0ab\0cd", 9), true, "ab" },
        { "zero length", std::string("\0\0\0\0gold", 8), false, "unchanged" },
        { "length beyond the end",
            std::string("\xFF\xFF\xFF\x7F"
                        "ab",
                6),
            false, "unchanged" },
        { "one byte short", std::string("\5\0\0\0gold", 8), false, "unchanged" },
        { "short length", std::string("\4\0", 2), false, "unchanged" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<ph::IInputStream> s = Open(c.bytes);
        std::string text = "unchanged";
        EXPECT_EQ(ph::ReadSizedString(s, text), c.ok);
        EXPECT_EQ(text, c.text);
    }
}

TEST_P(BothStreams, ChecksumOnTinyStreams)
{
    EXPECT_TRUE(Open("")->testCheckSum());
    for (const std::string& bytes : { std::string(1, '\0'), std::string("ab"), std::string("abc") }) {
        ph::Pointer<ph::IInputStream> s = Open(bytes);
        EXPECT_FALSE(s->testCheckSum());
        EXPECT_EQ(s->Tell(), 0u);
    }
    // Four zero bytes: the CRC of nothing is 0, and so is the trailer.
    EXPECT_TRUE(Open(std::string(4, '\0'))->testCheckSum());
}

INSTANTIATE_TEST_SUITE_P(Streams, BothStreams, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(MemoryReaderTest, ReadsAllOrNothing)
{
    ph::Pointer<ph::IInputStream> s = MemoryStream("abcdef");
    char buf[8] = {};
    EXPECT_EQ(s->Read(buf, 4), 4u);
    EXPECT_FALSE(s->IsEof());
    // Two bytes are left and three are asked for: nothing is reported as read, yet the position
    // moves to the end. Seeking to 6, the size itself, is allowed; 7 is not.
    EXPECT_EQ(s->Read(buf, 3), 0u);
    EXPECT_TRUE(s->IsEof());
    EXPECT_EQ(s->Tell(), 6u);
    EXPECT_TRUE(s->Seek(6));
    EXPECT_FALSE(s->Seek(7));
    EXPECT_TRUE(s->Seek(2));
    EXPECT_EQ(s->Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "cdef");
}

TEST(MemoryReaderTest, KeepsItsDataAliveAndEmptyDataHasNoBuffer)
{
    ph::Data<char>* data = new ph::Data<char>(3);
    std::memcpy(data->buffer, "xyz", 3);
    ph::Pointer<ph::IInputStream> s(new ph::MemoryReader(data), ph::adopt);
    // One reference belongs to this test and one to the reader. After the Release below, only the
    // reader's keeps the bytes alive.
    EXPECT_EQ(data->GetCount(), 2);
    data->Release();
    EXPECT_EQ(std::string(s->GetData(), 3), "xyz");

    ph::Pointer<ph::Data<unsigned int>> none(new ph::Data<unsigned int>(0), ph::adopt);
    EXPECT_EQ(none->buffer, nullptr);
    EXPECT_EQ(none->flags & 1u, 1u);
}

TEST(FileReaderTest, ReadsShortAtTheEndAndKeepsPositionAcrossGetData)
{
    testing_support::TempDir dir;
    ph::FileReader r(dir.Write("f.bin", "0123456789"));
    ASSERT_TRUE(r.IsOpen());
    EXPECT_EQ(r.GetSize(), 10u);
    char buf[16];
    EXPECT_EQ(r.Read(buf, 3), 3u);
    // GetData returns the file from its first byte, whatever the position, and must then restore 3
    // so that the next Read finds the remaining 7 bytes.
    EXPECT_EQ(std::string(r.GetData(), 10), "0123456789");
    EXPECT_EQ(r.Tell(), 3u);
    EXPECT_EQ(r.Read(buf, 16), 7u);
    EXPECT_TRUE(r.IsEof());
}

TEST(FileReaderTest, GetDataOfAFileThatShrankIsNull)
{
    testing_support::TempDir dir;
    // Larger than the C library's read buffer, so the loss is seen.
    const std::string path = dir.Write("f.bin", std::string(100000, 'd'));
    ph::FileReader r(path);
    ASSERT_EQ(truncate(path.c_str(), 4), 0);
    // Only 4 of the 100000 bytes are left in the file, and the result is null rather than a partly
    // filled buffer.
    EXPECT_EQ(r.GetData(), nullptr);
    EXPECT_FALSE(r.testCheckSum());
}

TEST(FileReaderTest, FoldersAndPipesAreNoFile)
{
    testing_support::TempDir dir;
    dir.Write("folder/inside", "x");
    const std::string fifo = dir.Path() + "pipe";
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the reader
    // must turn it down without blocking.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : { dir.Path() + "folder", fifo, dir.Path() + "missing" }) {
        SCOPED_TRACE(path);
        ph::FileReader r(path);
        EXPECT_FALSE(r.IsOpen());
        char buf[4];
        EXPECT_EQ(r.Read(buf, 4), 0u);
        EXPECT_EQ(r.GetSize(), 0u);
        EXPECT_EQ(r.GetData(), nullptr);
        EXPECT_FALSE(r.Seek(0));
        EXPECT_EQ(r.Tell(), 0u);
    }
}

} // namespace
