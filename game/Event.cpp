/*
 * A new event carries just its type: no origin, not stopped.
 */
#include "game/Event.h"

Event::Event(const ph::string& type_)
    : type(type_)
{
}

Event::~Event() = default;
