/*
 * Checks how events reach listeners by sending them to recorders that append their names to a
 * shared list, so that a string such as "AAB" shows who was called and in what order. The cases
 * cover stopping, types without an entry, removal, and changes to the list while it is being
 * walked. Reference counts and a count of living recorders show what the dispatcher holds and when
 * it lets go. The list of calls must outlive the recorders that write to it, which is why the
 * tests declare it first.
 */
#include "game/tasks/EventDispatcher.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "game/tasks/Event.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;

// A listener that records its name and runs an optional action.
class Recorder : public EventListener {
public:
    // Counts the recorders of the whole program, so a test that checks it relies on earlier tests
    // having released theirs.
    static int alive;
    Recorder(std::string name_, std::vector<std::string>& calls_)
        : name(std::move(name_))
        , calls(calls_)
    {
        ++alive;
    }
    ~Recorder() override { --alive; }
    void Invoke(Event* event) override
    {
        // Noted before the action runs, so the order of names is the order of calls even when the
        // action changes the dispatcher.
        calls.push_back(name);
        if (action)
            action(event);
    }
    std::string name;
    std::vector<std::string>& calls;
    std::function<void(Event*)> action;
};
int Recorder::alive = 0;

ph::Pointer<Recorder> MakeRecorder(const std::string& name, std::vector<std::string>& calls)
{
    // Adopting takes over the reference the new object starts with, so the count is 1 here and
    // further references can be counted from there.
    return ph::Pointer<Recorder>(new Recorder(name, calls), ph::adopt);
}

std::string Joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += call;
    return text;
}

TEST(EventDispatcherTest, OrderAndStopTable)
{
    struct Case {
        const char* name;
        // Which listener stops the event ('-' none).
        char stopper;
        // The event is already stopped when it is sent. The first listener is still called,
        // because the flag is looked at after a call and not before it, and sending does not clear
        // it.
        bool stoppedBefore;
        const char* calls;
    };
    const Case cases[] = {
        { "nobody stops", '-', false, "ABC" },
        { "first stops", 'A', false, "A" },
        { "middle stops", 'B', false, "AB" },
        { "last stops", 'C', false, "ABC" },
        { "stopped before the dispatch reaches one", '-', true, "A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        EventDispatcher dispatcher;
        std::vector<ph::Pointer<Recorder>> recorders;
        for (const char* name : { "A", "B", "C" }) {
            recorders.push_back(MakeRecorder(name, calls));
            if (name[0] == c.stopper)
                recorders.back()->action = [](Event* e) { e->Stop(true); };
            dispatcher.addEventListener("Click", recorders.back());
        }
        ph::Pointer<Event> event(new Event("Click"), ph::adopt);
        event->Stop(c.stoppedBefore);
        // True even when the event was stopped early: the result tells that the type has an entry,
        // not that each listener was reached.
        EXPECT_TRUE(dispatcher.dispatchEvent(event));
        EXPECT_EQ(c.calls, Joined(calls));
        EXPECT_EQ(&dispatcher, event->GetOrigin());
    }
}

TEST(EventDispatcherTest, TypeWithoutEntryReturnsFalseWithATraceLine)
{
    EventDispatcher dispatcher;
    ph::Pointer<Event> event(new Event("Nobody"), ph::adopt);
    // High enough for TRACE lines; the end of the test sets it back to 0.
    ph::logVerbosity = 4;
    {
        // The scope ends this capture before the second one below starts.
        LogCapture log;
        EXPECT_FALSE(dispatcher.dispatchEvent(event));
        EXPECT_TRUE(log.Has("TRACE: No event listeners registered to this event (Nobody)"));
    }
    // The origin is set even though nobody was there to receive the event.
    EXPECT_EQ(&dispatcher, event->GetOrigin());
    EXPECT_FALSE(dispatcher.dispatchEvent(nullptr));

    // Removing the last listener keeps the entry: true and no line.
    std::vector<std::string> calls;
    ph::Pointer<Recorder> a = MakeRecorder("A", calls);
    dispatcher.addEventListener("Nobody", a);
    dispatcher.removeEventListener("Nobody", a);
    LogCapture log;
    EXPECT_TRUE(dispatcher.dispatchEvent(event));
    // The verbosity is still 4, so an empty log means that the line was not written, not that it
    // was filtered out.
    EXPECT_TRUE(log.Lines().empty());
    ph::logVerbosity = 0;
}

TEST(EventDispatcherTest, HasEventListenerAfterRemovals)
{
    std::vector<std::string> calls;
    ph::Pointer<Recorder> a = MakeRecorder("A", calls);
    ph::Pointer<Recorder> b = MakeRecorder("B", calls);
    EventDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.hasEventListener("Up"));
    dispatcher.addEventListener("Up", a);
    // The same listener may be added twice and is then called twice.
    dispatcher.addEventListener("Up", a);
    dispatcher.addEventListener("Up", b);
    dispatcher.addEventListener("Up", nullptr);
    // One reference is the test's own and two are from the entries under "Up". The null listener
    // added above leaves no entry.
    EXPECT_EQ(3, a->GetCount());

    ph::Pointer<Event> event(new Event("Up"), ph::adopt);
    dispatcher.dispatchEvent(event);
    EXPECT_EQ("AAB", Joined(calls));

    // One removal takes both entries of a; unknown types and listeners do nothing.
    dispatcher.removeEventListener("Up", a);
    dispatcher.removeEventListener("Down", b);
    EXPECT_EQ(1, a->GetCount());
    calls.clear();
    dispatcher.dispatchEvent(event);
    EXPECT_EQ("B", Joined(calls));

    dispatcher.removeEventListener("Up", b);
    // The type stays known after its last listener has gone; only removeAllEventListeners forgets
    // it.
    EXPECT_TRUE(dispatcher.hasEventListener("Up"));
    EXPECT_FALSE(dispatcher.hasEventListener("Down"));
    dispatcher.removeAllEventListeners();
    EXPECT_FALSE(dispatcher.hasEventListener("Up"));
    EXPECT_EQ(1, b->GetCount());
}

