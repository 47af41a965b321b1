/*
 * Keeps the open pools as a linked stack: currentPool is the innermost, and enclosing leads
 * outward.
 */
#include "base/AutoreleasePool.h"

#include "base/RefCounter.h"

namespace ph {

namespace {
AutoreleasePool* currentPool = nullptr;
}

AutoreleasePool::AutoreleasePool()
    : enclosing(currentPool)
{
    currentPool = this;
}

AutoreleasePool::~AutoreleasePool()
{
    if (currentPool == this)
        currentPool = enclosing;
    // The loop walks a local list, so an Add made by a running destructor cannot invalidate it.
    std::vector<RefCounter*> ending;
    ending.swap(objects);
    for (RefCounter* object : ending)
        object->Release();
}

void AutoreleasePool::Add(RefCounter* object)
{
    objects.push_back(object);
}

AutoreleasePool* AutoreleasePool::Current()
{
    return currentPool;
}

} // namespace ph
