/*
 * Serves a disk file through the C stream functions. The constructor measures the file once and
 * rewinds it; GetData later relies on that size, while Read, Seek and Tell share the one file
 * position.
 */
#include "base/FileReader.h"

#include "platform/files/FileNames.h"

#include <climits>
#include <cstdlib>

namespace ph {

FileReader::FileReader(const string& path)
    : file(platform::OpenFile(path, "rb"))
{
    if (!file)
        return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        // A failed ftell counts as empty, and a length above INT32_MAX is cut to that, the largest
        // value size can hold.
        size = end < 0 ? 0 : (end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end));
    }
    std::fseek(file, 0, SEEK_SET);
}

FileReader::~FileReader()
{
    std::free(data);
    if (file)
        std::fclose(file);
}

uint32_t FileReader::Read(void* buffer, uint32_t n)
{
    if (!file || n == 0)
        return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, n, file));
}

uint32_t FileReader::GetSize()
{
    return static_cast<uint32_t>(size);
}

bool FileReader::Seek(uint32_t position)
{
    return file && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

const char* FileReader::GetData()
{
    if (data)
        return data;
    if (!file || size <= 0)
        return nullptr;
    // Loading moves the shared position, so it is noted here and put back before the result is
    // judged.
    const long position = std::ftell(file);
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (!buffer)
        return nullptr;
    if (position != 0)
        std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    std::fseek(file, position < 0 ? 0 : position, SEEK_SET);
    // A file that shrank since it was measured gives no content rather than
    // a buffer with a stale tail.
    if (got != static_cast<size_t>(size)) {
        std::free(buffer);
        return nullptr;
    }
    // Cached on success alone, so a failed load is tried again by the next call.
    data = buffer;
    return data;
}

uint32_t FileReader::Tell()
{
    if (!file)
        return 0;
    const long position = std::ftell(file);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

bool FileReader::IsEof()
{
    // feof turns true when a read has tried to pass the end; reading exactly the last byte still
    // gives false.
    return !file || std::feof(file) != 0;
}

} // namespace ph
