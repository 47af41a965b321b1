/*
 * Drives a ScreenStack through pushes, pops, removals and destruction, and checks what each step
 * does to the screens and to the application that owns the stack. The fixture gives every test a
 * new stack, and the application holds a raw pointer to it that has to be cleared before the stack
 * goes. Recording screens write their loads and leaves into one shared journal, so a test can
 * compare the whole order of calls at once. Log text is checked through a LogCapture made after
 * the setup steps whose output does not matter.
 */
#include "game/screens/ScreenStack.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "game/ScreenFixtures.h"
#include "game/screens/Screen.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using screen_fixtures::RecordingScreen;
using screen_fixtures::StackApplication;
using testing_support::LogCapture;

// The log prints reference counts as uppercase hex without a prefix. Up to 9 that looks like
// decimal; a count of 10 would read "A".
std::string Hex(int value)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << value;
    return text.str();
}

class ScreenStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 4;
        stack.Adopt(new ScreenStack(&app));
        app.stack = stack.Get();
    }
    void TearDown() override
    {
        // The application's raw pointer goes first, so that it cannot reach the stack while Reset
        // destroys it.
        app.stack = nullptr;
        stack.Reset();
    }
    ph::Pointer<RecordingScreen> MakeScreen(const char* name, int z = 0)
    {
        // Adopting keeps the reference the new object starts with instead of adding one, so a
        // fresh screen counts 1. The exact counts in the tests below rest on this.
        ph::Pointer<RecordingScreen> screen(new RecordingScreen(name, journal), ph::adopt);
        screen->SetZ(z);
        return screen;
    }
    bool IsChildOfApp(Screen* screen) const { return screen->Parent() == &app; }

    // Declared first and therefore destroyed last, so a pool is still open for whatever the stack
    // and the application release on their way out.
    ph::AutoreleasePool pool;
    StackApplication app;
    ph::Pointer<ScreenStack> stack;
    // MakeScreen passes this to each screen. Destroying a stack that still holds screens writes
    // "leave" entries, which is why TearDown resets the stack while the journal is still alive.
    std::vector<std::string> journal;
};

TEST_F(ScreenStackTest, PushOnAnEmptyStackWritesBothLines)
{
    ph::Pointer<RecordingScreen> screen = MakeScreen("menu");
    LogCapture log;
    ASSERT_TRUE(stack->Push(screen.Get()));
    // Read after the push but also compared with the line logged before it, so the description
    // must not change when a screen goes onto the stack.
    const std::string described = screen->Describe();
    EXPECT_TRUE(log.Has("INFO: >-- try push in stack(0) screen " + described + " (refCount=1)"));
    EXPECT_TRUE(log.Has("INFO: ==> OK pushed (1) screen " + described + " (refCount=" + Hex(screen->GetCount()) + ")"));
    EXPECT_EQ(3, screen->GetCount()) << "ours, the stack's, the application's";
    EXPECT_EQ(0, screen->GetZ());
    EXPECT_EQ((std::vector<std::string> { "load menu" }), journal);
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_EQ(stack.Get(), screen->GetScreenStack());
    EXPECT_TRUE(IsChildOfApp(screen.Get()));
    EXPECT_EQ(static_cast<wf::Responder*>(screen.Get()), app.GetKeyResponder());
    EXPECT_EQ(screen.Get(), stack->Top());
    EXPECT_EQ(&app, stack->GetRoot());

    // The pop's first line is written while all three references still exist, hence refCount=3.
    // The second names the screen by address alone.
    log.Clear();
    stack->Pop();
    EXPECT_TRUE(log.Has("INFO: --< pop from stack(1) screen " + described + " (refCount=3)"));
    EXPECT_TRUE(log.Has("INFO: <== OK popped (0) screen [" + screen->AddressText() + "]"));
    EXPECT_EQ(static_cast<wf::Responder*>(&app), app.GetKeyResponder());
    EXPECT_TRUE(IsChildOfApp(screen.Get())) << "popped screens stay drawn until destroyed";
}

