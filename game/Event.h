#pragma once

#include "base/RefCounter.h"
#include "base/String.h"

#include <luabind/wrapper_base.hpp>

#include <cstdint>

class EventDispatcher;

// A named happening handed to listeners; scripts may derive event classes.
// A listener stops it to keep the remaining listeners from seeing it.
class Event : public ph::RefCounter, public luabind::wrap_base {
public:
    enum EEventPhase : int32_t {
        PhaseNone = 0,
    };

    explicit Event(const ph::string& type);
    ~Event() override;

    // Stopping: false clears the flag again.
    void Stop(bool stop) { stopped = stop; }
    bool IsStopped() const { return stopped; }

    const ph::string& GetType() const { return type; }
    // The dispatcher that last dispatched the event; not owned, null before.
    EventDispatcher* GetOrigin() const { return origin; }
    EEventPhase GetPhase() const { return phase; }

private:
    friend class EventDispatcher;

    ph::string type;
    EventDispatcher* origin = nullptr;
    EEventPhase phase = PhaseNone;
    bool stopped = false;
};
