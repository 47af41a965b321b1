/*
 * Checks how the application routes input, hover, drags and ticks by watching what arrives at
 * small recording elements. Tests put probes in the tree or link them as responders, then deliver
 * one event or run one tick and compare the shared journal, whose order across probes is the
 * result. The mouse position has two sources that a test must keep in step: the core's mouseX and
 * mouseY, which ticks rely on, and the coordinates carried by an event.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/ApplicationFixture.h"
#include "framework/tree/Element.h"
#include "framework/tree/InputEvent.h"
#include "platform/input/KeyStateTable.h"
#include "platform/window/Cursor.h"
#include "support/LogCapture.h"

namespace {

// An element over a rectangle that records what reaches it.
class Probe : public wf::Element {
public:
    // The journal is borrowed and has to outlive the probe. Without a rectangle the probe has zero
    // area, so HitTest fails everywhere, which suits responders that are not found by position.
    Probe(std::string name, std::vector<std::string>* journal, float x0 = 0, float y0 = 0, float x1 = 0, float y1 = 0)
        : label(std::move(name))
        , journal(journal)
        , x0(x0)
        , y0(y0)
        , x1(x1)
        , y1(y1)
    {
    }
    ~Probe() override
    {
        // The flag belongs to the test and must still exist when the last reference goes.
        if (died)
            *died = true;
    }

    // Right and bottom edges are outside: with 0 to 100, x = 0 hits and x = 100 does not.
    bool HitTest(float x, float y) override { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool LeftMouseDown(wf::InputEvent*) override { return Note("down"); }
    bool MouseMove(wf::InputEvent*) override { return Note("move"); }
    bool MouseEnter(wf::InputEvent*) override { return Note("enter"); }
    bool MouseExit(wf::InputEvent*) override { return Note("exit"); }
    bool KeyDown(wf::InputEvent*) override { return Note("key"); }
    bool Update(float dt) override
    {
        // Runs ahead of the base Update, so a test can act in the middle of the application's
        // tick.
        if (onUpdate)
            onUpdate();
        return wf::Element::Update(dt);
    }

    // Only x is noted, cut to a whole number: a move to (250, 10) gives "drag 250".
    void DragMoved(ph::Vec2 p) { journal->push_back(label + ":drag " + std::to_string(int(p.x))); }
    void DragEnded(ph::Vec2) { journal->push_back(label + ":drag end"); }

    std::string label;
    std::vector<std::string>* journal;
    float x0, y0, x1, y1;
    bool handles = false;
    bool* died = nullptr;
    std::function<void()> onCall;
    std::function<void()> onUpdate;

private:
    bool Note(const char* what)
    {
        journal->push_back(label + ":" + what);
        if (onCall)
            onCall();
        // Read after onCall has run, so whoever dispatches must hold a reference through the call.
        // A callback that drops the last other one would otherwise leave this reading a destroyed
        // probe.
        return handles;
    }
};

// Binds an object and one of its member functions into the callback form that BeginDrag takes. The
// target is a plain pointer and is not kept alive from here; something else has to hold it until
// the last Invoke.
template <class C> class Method : public wf::InvocationArg<ph::Vec2> {
public:
    Method(C* target, void (C::*method)(ph::Vec2))
        : target(target)
        , method(method)
    {
    }
    void Invoke(ph::Vec2 p) override { (target->*method)(p); }
    C* target;
    void (C::*method)(ph::Vec2);
};

// Owns one application per test, made after the environment is set up and deleted before it is
// torn down. The journal is a fixture member, so probes destroyed along with the application can
// still reach it.
class ApplicationFrameTest : public ApplicationEnvironment {
protected:
    void SetUp() override
    {
        ApplicationEnvironment::SetUp();
        app = new RecordingApplication;
        core = ZEK_Impl::Instance();
    }
    void TearDown() override
    {
        delete app;
        ApplicationEnvironment::TearDown();
    }

    // The returned pointer is borrowed: the tree holds the reference once ours is released, so it
    // stays valid only while the element is kept there or by the application.
    Probe* AddProbe(const std::string& name, float x0, float y0, float x1, float y1, int z = 0)
    {
        Probe* probe = new Probe(name, &journal, x0, y0, x1, y1);
        probe->SetZ(z);
        app->Add(probe);
        probe->Release();
        return probe;
    }
    // Changes the core's position and nothing more; hover follows at the next tick or event.
    void MoveMouse(float x, float y)
    {
        core->mouseX = x;
        core->mouseY = y;
    }
    // The event lives on the stack, so its handling has to be finished when HandleEvent returns.
    void Send(int32_t type, float x, float y, int32_t key = 0)
    {
        wf::InputEvent event(x, y, type, 0, key, 0, 0);
        app->HandleEvent(app->GetRunLoop(), &event);
    }

    RecordingApplication* app = nullptr;
    ZEK_Impl* core = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ApplicationFrameTest, CursorModeTable)
{
    platform::Cursor* arrow = platform::Cursor::Arrow();
    struct Case {
        int32_t mode;
        platform::Cursor* handle;
        bool hidden;
    } cases[] = {
        { 0, nullptr, true },
        { 1, arrow, true },
        { 3, arrow, false }, // a cursor without an icon of its own shows the arrow
        { 4, arrow, false },
        { 2, arrow, false },
    };
    // The rows share one application, so each starts from the state the row before left. Going
    // from mode 0 to 1 shows the handle coming back while the cursor stays hidden.
    for (const Case& c : cases) {
        app->SetCursorDisplayMode(c.mode);
        EXPECT_EQ(app->GetCursorDisplayMode(), c.mode);
        EXPECT_EQ(core->cursor, c.handle) << c.mode;
        EXPECT_EQ(core->hideCursor, c.hidden) << c.mode;
    }
    // Values above 4 are kept and change nothing else.
    app->SetCursorDisplayMode(7);
    EXPECT_EQ(app->GetCursorDisplayMode(), 7);
    // Still false from mode 2, the last row of the table.
    EXPECT_FALSE(core->hideCursor);
}

TEST_F(ApplicationFrameTest, AutoHideKeepsTheFirstSavedMode)
{
    testing_support::LogCapture log;
    ph::logVerbosity = 2;
    app->SetCursorDisplayMode(1);
    // The second call must not save again: it would store mode 0, the hidden one, and the key
    // event below would then restore 0 in place of 1.
    app->autohideCursor();
    app->autohideCursor();
    EXPECT_EQ(app->GetCursorDisplayMode(), 0);
    EXPECT_TRUE(core->hideCursor);
    EXPECT_EQ(core->cursor, nullptr);
    // Any input event brings it back.
    Send(wf::InputEvent::KeyUp, 0, 0, 65);
    EXPECT_EQ(app->GetCursorDisplayMode(), 1);
    EXPECT_FALSE(app->IsCursorAutoHidden());
    EXPECT_TRUE(log.Has("INFO: Autohiding cursor"));
    EXPECT_TRUE(log.Has("INFO: restoring cursor"));

    // An explicit change while hidden wins over the saved mode.
    app->autohideCursor();
    app->SetCursorDisplayMode(4);
    // Setting a mode ends the auto-hide, so the next event finds nothing to restore and mode 4
    // stays.
    EXPECT_FALSE(app->IsCursorAutoHidden());
    Send(wf::InputEvent::KeyUp, 0, 0, 65);
    EXPECT_EQ(app->GetCursorDisplayMode(), 4);
}

TEST_F(ApplicationFrameTest, ResponderChainTable)
{
    ph::Pointer<Probe> a = ph::AdoptPointer(new Probe("a", &journal));
    ph::Pointer<Probe> b = ph::AdoptPointer(new Probe("b", &journal));
    ph::Pointer<Probe> c = ph::AdoptPointer(new Probe("c", &journal));
    a->SetNextResponder(b.Get());
    b->SetNextResponder(c.Get());
    struct Case {
        const char* name;
        int handler; // index of the probe that handles, -1 none
        std::vector<std::string> reached;
    } cases[] = {
        { "first handles", 0, { "a:down" } },
        { "middle handles", 1, { "a:down", "b:down" } },
        { "nobody handles", -1, { "a:down", "b:down", "c:down" } },
    };
    Probe* probes[] = { a.Get(), b.Get(), c.Get() };
    for (const Case& test : cases) {
        journal.clear();
        // A handler of -1 matches no index, so all three decline and the walk runs to the end of
        // the chain.
        for (int i = 0; i < 3; ++i)
            probes[i]->handles = i == test.handler;
        wf::InputEvent event(0, 0, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
        app->DispatchToResponders(a.Get(), &event, &wf::Responder::LeftMouseDown);
        EXPECT_EQ(journal, test.reached) << test.name;
    }

    // Relinking during a call does not redirect the walk.
    journal.clear();
    for (Probe* p : probes)
        p->handles = false;
    // The walk must already know b before it calls a. If it looked up the link afterwards it would
    // go straight to c and "b:down" would be missing.
    a->onCall = [&] { a->SetNextResponder(c.Get()); };
    wf::InputEvent event(0, 0, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
    app->DispatchToResponders(a.Get(), &event, &wf::Responder::LeftMouseDown);
    EXPECT_EQ(journal, (std::vector<std::string> { "a:down", "b:down", "c:down" }));

    // A responder that destroys the next one ends the walk there.
    journal.clear();
    // The previous case left a linked to c.
    a->SetNextResponder(b.Get());
    // The link from a does not keep b alive, so this destroys it. The walk stops although c still
    // exists, and probes[1] must not be used from here on.
    a->onCall = [&] { b = nullptr; };
    app->DispatchToResponders(a.Get(), &event, &wf::Responder::LeftMouseDown);
    EXPECT_EQ(journal, (std::vector<std::string> { "a:down" }));

    // A responder that drops the last reference to itself lives through its call.
    journal.clear();
    c->onCall = [&] { c = nullptr; };
    Probe* last = c.Get();
    app->DispatchToResponders(last, &event, &wf::Responder::LeftMouseDown);
    EXPECT_EQ(journal, (std::vector<std::string> { "c:down" }));
    EXPECT_EQ(c.Get(), nullptr);

    // No start: the application, which handles key downs only.
    wf::InputEvent key(0, 0, wf::InputEvent::KeyDown, 0, 65, 'A', 0);
    journal.clear();
    app->DispatchToResponders(nullptr, &key, &wf::Responder::KeyDown);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(app->KeyDown(&key));
    EXPECT_FALSE(app->LeftMouseDown(&key));
}

TEST_F(ApplicationFrameTest, HoverEnterAndExitTable)
{
    AddProbe("a", 0, 0, 100, 100, 1);
    AddProbe("b", 50, 0, 150, 100, 2); // above a where they overlap
    struct Step {
        const char* name;
        float x, y;
        bool byEvent; // a move event instead of a tick
        std::vector<std::string> journal;
    } steps[] = {
        { "into a", 10, 10, false, { "a:enter" } },
        { "a to overlap: b is on top", 60, 10, false, { "a:exit", "b:enter" } },
        { "same element: nothing on tick", 70, 10, false, {} },
        { "same element by event: a move", 80, 10, true, { "b:move" } },
        { "change seen by an event is not a move", 10, 10, true, { "b:exit", "a:enter" } },
        { "out of everything", 500, 500, false, { "a:exit" } },
    };
    // Hover carries over from step to step, so the order of the rows matters. At x = 60 both
    // rectangles match and b wins with z 2 over 1; at x = 10 only a is left.
    for (const Step& step : steps) {
        journal.clear();
        MoveMouse(step.x, step.y);
        if (step.byEvent)
            Send(wf::InputEvent::MouseMove, step.x, step.y);
        else
            app->Tick(app->GetRunLoop(), 0.01f);
        EXPECT_EQ(journal, step.journal) << step.name;
    }
    EXPECT_EQ(app->GetHoveredElement(), nullptr);
}

TEST_F(ApplicationFrameTest, ClickOnAHoveredElementThatLeftTheTree)
{
    Probe* a = AddProbe("a", 0, 0, 100, 100, 1);
    Probe* b = AddProbe("b", 0, 0, 100, 100, 0);
    MoveMouse(10, 10);
    app->Tick(app->GetRunLoop(), 0.01f);
    ASSERT_EQ(app->GetHoveredElement(), a);
    {
        // The inner pool drains before the click, so references autoreleased by Destroy are
        // already gone. That "a:exit" is still recorded shows that the hover itself keeps the
        // element alive.
        ph::AutoreleasePool pool;
        a->Destroy();
    }
    journal.clear();
    Send(wf::InputEvent::LeftMouseDown, 10, 10, 1);
    // The click goes to what is under the mouse now.
    EXPECT_EQ(journal, (std::vector<std::string> { "a:exit", "b:enter", "b:down" }));
    EXPECT_EQ(app->GetHoveredElement(), b);
}

TEST_F(ApplicationFrameTest, DragTable)
{
    Probe* slider = AddProbe("s", 0, 0, 100, 100);
    AddProbe("other", 200, 0, 300, 100, 1);
    bool died = false;
    slider->died = &died;
    platform::KeyStateTable& keys = platform::KeyStateTable::Current();
    auto begin = [&] {
        // The key table must show the button as down, because a drag whose button is found
        // released ends at the next event.
        keys.SetDown(1, true);
        MoveMouse(10, 10);
        app->Tick(app->GetRunLoop(), 0.01f);
        // Both callbacks lose the test's reference at the end of this statement, so the drag has
        // to hold its own.
        app->BeginDrag(ph::AdoptPointer(new Method<Probe>(slider, &Probe::DragMoved)).Get(),
            ph::AdoptPointer(new Method<Probe>(slider, &Probe::DragEnded)).Get());
    };

    begin();
    EXPECT_TRUE(app->IsDragging());
    journal.clear();
    MoveMouse(250, 10);
    // This point lies over "other", yet the journal stays free of its entries: the drag takes the
    // move.
    Send(wf::InputEvent::MouseMove, 250, 10);
    app->Tick(app->GetRunLoop(), 0.01f); // no hover tracking while captured
    Send(wf::InputEvent::KeyDown, 0, 0, 65); // keys are dropped
    Send(wf::InputEvent::RightMouseUp, 250, 10, 2); // not the tracked button
    EXPECT_TRUE(app->IsDragging());
    Send(wf::InputEvent::LeftMouseUp, 250, 10, 1);
    EXPECT_FALSE(app->IsDragging());
    EXPECT_EQ(journal, (std::vector<std::string> { "s:drag 250", "s:drag end" }));

    // The button released outside the window: the next event of any kind ends it.
    begin();
    journal.clear();
    // The table alone changes and no LeftMouseUp is sent. The unrelated key event then ends the
    // drag, without a move before it.
    keys.SetDown(1, false);
    Send(wf::InputEvent::KeyUp, 0, 0, 65);
    EXPECT_FALSE(app->IsDragging());
    EXPECT_EQ(journal, (std::vector<std::string> { "s:drag end" }));

    // The target destroyed mid-drag lives until the drag ends.
    begin();
    {
        ph::AutoreleasePool pool;
        slider->Destroy();
    }
    // Out of the tree and with the pool drained, the slider is still held by the application.
    EXPECT_FALSE(died);
    journal.clear();
    Send(wf::InputEvent::MouseMove, 30, 10);
    Send(wf::InputEvent::LeftMouseUp, 30, 10, 1);
    EXPECT_EQ(journal, (std::vector<std::string> { "s:drag 30", "s:drag end" }));
    keys.SetDown(1, false);
    {
        ph::AutoreleasePool pool;
        // The final references go with this tick and the pool around it.
        app->Tick(app->GetRunLoop(), 0.01f);
    }
    EXPECT_TRUE(died);
}

TEST_F(ApplicationFrameTest, TickPoolReleasesWhatNobodyKept)
{
    Probe* maker = AddProbe("maker", 0, 0, 0, 0);
    bool died = false;
    bool aliveDuringUpdate = false;
    maker->onUpdate = [&] {
        // No pool is opened by the test, so the probe's death by the end of Tick shows that Tick
        // drains one of its own, and not before the update is over.
        Probe* made = ph::Autorelease(new Probe("made", &journal));
        made->died = &died;
        aliveDuringUpdate = !died;
    };
    app->Tick(app->GetRunLoop(), 0.01f);
    EXPECT_TRUE(aliveDuringUpdate);
    EXPECT_TRUE(died);
}

TEST_F(ApplicationFrameTest, KeysStartAtTheKeyResponder)
{
    ph::Pointer<Probe> a = ph::AdoptPointer(new Probe("a", &journal));
    // With no key responder set, the key reaches no probe.
    Send(wf::InputEvent::KeyDown, 0, 0, 65);
    EXPECT_TRUE(journal.empty());
    app->SetKeyResponder(a.Get());
    Send(wf::InputEvent::KeyDown, 0, 0, 65);
    EXPECT_EQ(journal, (std::vector<std::string> { "a:key" }));
}

} // namespace
