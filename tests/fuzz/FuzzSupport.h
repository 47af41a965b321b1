#pragma once

// Helpers shared by the fuzz targets: splitting the input, scratch files and
// the property check.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// Reads the input front to back; past the end every value is 0 or empty.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : data(data)
        , size(size)
    {
    }
    uint8_t Byte() { return position < size ? data[position++] : 0; }
    uint32_t Word()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    float Float()
    {
        uint32_t v = Word();
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // A string of up to maxLength bytes, its length in the first byte.
    std::string String(size_t maxLength = 255)
    {
        size_t n = Byte();
        if (n > maxLength)
            n = maxLength;
        if (n > size - position)
            n = size - position;
        std::string s(reinterpret_cast<const char*>(data + position), n);
        position += n;
        return s;
    }
    std::string Rest()
    {
        std::string s(reinterpret_cast<const char*>(data + position), size - position);
        position = size;
        return s;
    }
    bool Empty() const { return position >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// A folder of this process for scratch files, removed at exit; ends in "/".
const std::string& ScratchFolder();
// Replaces the file with the bytes; aborts when it cannot.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

[[noreturn]] void Fail(const char* condition, const char* file, int line);

} // namespace fuzz

// The property a target checks; a failure aborts, so both the fuzzer and
// the replay see it.
#define FUZZ_CHECK(condition_)                                                                                         \
    do {                                                                                                               \
        if (!(condition_))                                                                                             \
            ::fuzz::Fail(#condition_, __FILE__, __LINE__);                                                             \
    } while (0)
