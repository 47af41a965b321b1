#pragma once

#include <cstddef>
#include <vector>

namespace ph {

class RefCounter;

// A scoped pool on the process-wide pool stack. Objects handed to the
// innermost pool get one Release each, in the order added, when it ends.
// Create pools only as local objects so their lifetimes nest.
class AutoreleasePool {
public:
    AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    // Pops itself first, so objects autoreleased by destructors running
    // here go to the enclosing pool.
    virtual ~AutoreleasePool();

    // Appends one reference the pool now owns.
    void Add(RefCounter* object);
    std::size_t GetObjectCount() const { return objects.size(); }

    // Innermost open pool, null when none is open.
    static AutoreleasePool* Current();

private:
    std::vector<RefCounter*> objects;
    AutoreleasePool* enclosing = nullptr;
};

} // namespace ph
