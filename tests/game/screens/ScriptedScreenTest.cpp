/*
 * Defines Lua classes derived from Screen and checks how a ScriptedScreen calls their methods,
 * falls back to its defaults and shares ownership with the script. Most tests run a piece of
 * script, fetch the screen from a Lua global and call its C++ handlers as the engine would.
 * Results come back as return values, as numbers in Lua globals or as logged errors. The script VM
 * must outlive every screen, so the fixture takes its objects down in a fixed order.
 */
#include "game/screens/ScriptedScreen.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/animation/Animator.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InputEvent.h"
#include "game/ScreenFixtures.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>

namespace {

using screen_fixtures::StackApplication;
using testing_support::LogCapture;

// The function registered with luabind has no access to the fixture, so the current stack is kept
// in this static. The returned reference lets SetUp set it and TearDown clear it.
ScreenStack*& TestStack()
{
    static ScreenStack* stack = nullptr;
    return stack;
}

ScreenStack* GetTestStack()
{
    return TestStack();
}

class ScriptedScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 2;
        L = testing_support::OpenScriptState();
        ASSERT_NE(nullptr, L);
        // The script classes have to be known before any script derives from Screen or calls a
        // method on the stack it gets from GetTestStack.
        screen_fixtures::RegisterScreenClasses(L);
        luabind::module(L)[luabind::def("GetTestStack", &GetTestStack)];
        app = std::make_unique<StackApplication>();
        stack.Adopt(new ScreenStack(app.get()));
        app->stack = stack.Get();
        TestStack() = stack.Get();
        // Separate from the fixture's member order: TearDown can drain it after the stack is gone
        // but before the application closes the VM.
        pool = std::make_unique<ph::AutoreleasePool>();
    }
    void TearDown() override
    {
        // The stack's screens leave the application into the open pool.
        TestStack() = nullptr;
        app->stack = nullptr;
        stack.Reset();
        // Drains while the VM is still open, because the scripted screens released here have a Lua
        // part.
        pool.reset();
        // Closes the script VM, after every screen went.
        app.reset();
    }

    // A failing assert inside the script makes DoString fail and so fails the test. ASSERT_TRUE
    // returns from this helper alone, so the calling test still runs on.
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }
    // The pointer is borrowed. Use it while the global or the engine still holds the screen, not
    // after the clean-up script has run.
    ScriptedScreen* Global(const char* name)
    {
        return luabind::object_cast<ScriptedScreen*>(luabind::globals(L)[name]);
    }
    int Number(const char* name) { return luabind::object_cast<int>(luabind::globals(L)[name]); }
    // Lua frees an object with a finalizer in a later cycle than the one that runs the finalizer,
    // so a single pass would not be enough.
    void Collect()
    {
        for (int i = 0; i < 3; ++i)
            wf::ScriptVM::GetInstance().CollectGarbage();
    }

    lua_State* L = nullptr;
    std::unique_ptr<StackApplication> app;
    ph::Pointer<ScreenStack> stack;
    std::unique_ptr<ph::AutoreleasePool> pool;
};

