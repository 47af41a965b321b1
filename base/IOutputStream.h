#pragma once

#include "base/RefCounter.h"

#include <cstdint>

namespace ph {

// Reference-counted byte sink; scripts see it as "OutputStream".
class IOutputStream : public RefCounter {
public:
    ~IOutputStream() override = default;

    // Writes n bytes; the number written (0 when the block failed).
    virtual uint32_t Write(const void* bytes, uint32_t n) = 0;
    // Moves relative to the current position; false when it cannot.
    virtual bool Skip(int32_t offset) = 0;
};

} // namespace ph