TEST(EventDispatcherTest, TypesKeepTheirOwnListsWhenInterleaved)
{
    std::vector<std::string> calls;
    ph::Pointer<Recorder> a = MakeRecorder("A", calls);
    ph::Pointer<Recorder> b = MakeRecorder("B", calls);
    EventDispatcher dispatcher;
    dispatcher.addEventListener("Up", a);
    dispatcher.addEventListener("Down", b);
    dispatcher.addEventListener("Up", b);
    dispatcher.addEventListener("Down", a);
    // Clears the list, sends a new event and returns the names called, with "unknown:" in front
    // when the type has no entry. An emptied type thus gives "", which differs from a type never
    // seen.
    auto sent = [&](const char* type) {
        calls.clear();
        ph::Pointer<Event> event(new Event(type), ph::adopt);
        const bool known = dispatcher.dispatchEvent(event);
        return std::string(known ? "" : "unknown:") + Joined(calls);
    };
    EXPECT_EQ("AB", sent("Up"));
    EXPECT_EQ("BA", sent("Down"));

    // Removing under one type leaves the same listener under the other.
    dispatcher.removeEventListener("Up", a);
    EXPECT_EQ("B", sent("Up"));
    EXPECT_EQ("BA", sent("Down"));

    // An emptied type is still known, calls nobody, and takes listeners again.
    dispatcher.removeEventListener("Up", b);
    EXPECT_EQ("", sent("Up"));
    // Removing from a list that is already empty must do no harm to it; the next add still works.
    dispatcher.removeEventListener("Up", b);
    dispatcher.addEventListener("Up", a);
    EXPECT_EQ("A", sent("Up"));
    EXPECT_EQ("unknown:", sent("Left"));
    // The test's own reference plus one under "Up" and one under "Down". The listener b is left
    // with its own and the one under "Down".
    EXPECT_EQ(3, a->GetCount());
    EXPECT_EQ(2, b->GetCount());
}

TEST(EventDispatcherTest, ListenerRemovingItselfAndAddingAnotherDuringTheWalk)
{
    std::vector<std::string> calls;
    EventDispatcher dispatcher;
    ph::Pointer<Recorder> late = MakeRecorder("L", calls);
    {
        // The list holds the only reference to the one-shot listener.
        ph::Pointer<Recorder> once = MakeRecorder("O", calls);
        // A plain pointer, because an owning one inside the action would make the recorder hold
        // itself and never die.
        Recorder* self = once.Get();
        // Removing itself gives up the list's reference while this very action is running. The
        // dispatcher has to keep the recorder alive until the walk is over, or the second call
        // would use captures already destroyed.
        self->action = [&dispatcher, self, &late](Event*) {
            dispatcher.removeEventListener("Tick", self);
            dispatcher.addEventListener("Tick", late);
        };
        dispatcher.addEventListener("Tick", once);
    }
    ph::Pointer<Recorder> after = MakeRecorder("A", calls);
    dispatcher.addEventListener("Tick", after);
    // The three are late, once and after; once is now held by the dispatcher alone.
    ASSERT_EQ(3, Recorder::alive);

    ph::Pointer<Event> event(new Event("Tick"), ph::adopt);
    EXPECT_TRUE(dispatcher.dispatchEvent(event));
    // The walk goes over the list as it began; the removed one died after it.
    EXPECT_EQ("OA", Joined(calls));
    EXPECT_EQ(2, Recorder::alive);

    calls.clear();
    dispatcher.dispatchEvent(event);
    // The listener added during the first walk stands at the end and is called from the second
    // event on.
    EXPECT_EQ("AL", Joined(calls));
}

TEST(EventDispatcherTest, EventSentAndReleasedDiesAtTheSendersRelease)
{
    struct Counted : Event {
        explicit Counted(bool& gone_)
            : Event("Tick")
            , gone(gone_)
        {
        }
        ~Counted() override { gone = true; }
        bool& gone;
    };
    std::vector<std::string> calls;
    EventDispatcher dispatcher;
    ph::Pointer<Recorder> a = MakeRecorder("A", calls);
    bool gone = false;
    // During the call there are two references, the sender's and one the dispatcher holds for the
    // length of the walk.
    a->action = [&gone](Event* e) { EXPECT_EQ(2, e->GetCount()) << gone; };
    dispatcher.addEventListener("Tick", a);
    // A bare pointer with the starting reference, as a sender without a smart pointer would have
    // it; the Release below is what ends it.
    Event* event = new Counted(gone);
    dispatcher.dispatchEvent(event);
    EXPECT_FALSE(gone);
    EXPECT_EQ(1, event->GetCount());
    event->Release();
    EXPECT_TRUE(gone);
}

} // namespace