TEST_F(ScriptedScreenTest, HandlerTable)
{
    struct Case {
        const char* name;
        // The body of every handler.
        const char* body;
        bool handled;
        // The end of the expected error line, after the handler's name; null means that nothing
        // may be logged.
        const char* line;
    };
    // The handler has to return a real boolean. Lua treats 1 as true in a condition, but here it
    // fails the cast and counts as not handled, and nil is an error too rather than a quiet false.
    const Case cases[] = {
        { "true", "return true", true, nullptr },
        { "false", "return false", false, nullptr },
        { "1 is no boolean", "return 1", false, " cast failed error" },
        { "nil is no boolean", "return nil", false, " cast failed error" },
        { "raising", "error('boom')", false, " runtime error" },
    };
    const char* handlers[]
        = { "onLeftMouseDown", "onLeftMouseUp", "onRightMouseDown", "onRightMouseUp", "onKeyDown", "onKeyUp" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case defines Probe anew, with one body for all six handlers. The parameters are
        // "..." because mouse handlers receive two values and key handlers one.
        std::string code = "class 'Probe' (Screen)\nfunction Probe:__init() Screen.__init(self, 'probe') end\n";
        for (const char* h : handlers)
            code += std::string("function Probe:") + h + "(...) " + c.body + " end\n";
        Run(code + "probe = Probe()");
        ScriptedScreen* screen = Global("probe");
        wf::InputEvent mouse(3, 4, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
        wf::InputEvent key(0, 0, wf::InputEvent::KeyDown, 0, 65, 65, 0);
        // In the same order as the first four names in handlers, so index i means the same handler
        // in both arrays. The two key handlers are called separately.
        bool (ScriptedScreen::*mouseHandlers[])(wf::InputEvent*) = { &ScriptedScreen::LeftMouseDown,
            &ScriptedScreen::LeftMouseUp, &ScriptedScreen::RightMouseDown, &ScriptedScreen::RightMouseUp };
        LogCapture log;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.handled, (screen->*mouseHandlers[i])(&mouse)) << handlers[i];
        EXPECT_EQ(c.handled, screen->KeyDown(&key));
        EXPECT_EQ(c.handled, screen->KeyUp(&key));
        for (const char* h : handlers) {
            if (c.line) {
                EXPECT_TRUE(log.Has(std::string("ERROR: script call function ") + h + c.line)) << h;
            }
        }
        if (!c.line) {
            EXPECT_TRUE(log.Lines().empty());
        }
        // This screen was never pushed, so the script still owns a reference and hands it to the
        // open pool before dropping the global. Tests that push their screen from the script just
        // clear the global.
        Run("probe:Autorelease() probe = nil");
    }
}

TEST_F(ScriptedScreenTest, HandlersSeeTheEventsData)
{
    Run("class 'Seen' (Screen)\nfunction Seen:__init() Screen.__init(self, 'seen') end\n"
        "function Seen:onRightMouseUp(x, y) seenX, seenY = x, y return true end\n"
        "function Seen:onKeyUp(k) seenKey = k return true end\n"
        "seen = Seen()");
    ScriptedScreen* screen = Global("seen");
    // The script must receive 12 and 34 as x and y. For the key event it is the fifth argument,
    // 27, that arrives as k.
    wf::InputEvent mouse(12, 34, wf::InputEvent::RightMouseUp, 0, 2, 0, 0);
    wf::InputEvent key(0, 0, wf::InputEvent::KeyUp, 0, 27, 0, 0);
    EXPECT_TRUE(screen->RightMouseUp(&mouse));
    EXPECT_TRUE(screen->KeyUp(&key));
    EXPECT_EQ(12, Number("seenX"));
    EXPECT_EQ(34, Number("seenY"));
    EXPECT_EQ(27, Number("seenKey"));
    Run("seen:Autorelease() seen = nil");
}

