/*
 * Checks a GUI element's world rectangle, hit test, mouse flags, handler results and action
 * ownership on elements built by hand, with no application running. World bounds and hits reflect
 * the last UpdateTransform, so the geometry tests run that pass themselves, parent before child,
 * before they look at either. The mouse handlers are called directly with an event, and the flags
 * they leave are read back.
 */
#include "framework/gui/GUIElement.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/Element.h"
#include "framework/tree/InputEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ph::Vec2;

// A GUI element of local bounds (0, 0, 100, 20) at (50, 50), scale (2, 1).
ph::Pointer<wf::GUIElement> MakeScaledElement()
{
    ph::Pointer<wf::GUIElement> e = ph::AdoptPointer(new wf::GUIElement);
    e->SetBounds(0, 0, 100, 20);
    e->SetScaleXY(2, 1);
    e->SetXY(50, 50);
    // No transform pass has run yet; callers need one before they read world bounds or test a hit.
    return e;
}

TEST(GUIElementTest, WorldBoundsAndHitTable)
{
    struct Case {
        const char* name;
        float parentScale;
        float angle;
        // The origin is the position times the parent's scale, and the size is the local size
        // times the element's own scale alone. With a parent scale of 2 the origin is (100, 100)
        // but the width is still 100 * 2 = 200, so the right edge lies at 300.
        ph::Rect bounds;
        // The far corner of the rectangle, which still counts as inside. In the rotated case a
        // rectangle that really turned would run down to y = 250 and not cover (250, 70), so this
        // hit shows that only the origin is turned.
        Vec2 hit;
        Vec2 miss;
    };
    const float quarter = 3.14159265f / 2;
    const Case cases[] = {
        { "plain parent", 1, 0, ph::Rect(50, 50, 200, 20), Vec2(250, 70), Vec2(251, 70) },
        // The parent's scale moves the origin but keeps the size.
        { "parent scaled twice", 2, 0, ph::Rect(100, 100, 200, 20), Vec2(300, 120), Vec2(301, 120) },
        // Rotated a quarter turn clockwise about its hot spot (the local
        // origin), the origin stays; the rectangle stays axis-aligned.
        { "rotated", 1, quarter, ph::Rect(50, 50, 200, 20), Vec2(250, 70), Vec2(49, 70) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the elements, so it outlives them in each pass.
        ph::AutoreleasePool pool;
        ph::Pointer<wf::Element> parent = ph::AdoptPointer(new wf::Element);
        parent->SetScale(c.parentScale);
        ph::Pointer<wf::GUIElement> e = MakeScaledElement();
        e->SetAngle(c.angle);
        parent->Add(e.Get());
        parent->UpdateTransform(1);
        e->UpdateTransform(1);
        const ph::Rect& b = e->GetWorldBounds();
        // The origin goes through the rotation's sine and cosine and needs a tolerance; the size
        // is only scaled.
        EXPECT_NEAR(c.bounds.minX(), b.minX(), 1e-3);
        EXPECT_NEAR(c.bounds.minY(), b.minY(), 1e-3);
        EXPECT_FLOAT_EQ(c.bounds.width(), b.width());
        EXPECT_FLOAT_EQ(c.bounds.height(), b.height());
        EXPECT_TRUE(e->HitTest(c.hit.x, c.hit.y));
        EXPECT_FALSE(e->HitTest(c.miss.x, c.miss.y));
    }
}

TEST(GUIElementTest, RotationMovesTheOriginOfABoundsNotAtTheHotSpot)
{
    ph::Pointer<wf::GUIElement> e = ph::AdoptPointer(new wf::GUIElement);
    e->SetBounds(10, 0, 100, 20);
    e->SetXY(50, 50);
    e->SetAngle(3.14159265f / 2);
    e->UpdateTransform(1);
    // (10, 0) turned a quarter clockwise on screen lands at (0, 10).
    EXPECT_NEAR(50, e->GetWorldBounds().minX(), 1e-3);
    // The turned corner (0, 10) plus the position (50, 50) gives (50, 60); a corner left unturned
    // would give (60, 50).
    EXPECT_NEAR(60, e->GetWorldBounds().minY(), 1e-3);
    EXPECT_FLOAT_EQ(100, e->GetWorldBounds().width());
}

TEST(GUIElementTest, SetBoundsReachesTheWorldBoundsAtTheNextPass)
{
    ph::Pointer<wf::GUIElement> e = MakeScaledElement();
    e->UpdateTransform(1);
    e->SetBounds(0, 0, 10, 10);
    e->UpdateTransform(2);
    // The new width 10 times the scale 2 gives 20, so the right edge is 50 + 20 = 70 and the
    // bottom edge 50 + 10 = 60.
    EXPECT_FLOAT_EQ(20, e->GetWorldBounds().width());
    EXPECT_TRUE(e->HitTest(70, 60));
    EXPECT_FALSE(e->HitTest(71, 60));
}

// A disabled element refuses the four button calls but still answers true to enter and exit.
TEST(GUIElementTest, ResponderTable)
{
    using Op = bool (wf::Responder::*)(wf::InputEvent*);
    struct Case {
        const char* name;
        Op op;
        bool enabledResult;
        bool disabledResult;
    };
    const Case cases[] = {
        { "left down", &wf::Responder::LeftMouseDown, true, false },
        { "left up", &wf::Responder::LeftMouseUp, true, false },
        { "right down", &wf::Responder::RightMouseDown, true, false },
        { "right up", &wf::Responder::RightMouseUp, true, false },
        { "enter", &wf::Responder::MouseEnter, true, true },
        { "exit", &wf::Responder::MouseExit, true, true },
    };
    // One move event serves the button calls as well, so the results rest on the method called and
    // the enabled state, not on the event's type.
    wf::InputEvent event(0, 0, wf::InputEvent::MouseMove, 0, -1, -1, 0);
    for (const Case& c : cases) {
        for (bool enabled : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? " enabled" : " disabled"));
            // A new element for each call, so no press or over state carries over from the one
            // before.
            ph::Pointer<wf::GUIElement> e = ph::AdoptPointer(new wf::GUIElement);
            e->SetEnabled(enabled);
            wf::Responder* r = e.Get();
            EXPECT_EQ(enabled ? c.enabledResult : c.disabledResult, (r->*c.op)(&event));
        }
    }
}

