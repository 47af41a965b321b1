#include "game/script/EventScript.h"

#include "framework/script/ScriptHolder.h"
#include "game/effects/GUIEffect.h"
#include "game/tasks/Event.h"
#include "game/tasks/EventDispatcher.h"

#include <luabind/luabind.hpp>

namespace {

// What luabind constructs for events made by scripts. Only these carry a
// script part: an engine-made event with an empty one could not be passed
// to Lua listeners.
class ScriptEvent : public Event, public luabind::wrap_base {
public:
    explicit ScriptEvent(const ph::string& type)
        : Event(type)
    {
    }
};

// Listeners reach the dispatcher as any counted script value; only those
// that take events are kept.
EventListener* AsListener(ph::RefCounter* value)
{
    return dynamic_cast<EventListener*>(value);
}

void AddListener(EventDispatcher& dispatcher, const ph::string& type, ph::RefCounter* listener)
{
    dispatcher.addEventListener(type, AsListener(listener));
}

void RemoveListener(EventDispatcher& dispatcher, const ph::string& type, ph::RefCounter* listener)
{
    dispatcher.removeEventListener(type, AsListener(listener));
}

// Effects have no script base a counted value converts to: their own
// overloads. A reference, so nil still goes to the ones above.
void AddEffect(EventDispatcher& dispatcher, const ph::string& type, GUIEffect& effect)
{
    dispatcher.addEventListener(type, &effect);
}

void RemoveEffect(EventDispatcher& dispatcher, const ph::string& type, GUIEffect& effect)
{
    dispatcher.removeEventListener(type, &effect);
}

// The event is adopted for the walk: a script-constructed event hands its
// creation reference over, which ends with the walk, and its script value
// keeps its own reference, so the event then lives as long as that value.
// The binding layer's AdoptScriptObject would also disown the value (Event
// carries a Lua part), leaving it pointing at a dead event after the walk.
bool DispatchFromScript(EventDispatcher& dispatcher, Event* event)
{
    if (!event)
        return false;
    ph::Pointer<Event> adopted;
    if (wf::ScriptHolderBase::TakeCreationReference(event))
        adopted.Adopt(event);
    else
        adopted = event;
    return dispatcher.dispatchEvent(event);
}

} // namespace

void RegisterEventDispatcher(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<EventDispatcher>("EventDispatcher")
                  .def("addEventListener", &AddListener)
                  .def("addEventListener", &AddEffect)
                  .def("removeEventListener", &RemoveListener)
                  .def("removeEventListener", &RemoveEffect)
                  .def("dispatchEvent", &DispatchFromScript)];
}

void RegisterEvent(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Event, bases<ph::RefCounter>, ScriptEvent, wf::ScriptHolder<Event>>("Event")
                  .def(constructor<const ph::string&>())
                  .def("Stop", &Event::Stop)
                  .def("GetOrigin", &Event::GetOrigin)
                  .def("GetPhase", &Event::GetPhase)
                  .def("GetType", &Event::GetType)
                  .def("IsStopped", &Event::IsStopped)
                  .property("type", &Event::GetType)
                  .property("origin", &Event::GetOrigin)
                  .property("phase", &Event::GetPhase)
                  .property("stopped", &Event::IsStopped)];
}
