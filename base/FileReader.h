#pragma once

#include "base/IInputStream.h"
#include "base/String.h"

#include <cstdio>

namespace ph {

// Input stream over a file on disk. A name that is not a regular file leaves
// the reader without a file: every operation then gives 0, null or false.
class FileReader : public IInputStream {
public:
    explicit FileReader(const string& path);
    ~FileReader() override;

    // True when the file opened.
    bool IsOpen() const { return file != nullptr; }

    // The bytes actually read (fewer than n at the end of the file).
    uint32_t Read(void* buffer, uint32_t n) override;
    // The size measured when the file was opened.
    uint32_t GetSize() override;
    bool Seek(uint32_t position) override;
    // Reads the whole file once and keeps it; null when the file is empty or
    // shorter than its measured size.
    const char* GetData() override;
    uint32_t Tell() override;
    bool IsEof() override;

private:
    FILE* file = nullptr;
    int32_t size = 0;
    char* data = nullptr;
};

} // namespace ph
