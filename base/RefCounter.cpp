#include "base/RefCounter.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace ph {

RefCounter::~RefCounter() = default;

void RefCounter::Release()
{
    if (count <= 1) {
        count = 0;
        delete this;
        return;
    }
    --count;
}

RefCounter* AutoreleaseObject(RefCounter* object)
{
    if (!object)
        return nullptr;
    AutoreleasePool* pool = AutoreleasePool::Current();
    if (!pool) {
        PH_LOG(0, "Autorelease without an open pool: object " << static_cast<const void*>(object) << " is kept");
        return object;
    }
    pool->Add(object);
    return object;
}

} // namespace ph
