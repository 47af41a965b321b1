#pragma once

#include "base/Data.h"
#include "base/IInputStream.h"
#include "base/Pointer.h"

namespace ph {

// Input stream over a shared buffer; reads are all or nothing.
class MemoryReader : public IInputStream {
public:
    // Keeps its own reference to the data.
    explicit MemoryReader(Data<char>* data);

    // n bytes, or 0 and the position moves to the end when fewer remain.
    uint32_t Read(void* buffer, uint32_t n) override;
    uint32_t GetSize() override;
    // False when the position lies beyond the end.
    bool Seek(uint32_t position) override;
    const char* GetData() override;
    uint32_t Tell() override;
    bool IsEof() override;

private:
    Pointer<Data<char>> data;
    uint32_t position = 0;
};

} // namespace ph
