/*
 * Sends writes to a temporary file and lets the destructor decide its fate: it may replace the
 * target only when no block write and no requested trailer failed. Writers with a file are also
 * listed in a process-wide registry, from which an exit handler discards the files of those never
 * closed. A null file marks a writer with nothing to do; Write, Skip and the destructor test it
 * first.
 */
#include "base/FileWriter.h"

#include "base/Crc32.h"
#include "base/Log.h"
#include "platform/files/FileNames.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ph {

namespace {

// Writers with a file still open. Never destroyed: writers may close
// during static destruction.
std::vector<FileWriter*>& OpenWriters()
{
    static auto* writers = new std::vector<FileWriter*>();
    return *writers;
}

} // namespace

FileWriter::FileWriter(const string& path)
    : target(path)
{
    file = platform::CreateFileBeside(path, &temporary);
    if (!file)
        return;
    // The static initializer runs once, so the handler is registered by the first writer that gets
    // a file.
    static const bool cleanupAtExit = std::atexit(&FileWriter::DiscardUnclosed) == 0;
    (void)cleanupAtExit;
    OpenWriters().push_back(this);
}

void FileWriter::DiscardUnclosed()
{
    std::vector<FileWriter*> writers;
    writers.swap(OpenWriters());
    for (FileWriter* writer : writers) {
        platform::FinishFileBeside(writer->file, writer->temporary, writer->target, false);
        // A destructor that runs after this returns at once instead of finishing the same file
        // twice.
        writer->file = nullptr;
    }
}

FileWriter::~FileWriter()
{
    if (!file)
        return;
    auto& open = OpenWriters();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // The trailer goes in before the file is finished, and its failure counts like a failed write.
    if (appendChecksum && !failed && !AppendTrailer())
        failed = true;
    std::string kept;
    if (platform::FinishFileBeside(file, temporary, target, !failed, &kept))
        return;
    if (!kept.empty())
        PH_LOG(0, "file write failed " << target << "; the data is kept in " << kept);
    else
        PH_LOG(0, "file write failed " << target);
}

bool FileWriter::AppendTrailer()
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file);
    // The length must fit the 32 bits that Crc32 takes; a longer file fails the save.
    if (length < 0 || length > 0xFFFFFFFFL)
        return false;
    if (length == 0)
        return true;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    const uint32_t crc = Crc32(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Low byte first: 0x11223344 is stored as 44 33 22 11.
    const unsigned char trailer[4] = { static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
        static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24) };
    // C requires a reposition between reading and writing on one stream, even though the read
    // ended here.
    return std::fseek(file, 0, SEEK_END) == 0 && std::fwrite(trailer, 1, 4, file) == 4;
}

uint32_t FileWriter::Write(const void* bytes, uint32_t n)
{
    if (!file)
        return 0;
    if (n == 0)
        return 0;
    if (std::fwrite(bytes, 1, n, file) != n) {
        failed = true;
        return 0;
    }
    // The bytes still go to the file, which is kept when the writer closes,
    // but the save is lost: someone removed its file.
    if (!lost && !platform::FileBesideIsThere(file, temporary)) {
        // Set once, so the line is logged once; failed stays clear, so closing still tries to keep
        // the data.
        lost = true;
        PH_LOG(0, "file write failed " << target << ": its unfinished file was removed");
    }
    return lost ? 0 : n;
}

bool FileWriter::Skip(int32_t offset)
{
    return file && std::fseek(file, offset, SEEK_CUR) == 0;
}

} // namespace ph
