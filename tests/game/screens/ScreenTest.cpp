/*
 * Checks what a Screen does by itself: finding elements by name, creating sprites, passing events
 * on, fading and logging its creation and deletion. The fade tests advance time by calling
 * UpdateChildren on the application with fixed steps. They watch the screen through a weak
 * pointer, which does not keep it alive. Nested autorelease pools fix the moment at which deferred
 * references go, so the place of each closing brace is part of what is tested.
 */
#include "game/screens/Screen.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/animation/Animator.h"
#include "framework/animation/Timer.h"
#include "framework/tree/Element.h"
#include "framework/tree/InputEvent.h"
#include "framework/tree/SpriteElement.h"
#include "game/ScreenFixtures.h"
#include "game/screens/ScreenStack.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using screen_fixtures::RecordingScreen;
using screen_fixtures::StackApplication;
using testing_support::LogCapture;

// Counts the clicks that reach the screen itself.
class ClickScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    // Returning true marks the event as handled, so it goes no further than the screen.
    bool LeftMouseDown(wf::InputEvent*) override
    {
        ++clicks;
        return true;
    }
    int clicks = 0;
};

// The caller gets the sole reference. Parents take their own on Add, which lets the tests pass a
// temporary straight into it.
ph::Pointer<wf::Element> MakeElement(const char* name)
{
    ph::Pointer<wf::Element> element(new wf::Element, ph::adopt);
    element->SetName(name);
    return element;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 4;
        stack.Adopt(new ScreenStack(&app));
        app.stack = stack.Get();
    }
    void TearDown() override
    {
        app.stack = nullptr;
        stack.Reset();
    }
    ph::Pointer<RecordingScreen> MakeScreen(const char* name)
    {
        return ph::Pointer<RecordingScreen>(new RecordingScreen(name, journal), ph::adopt);
    }

    // Outlives the members below, so releases made while they are destroyed still find an open
    // pool.
    ph::AutoreleasePool pool;
    StackApplication app;
    ph::Pointer<ScreenStack> stack;
    std::vector<std::string> journal;
};

