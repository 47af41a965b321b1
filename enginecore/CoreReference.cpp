#include "enginecore/CoreReference.h"

#include "enginecore/ZEK_Impl.h"

CoreReference::CoreReference()
    : core(ZEK_Impl::AcquireInstance())
{
}

CoreReference::~CoreReference()
{
    Release();
}

void CoreReference::Release()
{
    // Emptied first: whatever the last release finishes sees no holder.
    ZEK* dropping = core;
    core = nullptr;
    if (dropping)
        dropping->System_Release();
}
