/*
 * Remembers which dispatcher sent an event, and lets a counted one read as null after its
 * destruction.
 */
#include "game/tasks/Event.h"

#include "game/tasks/EventDispatcher.h"

Event::Event(const ph::string& type_)
    : type(type_)
{
}

Event::~Event() = default;

EventDispatcher* Event::GetOrigin() const
{
    return originCounted ? countedOrigin.Get() : origin;
}

void Event::SetOrigin(EventDispatcher* dispatcher)
{
    origin = dispatcher;
    countedOrigin = dispatcher;
    // Stays false for an uncounted dispatcher, whose plain pointer is then the answer.
    originCounted = countedOrigin.Get() != nullptr;
}
