#pragma once

#include "base/RefCounter.h"
#include "base/String.h"
#include "base/WeakPointer.h"

#include <cstdint>

class EventDispatcher;

// A named happening handed to listeners; scripts may derive event classes
// (luabind then makes the script part, see EventScript.cpp). A listener
// stops it to keep the remaining listeners from seeing it.
class Event : public ph::RefCounter {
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
    // The dispatcher that last dispatched the event; not owned, null before
    // and once that dispatcher (a counted one) was destroyed.
    EventDispatcher* GetOrigin() const;
    EEventPhase GetPhase() const { return phase; }

private:
    friend class EventDispatcher;
    void SetOrigin(EventDispatcher* dispatcher);

    ph::string type;
    EventDispatcher* origin = nullptr;
    // The event may outlive its origin: a counted origin is watched.
    ph::WeakPointer<EventDispatcher> countedOrigin;
    bool originCounted = false;
    EEventPhase phase = PhaseNone;
    bool stopped = false;
};
