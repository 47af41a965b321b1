#pragma once

#include <cstdint>

namespace ph {

// Root of every shared engine object. A new object has count 1; that first
// reference belongs to whoever created it. One thread: counts are plain.
class RefCounter {
public:
    RefCounter() = default;
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;
    virtual ~RefCounter();

    // Counting
    void AddRef() { ++count; }
    // Drops one reference; the last one destroys the object.
    void Release();
    int32_t GetCount() const { return count; }

private:
    int32_t count = 1;
};

// Hands one existing reference of the object to the current autorelease
// pool and returns the object. Null stays null. With no pool open the
// reference is kept (a leak) and a level-0 line is logged.
RefCounter* AutoreleaseObject(RefCounter* object);

template <class T> T* Autorelease(T* object)
{
    AutoreleaseObject(object);
    return object;
}

} // namespace ph