TEST_F(ScreenStackTest, PushTable)
{
    struct Case {
        const char* name;
        int bottomZ;
        int topZ;
        // The pushed screen's z on the stack, and after it left (the stack
        // never puts an assigned z back).
        int zOnStack;
        int zAfterPop;
        // A z the script sets while the screen is on the stack (< 0: none).
        int scriptZ;
    };
    // A z of 0 counts as unassigned and becomes the z of the screen below plus one: over 4 it
    // turns into 4 + 1 = 5. Any other z is kept, even when it is lower, so 5 over 7 stays 5 and is
    // drawn underneath.
    const Case cases[] = {
        { "z 0 over z 0 becomes 1 and keeps it", 0, 0, 1, 1, -1 },
        { "z 0 over z 4 becomes 5", 4, 0, 5, 5, -1 },
        { "z 5 over z 7 keeps 5", 7, 5, 5, 5, -1 },
        { "a z the script set is kept", 0, 0, 1, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the two pointers, so it drains after they have let go of their screens.
        ph::AutoreleasePool phase;
        ph::Pointer<RecordingScreen> bottom = MakeScreen("bottom", c.bottomZ);
        ph::Pointer<RecordingScreen> top = MakeScreen("top", c.topZ);
        ASSERT_TRUE(stack->Push(bottom.Get()));
        ASSERT_TRUE(stack->Push(top.Get()));
        EXPECT_EQ(c.zOnStack, top->GetZ());
        EXPECT_TRUE(bottom->IsPaused());
        EXPECT_FALSE(top->IsPaused());
        EXPECT_EQ(static_cast<wf::Responder*>(top.Get()), app.GetKeyResponder()) << "even when drawn below";
        // The same update reaches both screens, but the paused one does not count it. After the
        // pop a second update brings the bottom screen to 1.
        app.UpdateChildren(0.1f);
        EXPECT_EQ(0, bottom->updates) << "the covered screen stands still";
        EXPECT_EQ(1, top->updates);
        if (c.scriptZ >= 0)
            top->SetZ(c.scriptZ);
        stack->Pop();
        EXPECT_EQ(c.zAfterPop, top->GetZ());
        EXPECT_FALSE(bottom->IsPaused());
        app.UpdateChildren(0.1f);
        EXPECT_EQ(1, bottom->updates);
        EXPECT_EQ(static_cast<wf::Responder*>(bottom.Get()), app.GetKeyResponder());
        stack->Clear();
        // Clear detaches the screens it removes, but the popped top is still a child of the
        // application and would otherwise be carried into the next case.
        app.ClearChildren();
    }
}

TEST_F(ScreenStackTest, LoadRunsUntilItSucceedsThenNeverAgain)
{
    ph::Pointer<RecordingScreen> screen = MakeScreen("level");
    screen->loadResult = false;
    LogCapture log;
    EXPECT_FALSE(stack->Push(screen.Get()));
    EXPECT_FALSE(stack->Push(screen.Get()));
    EXPECT_EQ(0, stack->GetScreenCount());
    EXPECT_FALSE(log.Contains("OK pushed"));
    // A failed load leaves no trace: the screen has no parent and nobody but the test holds a
    // reference.
    EXPECT_EQ(nullptr, screen->Parent());
    EXPECT_EQ(1, screen->GetCount());
    screen->loadResult = true;
    EXPECT_TRUE(stack->Push(screen.Get()));
    stack->Pop();
    EXPECT_TRUE(stack->Push(screen.Get()));
    // Two failed loads and one successful one make three entries. The last push adds none, because
    // the screen is already loaded, so the journal ends with the pop's "leave level".
    EXPECT_EQ((std::vector<std::string> { "load level", "load level", "load level", "leave level" }), journal);
}

TEST_F(ScreenStackTest, RefusedPushesChangeNothing)
{
    ph::Pointer<RecordingScreen> screen = MakeScreen("once");
    ASSERT_TRUE(stack->Push(screen.Get()));
    // The temporary pointer dies with this statement; the references taken by the push keep the
    // screen alive.
    ASSERT_TRUE(stack->Push(MakeScreen("other").Get()));
    int updates = app.inputTargetUpdates;
    LogCapture log;
    EXPECT_FALSE(stack->Push(nullptr));
    EXPECT_TRUE(log.Has("WARN: push of a null screen ignored"));
    EXPECT_FALSE(stack->Push(screen.Get()));
    EXPECT_TRUE(log.Has("WARN: screen " + screen->Describe() + " is already on a screen stack; push refused"));
    EXPECT_EQ(2, stack->GetScreenCount());
    EXPECT_EQ(updates, app.inputTargetUpdates);
    EXPECT_TRUE(screen->IsPaused()) << "still covered";
    stack->Pop();
    stack->Pop();
    EXPECT_EQ(0, stack->GetScreenCount());
    EXPECT_EQ(nullptr, stack->Top());
    // Popping an empty stack has to be harmless; the test passes if this returns.
    stack->Pop();
}

TEST_F(ScreenStackTest, RemovingFromTheMiddleLeavesTheOthersAlone)
{
    ph::Pointer<RecordingScreen> a = MakeScreen("a");
    ph::Pointer<RecordingScreen> b = MakeScreen("b");
    ph::Pointer<RecordingScreen> c = MakeScreen("c");
    for (Screen* s : { a.Get(), b.Get(), c.Get() })
        ASSERT_TRUE(stack->Push(s));
    b->Unload();
    EXPECT_EQ(2, stack->GetScreenCount());
    EXPECT_TRUE(a->IsPaused());
    EXPECT_TRUE(b->IsPaused()) << "not resumed: it was not the top";
    EXPECT_FALSE(c->IsPaused());
    EXPECT_EQ(c.Get(), stack->Top());
    EXPECT_EQ(static_cast<wf::Responder*>(c.Get()), app.GetKeyResponder());
    EXPECT_TRUE(b->IsLoaded());
    // The screen is off the stack by now, so a second Unload must not take another one with it.
    b->Unload();
    EXPECT_EQ(2, stack->GetScreenCount());
}

TEST_F(ScreenStackTest, ALeaveHookThatUnloadsItsOwnScreenCountsOnce)
{
    ph::Pointer<RecordingScreen> a = MakeScreen("a");
    ph::Pointer<RecordingScreen> b = MakeScreen("b");
    ASSERT_TRUE(stack->Push(a.Get()));
    ASSERT_TRUE(stack->Push(b.Get()));
    // The hook runs in the middle of the pop and asks for the same removal again. The screen must
    // still be taken off once and logged once, and the screen below must be resumed.
    b->onLeave = [&] {
        b->onLeave = nullptr;
        b->Unload();
    };
    LogCapture log;
    stack->Pop();
    EXPECT_EQ(1, stack->GetScreenCount());
    EXPECT_EQ(a.Get(), stack->Top());
    EXPECT_FALSE(a->IsPaused());
    int popped = 0;
    for (const std::string& line : log.Lines())
        popped += line.find("OK popped") != std::string::npos;
    EXPECT_EQ(1, popped);
}

TEST_F(ScreenStackTest, ClearLeavesTopFirstAndUpdatesTheInputTargetOnce)
{
    ph::Pointer<RecordingScreen> a = MakeScreen("a");
    ph::Pointer<RecordingScreen> b = MakeScreen("b");
    ph::Pointer<RecordingScreen> c = MakeScreen("c");
    for (Screen* s : { a.Get(), b.Get(), c.Get() })
        ASSERT_TRUE(stack->Push(s));
    // Each screen leaves while it is still the listed top.
    std::vector<std::string> listed;
    // A screen is noted as "top" only if the stack lists it as top and its own link still points
    // to that stack, so the hook sees both sides before either is undone.
    auto noteListed = [&](Screen* s) {
        listed.push_back(s->GetName() + (stack->Top() == s && s->GetScreenStack() == stack.Get() ? " top" : " gone"));
    };
    c->onLeave = [&] { noteListed(c.Get()); };
    // A leave hook that changes the stack while it is being cleared.
    b->onLeave = [&] {
        noteListed(b.Get());
        a->Unload();
    };
    journal.clear();
    int updates = app.inputTargetUpdates;
    LogCapture log;
    stack->Clear();
    // The entry for b is written before its hook runs, so "leave a", caused by that hook, comes
    // after it. The list below has no line for a, since a has no hook.
    EXPECT_EQ((std::vector<std::string> { "leave c", "leave b", "leave a" }), journal);
    EXPECT_EQ((std::vector<std::string> { "c top", "b top" }), listed);
    EXPECT_EQ(0, stack->GetScreenCount());
    EXPECT_EQ(updates + 2, app.inputTargetUpdates) << "the hook's removal, then Clear's own";
    EXPECT_EQ(static_cast<wf::Responder*>(&app), app.GetKeyResponder());
    // The values given on pushing stay after the clear: 0 for the first, then 0 + 1 and 1 + 1.
    EXPECT_EQ((std::vector<int> { 0, 1, 2 }), (std::vector<int> { a->GetZ(), b->GetZ(), c->GetZ() }));
    EXPECT_EQ(nullptr, b->Parent());
    EXPECT_EQ(nullptr, c->Parent());
    EXPECT_TRUE(IsChildOfApp(a.Get())) << "removed by the hook, as a removal leaves it";
    EXPECT_TRUE(a->IsPaused()) << "a removal from the middle resumes nothing";
    EXPECT_GE(log.Find("OK popped"), 0);
}

TEST_F(ScreenStackTest, DestructionClearsWithoutTouchingTheOwnersInput)
{
    ph::Pointer<RecordingScreen> a = MakeScreen("a");
    ASSERT_TRUE(stack->Push(a.Get()));
    int updates = app.inputTargetUpdates;
    // With the pointer cleared by hand, Reset runs the destructor's clearing. Screens still leave
    // and lose their parent and stack link, but unlike Clear it must not ask the application to
    // update its input target. TearDown repeats both steps on pointers that are already empty.
    app.stack = nullptr;
    stack.Reset();
    EXPECT_EQ(updates, app.inputTargetUpdates);
    EXPECT_EQ(nullptr, a->Parent());
    EXPECT_EQ(nullptr, a->GetScreenStack());
    EXPECT_EQ("leave a", journal.back());
}

} // namespace
