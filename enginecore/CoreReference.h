#pragma once

#include "enginecore/ZEK.h"

// One reference to the engine core, held for the holder's lifetime: acquired
// when made, given back with System_Release when destroyed (or earlier, by
// Release). Right: `CoreReference core; core->Gfx_DrawQuad(&quad);`. Wrong:
// an AcquireInstance whose System_Release an early return can skip.
class CoreReference {
public:
    CoreReference();
    ~CoreReference();
    CoreReference(const CoreReference&) = delete;
    CoreReference& operator=(const CoreReference&) = delete;

    // Gives the reference back now; the holder is empty afterwards.
    void Release();
    // The engine core; null once released.
    ZEK* Get() const { return core; }
    ZEK* operator->() const { return core; }
    explicit operator bool() const { return core != nullptr; }

private:
    ZEK* core;
};
