// Events and dispatchers driven from Lua.
#include "base/AutoreleasePool.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "game/tasks/Event.h"
#include "game/tasks/EventDispatcher.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <string>

namespace {

using wf::ScriptVM;

// A counted sender, as game objects are.
class Sender : public ph::RefCounter, public EventDispatcher { };

// A native listener scripts can add: records types, stops when asked.
class Listener : public EventListener {
public:
    explicit Listener(bool stops_)
        : stops(stops_)
    {
    }
    // Notes the type before it stops the event, so the stopping listener shows up in its own
    // record too. Two calls for 'Ping' read "Ping;Ping;", which lets a script check both the
    // number and the order.
    void Invoke(Event* event) override
    {
        seen += event->GetType() + ";";
        if (stops)
            event->Stop(true);
    }
    const std::string& Seen() const { return seen; }
    bool stops;
    std::string seen;
};

// An event class that reports its destruction.
class CountedEvent : public Event {
public:
    // Counts the living instances of this class alone; plain Event objects and Lua classes derived
    // from Event do not change it. The test compares it with fixed numbers, so it has to be back
    // at 0 when a test ends.
    static int alive;
    explicit CountedEvent(const ph::string& type)
        : Event(type)
    {
        ++alive;
    }
    ~CountedEvent() override { --alive; }
};
int CountedEvent::alive = 0;

// Binds the native helper classes above beside the real event modules, so scripts can build
// senders and listeners themselves.
class EventScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        // Binds the classes once for each state, so a state that is used again by a later test
        // does not get them twice.
        if (testing_support::FirstUseInState(L, "EventScriptTest")) {
            // The modules come first because luabind needs a base class registered before a class
            // that names it in bases.
            testing_support::RegisterModules(L, { "EventDispatcher", "Event" });
            using namespace luabind;
            module(L)[class_<Sender, bases<ph::RefCounter, EventDispatcher>, wf::ScriptHolder<Sender>>("Sender").def(
                          constructor<>()),
                class_<Listener, bases<ph::RefCounter>, wf::ScriptHolder<Listener>>("Listener")
                    .def(constructor<bool>())
                    .def("Seen", &Listener::Seen),
                class_<CountedEvent, bases<Event>, wf::ScriptHolder<CountedEvent>>("CountedEvent")
                    .def(constructor<const ph::string&>())];
        }
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }

    void Collect()
    {
        ScriptVM::GetInstance().CollectGarbage();
        ScriptVM::GetInstance().CollectGarbage();
    }

    lua_State* L = nullptr;
};

// The second listener stops the event, so the third hears nothing until the second is removed;
// after that a has two entries and c one. dispatchEvent returns true when somebody heard the
// event, stopped or not, and false for a type without listeners and for nil.
TEST_F(EventScriptTest, DispatchFromLuaInOrderUntilStopped)
{
    ph::AutoreleasePool pool;
    Run("s = Sender() a = Listener(false) b = Listener(true) c = Listener(false)\n"
        "s:addEventListener('Ping', a) s:addEventListener('Ping', b) s:addEventListener('Ping', c)\n"
        "local e = Event('Ping')\n"
        "assert(s:dispatchEvent(e) == true)\n"
        "assert(e.stopped and e:IsStopped() and e.type == 'Ping' and e:GetType() == 'Ping')\n"
        "assert(e.phase == 0 and e:GetPhase() == 0)\n"
        "assert(a:Seen() == 'Ping;' and b:Seen() == 'Ping;' and c:Seen() == '')\n"
        "assert(s:dispatchEvent(Event('Pong')) == false)\n"
        "assert(s:dispatchEvent(nil) == false)\n"
        "s:removeEventListener('Ping', b)\n"
        "assert(s:dispatchEvent(Event('Ping')) == true)\n"
        "assert(a:Seen() == 'Ping;Ping;' and c:Seen() == 'Ping;')\n"
        "e:Stop(false) assert(not e.stopped)\n"
        "s:addEventListener('Ping', s)");
    // A counted value that takes no events is not a listener.
    Sender* s = luabind::object_cast<Sender*>(luabind::globals(L)["s"]);
    // Shows that adding s as a listener to itself took no reference; otherwise s could keep itself
    // alive.
    EXPECT_EQ(2, s->GetCount());
    // Gives up the script's reference to each object. It has to happen before the globals are
    // cleared, since afterwards no value is left to call it on.
    Run("for _, v in ipairs({s, a, b, c}) do v:Autorelease() end s, a, b, c = nil");
}

