#include "game/EventDispatcher.h"

#include "base/Log.h"
#include "game/Event.h"

#include <utility>

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

bool EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return false;
    event->SetOrigin(this);
    auto found = listeners.find(event->GetType());
    if (found == listeners.end()) {
        PH_LOG(4, "No event listeners registered to this event (" << event->GetType() << ")");
        return false;
    }
    // Both the event and every listener of the walk stay alive until it
    // ends, whatever the listeners do to the lists or drop.
    ph::Pointer<Event> keep(event);
    const ListenerList walk = found->second;
    for (const ph::Pointer<EventListener>& listener : walk) {
        listener->Invoke(event);
        if (event->IsStopped())
            break;
    }
    return true;
}

void EventDispatcher::addEventListener(const ph::string& type, EventListener* listener)
{
    if (!listener)
        return;
    listeners[type].push_back(ph::Pointer<EventListener>(listener));
}

void EventDispatcher::removeEventListener(const ph::string& type, EventListener* listener)
{
    auto found = listeners.find(type);
    if (found == listeners.end())
        return;
    // The removed references go last, once the list is whole again: a
    // listener's destructor may reach back into this dispatcher.
    ListenerList kept;
    ListenerList dropped;
    for (ph::Pointer<EventListener>& entry : found->second)
        (entry.Get() == listener ? dropped : kept).push_back(std::move(entry));
    found->second.swap(kept);
}

void EventDispatcher::removeAllEventListeners()
{
    // Listener destructors may reach back into this dispatcher: empty the
    // map before the references go.
    std::map<ph::string, ListenerList> dropped;
    dropped.swap(listeners);
}

bool EventDispatcher::hasEventListener(const ph::string& type)
{
    return listeners.find(type) != listeners.end();
}
