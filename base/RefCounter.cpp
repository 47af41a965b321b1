#include "base/RefCounter.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/WeakPointer.h"

namespace ph {

// Objects destroyed without Release (locals, members) clear theirs here.
RefCounter::~RefCounter()
{
    ClearWeakLinks(this);
}

void RefCounter::Release()
{
    if (count <= 1) {
        count = 0;
        // Weak links read null before any destructor runs.
        ClearWeakLinks(this);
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