TEST(GUIElementTest, FlagsFollowTheMouse)
{
    ph::Pointer<wf::GUIElement> e = ph::AdoptPointer(new wf::GUIElement);
    wf::InputEvent event(0, 0, wf::InputEvent::LeftMouseDown, 0, 1, -1, 0);
    e->MouseEnter(&event);
    EXPECT_TRUE(e->IsOver());
    e->LeftMouseDown(&event);
    e->RightMouseDown(&event);
    EXPECT_TRUE(e->IsLeftPressed());
    EXPECT_TRUE(e->IsRightPressed());
    // Leaving forgets both presses: a release elsewhere is no click.
    e->MouseExit(&event);
    EXPECT_FALSE(e->IsOver());
    EXPECT_FALSE(e->IsLeftPressed());
    EXPECT_FALSE(e->IsRightPressed());
    // The other way to end a press: the release itself clears the flag, without an exit.
    e->LeftMouseDown(&event);
    e->LeftMouseUp(&event);
    EXPECT_FALSE(e->IsLeftPressed());
}

TEST(GUIElementTest, ActionIsRetainedAndReplaced)
{
    ph::Pointer<wf::GUIElement> e = ph::AdoptPointer(new wf::GUIElement);
    ph::Pointer<wf::GUIElement::Action> first = ph::AdoptPointer(new wf::GUIElement::Action);
    e->SetAction(first.Get());
    EXPECT_EQ(first.Get(), e->GetAction());
    // One reference is held by first and one by the element.
    EXPECT_EQ(2, first->GetCount());
    // Setting the action it already holds must not add a reference, or the action would never be
    // freed.
    e->SetAction(first.Get());
    EXPECT_EQ(2, first->GetCount());
    // A null action gives back the element's reference and leaves first as the only owner.
    e->SetAction(nullptr);
    EXPECT_EQ(1, first->GetCount());
    EXPECT_EQ(nullptr, e->GetAction());
}

} // namespace
