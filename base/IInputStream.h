#pragma once

#include "base/RefCounter.h"

#include <cstdint>

namespace ph {

// Reference-counted byte source over a file or memory; scripts see it as
// "IInputStream".
class IInputStream : public RefCounter {
public:
    ~IInputStream() override = default;

    // Copies up to n bytes into buffer; the number of bytes read.
    virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    // Total size in bytes.
    virtual uint32_t GetSize() = 0;
    // Moves to an absolute position; false when it cannot.
    virtual bool Seek(uint32_t position) = 0;
    // The whole content, owned by the stream and valid while it lives; null
    // when it cannot be had.
    virtual const char* GetData() = 0;
    virtual uint32_t Tell() = 0;
    virtual bool IsEof() = 0;

    // True when the last 4 bytes are the little-endian CRC-32 of the rest.
    // An empty stream passes; 1 to 3 bytes fail. The position is unchanged.
    bool testCheckSum();
};

} // namespace ph