TEST_F(ScriptedScreenTest, AClassWithoutMethodsRunsTheDefaults)
{
    // Pushing does not enter the screen, so the first Enter still returns true and the second
    // false. By default input handlers answer false, which lets the event go on, while onUpdate
    // answers true.
    Run("class 'Bare' (Screen)\nfunction Bare:__init() Screen.__init(self, 'bare') end\n"
        "bare = Bare()\n"
        "GetTestStack():Push(bare)\n"
        "assert(bare:Enter() == true) assert(bare:Enter() == false)\n"
        "assert(bare:onLeftMouseDown(1, 2) == false)\n"
        "assert(bare:onUpdate(0.1) == true) assert(Screen('plain'):onUpdate(0.1) == true)");
    ScriptedScreen* screen = Global("bare");
    EXPECT_EQ(screen, stack->Top());
    wf::InputEvent click(1, 1, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
    EXPECT_FALSE(screen->LeftMouseDown(&click));
    EXPECT_FALSE(screen->KeyDown(&click));
    Run("bare = nil");
}

TEST_F(ScriptedScreenTest, EnterAndLeaveAlternate)
{
    // Enter and Leave return true and call the hook only when they change the state. Leave before
    // any Enter does nothing, and repeats do nothing, so the six calls give two enters and one
    // leave. The screen is pushed while entered, and the pop below brings the second leave.
    Run("class 'Door' (Screen)\nfunction Door:__init() Screen.__init(self, 'door') end\n"
        "enters, leaves = 0, 0\n"
        "function Door:onEnter() enters = enters + 1 return true end\n"
        "function Door:onLeave() leaves = leaves + 1 return true end\n"
        "door = Door()\n"
        "assert(door:Leave() == false)\n"
        "assert(door:Enter() == true) assert(door:Enter() == false)\n"
        "assert(door:Leave() == true) assert(door:Leave() == false)\n"
        "assert(door:Enter() == true)\n"
        "GetTestStack():Push(door)");
    EXPECT_EQ(2, Number("enters"));
    EXPECT_EQ(1, Number("leaves"));
    stack->Pop();
    EXPECT_EQ(2, Number("leaves")) << "removal makes it leave";
    Run("door = nil");
}

TEST_F(ScriptedScreenTest, LoadErrorUsesTheDefaultAndPushes)
{
    // Two ways for a script's Load to go wrong. An error is logged and the default Load decides,
    // which succeeds, so the screen is pushed. A plain false is a valid answer and refuses the
    // push.
    Run("class 'Broken' (Screen)\nfunction Broken:__init() Screen.__init(self, 'broken') end\n"
        "function Broken:Load() error('no level data') end\n"
        "class 'Shy' (Screen)\nfunction Shy:__init() Screen.__init(self, 'shy') end\n"
        "function Shy:Load() return false end\n"
        "shy = Shy()");
    LogCapture log;
    Run("GetTestStack():Push(Broken())");
    EXPECT_TRUE(log.Has("ERROR: script call function Load runtime error"));
    ASSERT_NE(nullptr, stack->Top());
    EXPECT_EQ("broken", stack->Top()->GetName());
    Run("GetTestStack():Push(shy)");
    // Still just "broken": the refused screen did not join it.
    EXPECT_EQ(1, stack->GetScreenCount());
    EXPECT_EQ(2, Global("shy")->GetCount()) << "a refused push leaves the screen with the script";
    Run("shy:Autorelease() shy = nil");
}

TEST_F(ScriptedScreenTest, PlainAndEngineMadeScreensRunTheirDefaults)
{
    // Neither screen has a script class of its own. One is built directly from Screen, the other
    // is the replacement CreateScreen returns when the function it should call does not exist.
    Run("plain = Screen('x')\n"
        "assert(plain:Load() == true) assert(plain:onKeyDown(5) == false)\n"
        "assert(plain:onEnter() == true) plain:onUpdate(0.5)\n"
        "plain:FadeIn()\n"
        "null = CreateScreen('NoSuchFunction')\n"
        "assert(null:GetName() == 'NullScreen')");
    // Called from C++ this time, both must give the same defaults: input not handled, while Load,
    // Enter and Update succeed.
    for (const char* name : { "plain", "null" }) {
        SCOPED_TRACE(name);
        ScriptedScreen* screen = Global(name);
        wf::InputEvent click(1, 1, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
        EXPECT_FALSE(screen->LeftMouseDown(&click));
        EXPECT_FALSE(screen->KeyUp(&click));
        EXPECT_TRUE(screen->Load());
        EXPECT_TRUE(screen->Enter());
        EXPECT_TRUE(screen->Update(0.1f));
    }
    // The cast gives null for any other kind of child, so this also proves that the first child is
    // the fade's animator.
    EXPECT_NE(nullptr, dynamic_cast<wf::Animator*>(Global("plain")->GetChildAt(0))) << "the default FadeIn ran";
    Run("plain:Autorelease() plain = nil null = nil");
}

TEST_F(ScriptedScreenTest, AScreenHeldOnlyByTheEngineKeepsItsScriptPart)
{
    // No Lua variable refers to the new screen, so after the push nothing but the engine keeps it.
    Run("class 'Kept' (Screen)\nfunction Kept:__init(tag) Screen.__init(self, 'kept') self.tag = tag end\n"
        "keys = 0\n"
        "function Kept:onKeyDown(k) keys = keys + k return self.tag == 'mine' end\n"
        "GetTestStack():Push(Kept('mine'))");
    Collect();
    {
        ph::AutoreleasePool frame;
        // Collecting again must not take the script part away while the stack holds the screen.
        Collect();
    }
    ScriptedScreen* screen = static_cast<ScriptedScreen*>(stack->Top());
    ASSERT_NE(nullptr, screen);
    wf::InputEvent key(0, 0, wf::InputEvent::KeyDown, 0, 7, 0, 0);
    // True needs both the Lua method and the field tag, so it shows that the script part survived
    // whole. The handler also adds the key code: 0 + 7 = 7.
    EXPECT_TRUE(screen->KeyDown(&key));
    EXPECT_EQ(7, Number("keys"));

    ph::WeakPointer<Screen> watched(screen);
    {
        ph::AutoreleasePool frame;
        // The engine lets go here and the pool drains at the brace. The collection that follows
        // can then free the script part.
        stack->Clear();
    }
    Collect();
    EXPECT_TRUE(watched.IsNull()) << "gone with the engine's last reference";
}

TEST_F(ScriptedScreenTest, CreateScreenTable)
{
    Run("class 'Menu' (Screen)\nfunction Menu:__init() Screen.__init(self, 'menu') end\n"
        "function MakeMenu() return Menu() end\n"
        "function MakeNothing() return nil end\n"
        "function MakeNumber() return 5 end\n"
        "function MakeTrouble() error('bad') end\n"
        "NotAFunction = 3");
    struct Case {
        const char* function;
        // The name of the screen expected back, or null where CreateScreen itself must return
        // null.
        const char* name;
        const char* line;
    };
    // Returning nil is a valid way to say "no screen" and gives null. A value of the wrong type,
    // like 5, gives the NullScreen without an error line. A call that fails, because the function
    // raises, is missing or is no function, gives the NullScreen and logs the error.
    const Case cases[] = {
        { "MakeMenu", "menu", nullptr },
        { "MakeNothing", nullptr, nullptr },
        { "MakeNumber", "NullScreen", nullptr },
        { "MakeTrouble", "NullScreen", "ERROR: script call function MakeTrouble runtime error" },
        { "NoSuchFunction", "NullScreen", "ERROR: script call function NoSuchFunction runtime error" },
        { "NotAFunction", "NullScreen", "ERROR: script call function NotAFunction runtime error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        LogCapture log;
        ph::WeakPointer<Screen> watched;
        {
            ph::AutoreleasePool phase;
            // The result is already handed to the pool, so it is valid up to the end of this block
            // and needs no release.
            ScriptedScreen* screen = CreateScreen(c.function);
            if (!c.name) {
                EXPECT_EQ(nullptr, screen);
                continue;
            }
            ASSERT_NE(nullptr, screen);
            EXPECT_EQ(c.name, screen->GetName());
            watched = screen;
        }
        Collect();
        EXPECT_TRUE(watched.IsNull()) << "handed to the pool";
        if (c.line) {
            EXPECT_TRUE(log.Has(c.line));
        } else {
            EXPECT_FALSE(log.Contains("ERROR"));
        }
    }
}

TEST_F(ScriptedScreenTest, AnUpdateThatDestroysTheScreenSkipsItsChildren)
{
    // onUpdate returns nothing, yet Update must still report true as long as the screen lives. A
    // step longer than 1 makes the script destroy its own screen in mid-update.
    Run("class 'Brief' (Screen)\nfunction Brief:__init() Screen.__init(self, 'brief') end\n"
        "updates = 0\n"
        "function Brief:onUpdate(dt) updates = updates + 1 if dt > 1 then self:Destroy() end end\n"
        "brief = Brief()");
    ScriptedScreen* screen = Global("brief");
    ph::Pointer<wf::Animator> animator(new wf::Animator, ph::adopt);
    animator->SetKey(wf::AnimationTraceOpacity, 0, 0);
    animator->SetKey(wf::AnimationTraceOpacity, 4, 1);
    screen->Add(animator.Get());
    animator->Play();
    // The step of 0.5 passes through the script and then moves the child animator to 0.5.
    EXPECT_TRUE(screen->Update(0.5f));
    EXPECT_FLOAT_EQ(0.5f, animator->GetTime());
    // With a step of 2 the script destroys the screen, so Update reports false and skips the
    // children. The animator stays at 0.5 instead of going to 2.5.
    EXPECT_FALSE(screen->Update(2));
    EXPECT_FLOAT_EQ(0.5f, animator->GetTime());
    screen->Stop();
    app->Add(screen);
    // The script counted the two direct calls above. This update, made through the application,
    // must not reach it, so the count remains 2.
    app->UpdateChildren(0.1f);
    EXPECT_EQ(2, Number("updates")) << "a stopped or dead screen is not updated";
    Run("brief:Autorelease() brief = nil");
}

} // namespace
