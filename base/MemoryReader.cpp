/*
 * Reads from a shared buffer by moving a position that Read and Seek keep within the element
 * count.
 */
#include "base/MemoryReader.h"

#include <cstring>

namespace ph {

MemoryReader::MemoryReader(Data<char>* d)
    : data(d)
{
}

uint32_t MemoryReader::Read(void* buffer, uint32_t n)
{
    const uint32_t count = GetSize();
    // Subtracting cannot wrap, while position + n could. With 10 bytes at position 8, n = 2
    // succeeds; n = 3 gives 0 and moves to 10.
    if (n > count - position || (n != 0 && !data->buffer)) {
        position = count;
        return 0;
    }
    if (n != 0)
        std::memcpy(buffer, data->buffer + position, n);
    position += n;
    return n;
}

uint32_t MemoryReader::GetSize()
{
    return data ? data->count : 0;
}

bool MemoryReader::Seek(uint32_t to)
{
    if (to > GetSize())
        return false;
    position = to;
    return true;
}

const char* MemoryReader::GetData()
{
    return data ? data->buffer : nullptr;
}

uint32_t MemoryReader::Tell()
{
    return position;
}

bool MemoryReader::IsEof()
{
    return position >= GetSize();
}

} // namespace ph