// The event goes through two dispatchers in turn, and the origin is the later one, s, not the
// first.
TEST_F(EventScriptTest, OriginIsTheDispatcher)
{
    ph::AutoreleasePool pool;
    Run("s = Sender() other = Sender() e = Event('X') assert(e.origin == nil)\n"
        "other:dispatchEvent(e) s:dispatchEvent(e)");
    Sender* s = luabind::object_cast<Sender*>(luabind::globals(L)["s"]);
    Event* e = luabind::object_cast<Event*>(luabind::globals(L)["e"]);
    // Sender has two bases, and its EventDispatcher part may lie at another address than the
    // object itself, so the comparison uses the pointer to that part.
    EXPECT_EQ(e->GetOrigin(), static_cast<EventDispatcher*>(s));
    // The origin a script reads is that dispatcher: its listeners hear it.
    Run("l = Listener(false) s:addEventListener('Back', l)\n"
        "assert(e.origin:dispatchEvent(Event('Back')) and e:GetOrigin():dispatchEvent(Event('Back')))\n"
        "assert(l:Seen() == 'Back;Back;')\n"
        "for _, v in ipairs({s, other, l}) do v:Autorelease() end s, other, l, e = nil");
}

// The event outlives its dispatcher. Closing the inner pool frees the sender, after which the
// origin must read as nil and not as a pointer to freed memory.
TEST_F(EventScriptTest, OriginReadsNilOnceTheDispatcherIsGone)
{
    {
        ph::AutoreleasePool pool;
        Run("s = Sender() kept = Event('X') s:dispatchEvent(kept) s:Autorelease() s = nil");
    }
    Collect();
    Run("assert(kept.origin == nil and kept:GetOrigin() == nil) kept = nil");
    Collect();
}

// An event that was stopped can be dispatched again, and a Lua class derived from Event keeps its
// own field, tag, through the walk.
TEST_F(EventScriptTest, ScriptEventLivesWithItsValueAfterTheWalk)
{
    // Stays open to the end of the test, so the counts below show events that die with their Lua
    // values and not through the pool.
    ph::AutoreleasePool pool;
    Run("s = Sender() l = Listener(true) s:addEventListener('Go', l)\n"
        "kept = CountedEvent('Go') assert(s:dispatchEvent(kept))\n"
        "assert(kept.stopped) assert(s:dispatchEvent(kept))\n"
        "class 'Tagged' (Event)\n"
        "function Tagged:__init(t) Event.__init(self, t) self.tag = 'mine' end\n"
        "tagged = Tagged('Go') assert(s:dispatchEvent(tagged))\n"
        "assert(tagged.stopped and tagged.tag == 'mine')");
    Collect();
    // kept is still referenced and accounts for the one; tagged is not a CountedEvent.
    EXPECT_EQ(1, CountedEvent::alive);
    Run("assert(kept.type == 'Go' and kept.stopped) kept = nil tagged = nil");
    Collect();
    EXPECT_EQ(0, CountedEvent::alive);

    // An event made and dispatched in one expression dies with its value.
    Run("s:dispatchEvent(CountedEvent('Go'))");
    Collect();
    EXPECT_EQ(0, CountedEvent::alive);
    Run("s:Autorelease() l:Autorelease() s, l = nil");
}

} // namespace