TEST_F(ScreenTest, SearchTable)
{
    // main: [alpha [alpha_one], tick (a timer), beta_one]
    ph::Pointer<RecordingScreen> screen = MakeScreen("main");
    ph::Pointer<wf::Element> alpha = MakeElement("alpha");
    ph::Pointer<wf::Element> alphaOne = MakeElement("alpha_one");
    ph::Pointer<wf::Element> betaOne = MakeElement("beta_one");
    ph::Pointer<wf::Timer> tick(new wf::Timer, ph::adopt);
    tick->SetName("tick");
    alpha->Add(alphaOne.Get());
    screen->Add(alpha.Get());
    screen->Add(tick.Get());
    screen->Add(betaOne.Get());
    struct Case {
        const char* text;
        wf::Element* found;
    };
    // The text may stand anywhere in a name, case matters, and children are tried before their
    // parent. So "alpha" finds alpha_one although alpha itself matches too, and "one" stops at
    // alpha_one before reaching beta_one. "ain" fits no child and falls back to the screen, named
    // "main". The empty text fits every name and gives the first leaf.
    const Case cases[] = {
        { "", alphaOne.Get() },
        { "one", alphaOne.Get() },
        { "alp", alphaOne.Get() },
        { "alpha", alphaOne.Get() },
        { "beta", betaOne.Get() },
        { "ain", screen.Get() },
        { "ALPHA", nullptr },
        { "tick", nullptr },
        { "zzz", nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, screen->FindFirstElementByString(c.text)) << "'" << c.text << "'";

    EXPECT_EQ(alphaOne.Get(), screen->GetElementByName("alpha_one"));
    EXPECT_EQ(betaOne.Get(), screen->GetElementByName("beta_one"));
    EXPECT_EQ(nullptr, screen->GetElementByName("tick")) << "a timer is no element";
    // The lookup by name wants the whole name; the beginning of "alpha_one" is not enough.
    EXPECT_EQ(nullptr, screen->GetElementByName("alpha_"));

    // Without children, the screen itself is the first match.
    ph::Pointer<RecordingScreen> empty = MakeScreen("lonely");
    EXPECT_EQ(empty.Get(), empty->FindFirstElementByString(""));
}

TEST_F(ScreenTest, SearchGivesUpAfterItsBudget)
{
    ph::Pointer<RecordingScreen> screen = MakeScreen("wide");
    // Child 0 is "first", child 10000 is "last", and the 9999 between them match neither text. The
    // text search must give up before it gets to the 10001st child.
    for (int i = 0; i < 10001; ++i)
        screen->Add(MakeElement(i == 0 ? "first" : i == 10000 ? "last" : "leaf").Get());
    EXPECT_NE(nullptr, screen->FindFirstElementByString("first"));
    EXPECT_NE(nullptr, screen->GetElementByName("last")) << "the name lookup has no budget";
    EXPECT_EQ(nullptr, screen->FindFirstElementByString("last"));
}

TEST_F(ScreenTest, CreateObjectTakesDegreesAndPassesEventsToTheScreen)
{
    ph::Pointer<ClickScreen> screen(new ClickScreen("board", journal), ph::adopt);
    wf::SpriteElement* sprite = nullptr;
    {
        // Draining this pool drops the creation reference, after which the screen's own reference
        // is what keeps the raw pointer valid.
        ph::AutoreleasePool phase;
        sprite = screen->CreateObject("piece", nullptr, 10, 20, 3, 180, 2, 0.5f);
        EXPECT_EQ(2, sprite->GetCount()) << "the screen's and the pool's";
    }
    EXPECT_EQ(1, sprite->GetCount());
    EXPECT_EQ(screen.Get(), sprite->Parent());
    EXPECT_EQ("piece", sprite->GetName());
    // 180 degrees went in and pi comes out: the sprite stores radians.
    EXPECT_FLOAT_EQ(3.1415927f, sprite->GetAngle());
    EXPECT_FLOAT_EQ(10, sprite->GetX());
    EXPECT_FLOAT_EQ(20, sprite->GetY());
    EXPECT_EQ(3, sprite->GetZ());
    EXPECT_FLOAT_EQ(2, sprite->GetScaleX());
    EXPECT_FLOAT_EQ(0.5f, sprite->GetScaleY());
    EXPECT_EQ(static_cast<wf::Responder*>(screen.Get()), sprite->GetNextResponder());

    wf::InputEvent click(1, 1, wf::InputEvent::LeftMouseDown, 0, 1, 0, 0);
    // Dispatch starts at the sprite, which does not take the click, and goes on to its next
    // responder, the screen.
    app.DispatchToResponders(sprite, &click, &wf::Responder::LeftMouseDown);
    EXPECT_EQ(1, screen->clicks);
    // A point far outside anything drawn still hits, as a screen accepts every position.
    EXPECT_TRUE(screen->HitTest(-5000, 99999));
}

TEST_F(ScreenTest, FadeOutLeavesAtOnceAndDestroysAfterAQuarterSecond)
{
    ph::WeakPointer<Screen> watched;
    std::string address;
    {
        ph::AutoreleasePool phase;
        ph::Pointer<RecordingScreen> below = MakeScreen("below");
        ph::Pointer<RecordingScreen> screen = MakeScreen("fading");
        ASSERT_TRUE(stack->Push(below.Get()));
        ASSERT_TRUE(stack->Push(screen.Get()));
        // Covered, so stopped: the fade must still run.
        ASSERT_TRUE(stack->Push(MakeScreen("over").Get()));
        ASSERT_TRUE(screen->IsPaused());
        // Kept as text because the deletion line is compared when the screen no longer exists.
        address = screen->AddressText();
        watched = screen.Get();
        // The screen leaves the stack and runs again within this call, while the opacity is still
        // 1; it changes with the updates that follow.
        screen->FadeOut();
        EXPECT_FALSE(stack->Contains(screen.Get()));
        EXPECT_EQ(nullptr, screen->GetScreenStack());
        EXPECT_FALSE(screen->IsPaused());
        EXPECT_FLOAT_EQ(1, screen->GetOpacity());
    }
    journal.clear();
    // The local pointers and the pool are gone, so the screen now lives on as a child of the
    // application.
    Screen* screen = watched.Get();
    ASSERT_NE(nullptr, screen) << "still the application's child";
    LogCapture log;
    {
        ph::AutoreleasePool frame;
        // Half of the quarter second has passed: 1 - 0.125 / 0.25 = 0.5.
        app.UpdateChildren(0.125f);
        EXPECT_FLOAT_EQ(0.5f, screen->GetOpacity());
    }
    {
        // The second step ends the fade and detaches the screen. This pool still holds it, so it
        // can be read up to the closing brace; after that the weak pointer is null.
        ph::AutoreleasePool frame;
        app.UpdateChildren(0.125f);
        EXPECT_TRUE(screen->IsDead());
        EXPECT_EQ(nullptr, screen->Parent());
    }
    EXPECT_TRUE(watched.IsNull());
    EXPECT_TRUE(log.Has("INFO: --- deleted Screen [" + address + "] {fading}"));
    EXPECT_EQ(2, stack->GetScreenCount());
}

TEST_F(ScreenTest, FadeOutHoldsTheScreenWhenTheStackHadTheLastReference)
{
    ph::WeakPointer<Screen> watched;
    {
        ph::AutoreleasePool phase;
        ph::Pointer<RecordingScreen> screen = MakeScreen("held by the stack");
        ASSERT_TRUE(stack->Push(screen.Get()));
        watched = screen.Get();
        // With the application's reference gone and the local one dropped at the brace, the
        // stack's is the last, as the count of 1 below confirms.
        app.Remove(screen.Get());
    }
    Screen* screen = watched.Get();
    ASSERT_NE(nullptr, screen);
    ASSERT_EQ(1, screen->GetCount());
    {
        ph::AutoreleasePool phase;
        // Leaving the stack gives up that last reference while the screen's own method is running.
        // The screen has to survive until the call returns, and is gone once the pool drains.
        screen->FadeOut();
        EXPECT_EQ(0, stack->GetScreenCount());
    }
    EXPECT_TRUE(watched.IsNull());
}

TEST_F(ScreenTest, FadeOutOffTheStackStillFadesAndFadeInRuns)
{
    ph::WeakPointer<Screen> watched;
    {
        ph::AutoreleasePool phase;
        ph::Pointer<RecordingScreen> screen = MakeScreen("loose");
        // Added directly to the application, so it is updated without ever being on a stack.
        app.Add(screen.Get());
        screen->FadeIn();
        EXPECT_FLOAT_EQ(0, screen->GetOpacity());
        app.UpdateChildren(0.125f);
        EXPECT_FLOAT_EQ(0.5f, screen->GetOpacity());
        app.UpdateChildren(0.125f);
        EXPECT_FLOAT_EQ(1, screen->GetOpacity());
        screen->FadeOut();
        watched = screen.Get();
    }
    // Three steps make 0.375 seconds, more than the fade's 0.25, and the last one runs after the
    // screen has gone.
    for (int i = 0; i < 3; ++i) {
        ph::AutoreleasePool frame;
        app.UpdateChildren(0.125f);
    }
    EXPECT_TRUE(watched.IsNull());
    EXPECT_TRUE(journal.empty()) << "no stack, so no leave";
}

TEST_F(ScreenTest, LifeLinesAndStackLinkWarnings)
{
    // Made before the screen, so that the creation line is captured too.
    LogCapture log;
    std::string address;
    {
        ph::Pointer<RecordingScreen> screen = MakeScreen("menu");
        address = screen->AddressText();
        screen->SetScreenStack(nullptr);
        EXPECT_EQ(nullptr, screen->GetScreenStack());
    }
    // "0x" and at least eight uppercase hex digits: 0x0012ABCD fits, 0x12abcd does not.
    EXPECT_TRUE(std::regex_match(address, std::regex("0x[0-9A-F]{8,}"))) << address;
    EXPECT_TRUE(log.Has("INFO: +++ created Screen [" + address + "] {menu}"));
    EXPECT_TRUE(log.Has("WARN: clearing screen stack for menu"));
    EXPECT_TRUE(log.Has("WARN: getting screen stack from menu"));
    EXPECT_TRUE(log.Has("INFO: --- deleted Screen [" + address + "] {menu}"));
}

} // namespace
