#pragma once

#include "base/RefCounter.h"

#include <cstdint>
#include <cstdlib>

namespace ph {

// Reference-counted buffer of count elements from the C allocator.
template <class T> class Data : public RefCounter {
public:
    enum : uint32_t { OwnsBuffer = 1 };

    // No buffer when n is 0; buffer stays null when the allocation fails.
    explicit Data(uint32_t n)
        : flags(OwnsBuffer)
        , count(n)
    {
        if (n != 0)
            buffer = static_cast<T*>(std::malloc(size_t(n) * sizeof(T)));
    }
    ~Data() override
    {
        if ((flags & OwnsBuffer) && count != 0)
            std::free(buffer);
    }

    // Bit 0: the buffer belongs to this object.
    uint32_t flags;
    uint32_t count;
    T* buffer = nullptr;
};

} // namespace ph
