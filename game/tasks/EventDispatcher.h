#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/tree/Invocation.h"

#include <vector>

class Event;

using EventListener = wf::InvocationArg<Event*>;

// Ordered listener lists per event type, mixed into the classes that send
// events. Each list entry holds one reference to its listener.
class EventDispatcher {
public:
    EventDispatcher();
    // Drops every listener reference.
    virtual ~EventDispatcher();

    // Sets the event's origin, then calls the type's listeners in order
    // until one stops the event. True when the type has an entry (even an
    // empty one); false with a trace line when it has none, or for null.
    // Listeners may add or remove listeners while it runs: the walk goes
    // over the list as it was when the dispatch began.
    virtual bool dispatchEvent(Event* event);
    // Appends the listener (twice added, twice called); null is ignored.
    virtual void addEventListener(const ph::string& type, EventListener* listener);
    // Removes every entry of the listener; the type's entry stays.
    virtual void removeEventListener(const ph::string& type, EventListener* listener);
    // Forgets every type and listener.
    virtual void removeAllEventListeners();
    // Whether the type has an entry, whatever its list holds.
    virtual bool hasEventListener(const ph::string& type);

private:
    // One listener of one type, in order of addition. A type whose last
    // listener was removed keeps one entry with a null listener.
    struct Entry {
        // Shared by every dispatcher: types are few and kept for good.
        const ph::string* type;
        ph::Pointer<EventListener> listener;
    };
    bool HasType(const ph::string& type) const;

    std::vector<Entry> listeners;
};
