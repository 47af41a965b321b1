#include "game/tasks/EventDispatcher.h"

#include "base/Log.h"
#include "game/tasks/Event.h"

#include <unordered_set>
#include <utility>

namespace {

// The one stored copy of the type's name; never freed.
const ph::string* InternType(const ph::string& type)
{
    static auto* types = new std::unordered_set<ph::string>;
    return &*types->insert(type).first;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

bool EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return false;
    event->SetOrigin(this);
    const ph::string& type = event->GetType();
    if (!HasType(type)) {
        PH_LOG(4, "No event listeners registered to this event (" << type << ")");
        return false;
    }
    // Both the event and every listener of the walk stay alive until it
    // ends, whatever the listeners do to the lists or drop.
    ph::Pointer<Event> keep(event);
    std::vector<ph::Pointer<EventListener>> walk;
    for (const Entry& entry : listeners) {
        if (entry.listener && *entry.type == type)
            walk.push_back(entry.listener);
    }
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
    const ph::string* stored = nullptr;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (*listeners[i].type != type)
            continue;
        stored = listeners[i].type;
        // A type's placeholder gives way to its first listener.
        if (!listeners[i].listener) {
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Objects mostly take a few types (a game object four).
    if (listeners.empty())
        listeners.reserve(4);
    listeners.push_back(Entry { stored ? stored : InternType(type), ph::Pointer<EventListener>(listener) });
}

void EventDispatcher::removeEventListener(const ph::string& type, EventListener* listener)
{
    if (!HasType(type))
        return;
    // The removed references go last, once the list is whole again: a
    // listener's destructor may reach back into this dispatcher.
    std::vector<Entry> kept;
    std::vector<Entry> dropped;
    kept.reserve(listeners.size());
    const ph::string* stored = nullptr;
    bool typeKept = false;
    for (Entry& entry : listeners) {
        const bool ofType = *entry.type == type;
        if (ofType)
            stored = entry.type;
        if (ofType && entry.listener.Get() == listener) {
            dropped.push_back(std::move(entry));
            continue;
        }
        typeKept = typeKept || ofType;
        kept.push_back(std::move(entry));
    }
    if (!typeKept)
        kept.push_back(Entry { stored, nullptr });
    listeners.swap(kept);
}

void EventDispatcher::removeAllEventListeners()
{
    // Listener destructors may reach back into this dispatcher: empty the
    // list before the references go.
    std::vector<Entry> dropped;
    dropped.swap(listeners);
}

bool EventDispatcher::hasEventListener(const ph::string& type)
{
    return HasType(type);
}

bool EventDispatcher::HasType(const ph::string& type) const
{
    for (const Entry& entry : listeners) {
        if (*entry.type == type)
            return true;
    }
    return false;
}
