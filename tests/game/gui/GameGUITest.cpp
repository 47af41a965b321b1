/*
 * Exercises the game's buttons, labels and panels in a small element tree: bounds, frames, hit
 * tests, cursors, colours and calls from Lua. Tests build elements in C++ or in a script, add them
 * to the fixture's root and run a pass before reading bounds, because layout follows from that
 * pass. Input is given by calling the mouse handlers directly. The application's cursor and mouse
 * and the cached font are shared by the elements of a test, so several tests check that an element
 * puts them back.
 */
#include "game/GameGUIFixture.h"

#include "framework/app/Cursor.h"
#include "framework/tree/InputEvent.h"
#include "game/gui/KestinGUIElement.h"
#include "game/gui/SimpleButton.h"
#include "game/gui/SimpleLabel.h"
#include "game/gui/SimplePanel.h"
#include "game/tasks/Event.h"
#include "render/Animation.h"
#include "render/Font.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Only the type and flags differ between the events used here. The result is a value, so callers
// keep it in a variable to pass its address. Inside this namespace the function hides the Event
// class of the same name; write ::Event to reach the class.
wf::InputEvent Event(int32_t type, int32_t flags = 0)
{
    return wf::InputEvent(0, 0, type, 0, 1, -1, flags);
}

// The current autorelease pool owns the cursor, so callers do not release it.
wf::Cursor* NamedCursor(const char* name)
{
    auto* cursor = ph::Autorelease(new wf::Cursor());
    cursor->SetName(name);
    return cursor;
}

class ButtonTest : public GameGUITest {
protected:
    void SetUp() override
    {
        GameGUITest::SetUp();
        // Four 100 x 40 frames, red, green, blue, grey from the top; the
        // top-left 10 x 10 of the red one is transparent.
        std::vector<uint32_t> pixels;
        const uint32_t colours[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080 };
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(y < 10 && x < 10 ? 0 : colours[y / 40]);
        WritePicture("button", 100, 160, pixels);
    }
    SimpleButton* MakeButton()
    {
        SimpleButton* button = CreateSimpleButton("b", "button.png");
        button->SetXY(100, 100);
        root->Add(button);
        // The pass comes after the button has its place and its parent, so the world bounds read
        // by the tests already include both.
        Pass();
        return button;
    }
};

TEST_F(ButtonTest, FourStackedFramesGiveTheBoundsAndHotSpot)
{
    SimpleButton* button = MakeButton();
    EXPECT_EQ(ph::Rect(0, 0, 100, 40), button->GetBounds());
    // The hot spot is the middle of one 100 x 40 frame. At position (100, 100) the top-left corner
    // is therefore (100 - 50, 100 - 20) = (50, 80).
    EXPECT_EQ(ph::Vec2(50, 20), button->GetCenter());
    // The hot spot lands at the position.
    EXPECT_EQ(ph::Rect(50, 80, 100, 40), button->GetWorldBounds());
    EXPECT_EQ(4, button->GetTexture()->GetFrames());
    // Two frames: half the image each.
    button->SetTexture("button.png", 0, 0, 1, 0);
    EXPECT_FLOAT_EQ(80, button->GetBounds().height());
}

TEST_F(ButtonTest, FrameTable)
{
    struct Case {
        const char* name;
        bool enabled, hoverFrames, over, pressed, switchMode, switchOn;
        int frame;
    };
    // The rows fix an order of precedence: disabled, then pressed, then hover if its frames are
    // on, then the switch state, then normal. In switch mode a press does not count by itself, so
    // a pressed button that is switched off shows frame 0.
    const Case cases[] = {
        { "normal", true, true, false, false, false, false, 0 },
        { "pressed", true, true, false, true, false, false, 1 },
        { "hover", true, true, true, false, false, false, 2 },
        { "pressed while over", true, true, true, true, false, false, 1 },
        { "hover frames off", true, false, true, false, false, false, 0 },
        { "disabled beats hover", false, true, true, false, false, false, 3 },
        { "disabled beats pressed", false, true, false, true, false, false, 3 },
        { "switched on", true, true, false, false, true, true, 1 },
        { "switched off while pressed", true, true, false, true, true, false, 0 },
        { "hover beats switched on", true, true, true, false, true, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleButton* button = MakeButton();
        button->SetHoverState(c.hoverFrames);
        button->SetSwitchMode(c.switchMode);
        button->SetSwitch(c.switchOn);
        wf::InputEvent e = Event(wf::InputEvent::LeftMouseDown);
        if (c.over)
            button->MouseEnter(&e);
        if (c.pressed)
            button->LeftMouseDown(&e);
        // Disabling comes after the mouse calls, because a disabled button turns a press down and
        // the "disabled beats" rows would then have nothing to beat.
        button->SetEnabled(c.enabled);
        // The frame is chosen in Update, so it is read only after this call.
        button->Update(0);
        EXPECT_EQ(c.frame, button->GetCurrentFrame());
        root->Remove(button);
    }
}

TEST_F(ButtonTest, NegativeFrameIndicesCountAsZero)
{
    SimpleButton* button = MakeButton();
    // With the negatives taken as 0, the highest index is the 1 for disabled, which gives two
    // frames.
    button->SetTexture("button.png", -1, -5, -2, 1);
    EXPECT_EQ(2, button->GetTexture()->GetFrames());
    EXPECT_FLOAT_EQ(80, button->GetBounds().height());
}

TEST_F(ButtonTest, FrameIndicesAreBoundedByTheTextureRows)
{
    struct Case {
        const char* name;
        int normal, pressed, hover, disabled;
        int frames;
        int pressedFrame;
        bool logged;
    };
    // The picture is 160 rows high: 160 frames of one row at most.
    const Case cases[] = {
        { "the largest int", 2147483647, 0, 0, 0, 160, 0, true },
        { "one past the rows", 0, 160, 2, 3, 160, 159, true },
        { "the last row", 0, 159, 2, 3, 160, 159, false },
        { "negatives count as 0", -1, -5, -2, 1, 2, 0, true },
        { "the four frames", 0, 1, 2, 3, 4, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleButton* button = MakeButton();
        // Capturing starts after the button was made, so only this SetTexture is counted. Three
        // negative indices in one call still give a single warning.
        testing_support::LogCapture log;
        button->SetTexture("button.png", c.normal, c.pressed, c.hover, c.disabled);
        EXPECT_EQ(c.frames, button->GetTexture()->GetFrames());
        EXPECT_FLOAT_EQ(160.0f / c.frames, button->GetBounds().height());
        // Switching the button on shows its pressed frame without a mouse event, which makes the
        // stored pressed index readable.
        button->SetSwitchMode(true);
        button->SetSwitch(true);
        button->Update(0);
        EXPECT_EQ(c.pressedFrame, button->GetCurrentFrame());
        EXPECT_EQ(c.logged ? 1 : 0, log.CountStartingWith("WARN: SimpleButton"));
        root->Remove(button);
    }
}

TEST_F(ButtonTest, ActionsFromLuaOnClickDoubleClickAndRightClick)
{
    // An action names a function. Alone, it is a global that gets the button; with a table, it is
    // a method of that table, which gets the table as self and then the button.
    Run(R"(
        calls = {}
        function OnClick(b) table.insert(calls, "click " .. b:GetName()) end
        recorder = {}
        function recorder:Double(b) table.insert(calls, "double " .. b:GetName()) end
        function recorder:Right(b) table.insert(calls, "right " .. b:GetName()) end
        button = CreateSimpleButton("ok", "button.png")
        button:SetAction("OnClick")
        button:SetDoubleAction("Double", recorder)
        button:SetRightAction("Right", recorder)
    )");
    auto* button = Global<SimpleButton*>("button");
    root->Add(button);
    wf::InputEvent down = Event(wf::InputEvent::LeftMouseDown);
    wf::InputEvent up = Event(wf::InputEvent::LeftMouseUp);
    // The flags value 64 makes this press run the double action. Its release adds no second click,
    // as the list at the end shows.
    wf::InputEvent second = Event(wf::InputEvent::LeftMouseDown, 64);
    EXPECT_TRUE(button->LeftMouseDown(&down));
    EXPECT_TRUE(button->LeftMouseUp(&up));
    button->LeftMouseDown(&second);
    button->LeftMouseUp(&up);
    // A release without a press on the button is no click.
    EXPECT_FALSE(button->LeftMouseUp(&up));
    // Press, leave, come back, release: leaving forgot the press.
    button->LeftMouseDown(&down);
    button->MouseExit(&down);
    button->MouseEnter(&down);
    EXPECT_FALSE(button->LeftMouseUp(&up));
    wf::InputEvent right = Event(wf::InputEvent::RightMouseDown);
    button->RightMouseDown(&right);
    EXPECT_TRUE(button->RightMouseUp(&right));
    // Disabled: nothing is invoked and the click goes on.
    button->Disable();
    EXPECT_FALSE(button->LeftMouseDown(&down));
    EXPECT_FALSE(button->LeftMouseUp(&up));
    Run("result = table.concat(calls, ', ')");
    // Exactly three entries: the releases refused above and the clicks on the disabled button
    // called nothing.
    EXPECT_EQ("click ok, double ok, right ok", Global<std::string>("result"));
}

TEST_F(ButtonTest, ATransparentPixelMissesUnlessBoundsOnly)
{
    SimpleButton* button = MakeButton();
    // World bounds start at (50, 80); the transparent corner is 10 x 10.
    EXPECT_FALSE(button->HitTest(55, 85));
    EXPECT_TRUE(button->HitTest(65, 95));
    EXPECT_FALSE(button->HitTest(151, 95));
    button->SetHitTestBoundsOnly(true);
    EXPECT_TRUE(button->HitTest(55, 85));
    // Suspension plays no part in the button's test.
    button->SetSuspended(true);
    EXPECT_TRUE(button->HitTest(55, 85));
}

TEST_F(ButtonTest, AttachToMousePlacesItsCornerBesideTheMouse)
{
    SimpleButton* button = MakeButton();
    // The button's lower-left corner goes one pixel right of the mouse and one above it. The
    // corner is at (301, 199), and adding 50 for the hot spot and taking off 20 gives the position
    // (351, 179).
    app->SetMouse(300, 200);
    button->attachToMouse();
    EXPECT_EQ(ph::Vec2(351, 179), button->GetPosition());
    // Attaching placed the button at once, but later mouse moves are followed only in Update.
    // After detaching, Update leaves the position alone.
    app->SetMouse(10, 10);
    button->Update(0);
    EXPECT_EQ(ph::Vec2(61, -11), button->GetPosition());
    button->detachFromMouse();
    app->SetMouse(300, 200);
    button->Update(0);
    EXPECT_EQ(ph::Vec2(61, -11), button->GetPosition());
}

TEST_F(ButtonTest, DrawsTheChosenFrameStretchedOverTheWorldBounds)
{
    SimpleButton* button = MakeButton();
    // The scale also applies to the hot spot: the left edge is 100 - 2 * 50 = 0 and the width 200.
    // The height keeps its scale of 1, from 80 to 120.
    button->SetScaleXY(2, 1);
    wf::InputEvent e = Event(wf::InputEvent::LeftMouseDown);
    button->LeftMouseDown(&e);
    button->SetHoverState(false);
    root->Update(0);
    std::vector<platform::FakeQuad> quads = Drawn([&] { root->RenderTree(++stamp); });
    // One quad only: the empty caption, a label of its own, adds none.
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(0, quads[0].v[0].x);
    EXPECT_FLOAT_EQ(200, quads[0].v[1].x);
    EXPECT_FLOAT_EQ(80, quads[0].v[0].y);
    EXPECT_FLOAT_EQ(120, quads[0].v[2].y);
    // The pressed frame: the second quarter of the image.
    EXPECT_NEAR(0.25, quads[0].v[0].tv, 1e-4);
    EXPECT_NEAR(0.5, quads[0].v[2].tv, 1e-4);
}

TEST_F(ButtonTest, CaptionIsCentredWhenAskedAndStaysUntilTheTransformChanges)
{
    SimpleButton* button = MakeButton();
    SimpleLabel* caption = button->GetCaption();
    EXPECT_EQ("caption:b", caption->GetName());
    EXPECT_FALSE(caption->IsVisible());
    caption->SetText("OK");
    // Moving the button by one changes its transform, and that is what makes the next pass centre
    // the caption. The text is set first so that its size is known by then.
    button->SetX(101);
    Pass();
    const ph::Rect text = caption->GetBounds();
    ASSERT_GT(text.width(), 0);
    // The position is relative to the button: a text 30 wide would sit at (100 - 30) / 2 = 35.
    EXPECT_FLOAT_EQ((100 - text.width()) * 0.5f, caption->GetX());
    EXPECT_FLOAT_EQ((40 - text.height()) * 0.5f, caption->GetY());
    // Kept as it is: a later text stays where the old one was centred.
    caption->SetText("A much longer caption");
    Pass();
    EXPECT_FLOAT_EQ((100 - text.width()) * 0.5f, caption->GetX());
}

TEST_F(GameGUITest, CursorTable)
{
    wf::Cursor* arrow = NamedCursor("arrow");
    wf::Cursor* hand = NamedCursor("hand");
    wf::Cursor* look = NamedCursor("look");
    app->SetDefaultCursor(arrow);
    app->AddCursor(hand);
    app->AddCursor(look);
    struct Case {
        const char* name;
        const char* cursor;
        wf::Cursor* shown;
    };
    // A name the application does not know, or none, leaves the default cursor showing; the hover
    // itself is still accepted.
    const Case cases[] = {
        { "named cursor shown", "hand", hand },
        { "unknown name", "none", arrow },
        { "no name", "", arrow },
    };
    wf::InputEvent e = Event(wf::InputEvent::MouseMove);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<SimpleLabel> label = ph::AdoptPointer(new SimpleLabel("l"));
        label->SetCursorName(c.cursor);
        EXPECT_TRUE(label->MouseEnter(&e));
        EXPECT_TRUE(label->IsOver());
        EXPECT_EQ(c.shown, app->GetCursor());
        EXPECT_TRUE(label->MouseExit(&e));
        EXPECT_EQ(arrow, app->GetCursor());
    }
    // A second name while hovered shows at once; leaving still restores the
    // cursor from before the first entry.
    ph::Pointer<SimpleLabel> label = ph::AdoptPointer(new SimpleLabel("l"));
    label->SetCursorName("hand");
    label->MouseEnter(&e);
    // Changing the name while hovered must not change what is restored. The cursor to return to is
    // the one seen on entry, not the hand that was showing just before.
    label->SetCursorName("look");
    EXPECT_EQ(look, app->GetCursor());
    label->MouseExit(&e);
    EXPECT_EQ(arrow, app->GetCursor());
}

TEST_F(GameGUITest, SuspensionBlocksTheLabelsHits)
{
    SimpleLabel* label = CreateSimpleLabel("Suspended");
    root->Add(label);
    Pass();
    const ph::Rect b = label->GetWorldBounds();
    // Empty bounds would make every hit test miss, and the check under suspension would then pass
    // without showing anything.
    ASSERT_GT(b.width(), 0);
    EXPECT_TRUE(label->HitTest(b.minX() + 1, b.minY() + 1));
    label->SetSuspended(true);
    EXPECT_FALSE(label->HitTest(b.minX() + 1, b.minY() + 1));
}

TEST_F(GameGUITest, DetachWithEventLeavesAtOnceOnlyWithoutAListenerEntry)
{
    // These pointers hold the labels through the test, so they can still be asked for their parent
    // and state after leaving the tree.
    ph::Pointer<SimpleLabel> plain = ph::AdoptPointer(new SimpleLabel("a"));
    ph::Pointer<SimpleLabel> listened = ph::AdoptPointer(new SimpleLabel("b"));
    root->Add(plain.Get());
    root->Add(listened.Get());
    ph::Pointer<EventListener> listener = ph::AdoptPointer(new EventListener);
    // Adding and removing a listener leaves an entry for the event type with no listener in it.
    // The entry alone makes the label wait for someone else to detach it, so it keeps its parent,
    // while the label without one leaves and is dead at once.
    listened->addEventListener(KestinGUIElement::detachEvent, listener.Get());
    listened->removeEventListener(KestinGUIElement::detachEvent, listener.Get());
    plain->DetachWithEvent();
    listened->DetachWithEvent();
    EXPECT_EQ(nullptr, plain->Parent());
    EXPECT_TRUE(plain->IsDead());
    EXPECT_EQ(root.Get(), listened->Parent());
}

TEST_F(GameGUITest, LabelColourTable)
{
    struct Case {
        const char* name;
        int a, r, g, b;
        uint32_t color;
    };
    // The parts are added, not masked: a * 2^24 + r * 2^16 + g * 2^8 + b, kept to 32 bits. A blue
    // of 256 thus becomes 0x100, one step of green; an alpha of 256 drops out at the top; and a
    // blue of -1 takes one from the alpha, 0x01000000 - 1 = 0x00FFFFFF.
    const Case cases[] = {
        { "opaque red", 255, 255, 0, 0, 0xFFFF0000u },
        { "a component carries", 128, 0, 0, 256, 0x80000100u },
        { "alpha past 127 stays unsigned", 255, 255, 255, 255, 0xFFFFFFFFu },
        { "alpha carries out of 32 bits", 256, 0, 0, 1, 0x00000001u },
        { "negative component borrows", 1, 0, 0, -1, 0x00FFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("l = CreateSimpleLabel('c') l:SetTextColor(" + std::to_string(c.a) + "," + std::to_string(c.r) + ","
            + std::to_string(c.g) + "," + std::to_string(c.b) + ") l:SetBgColor(" + std::to_string(c.a) + ","
            + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b)
            + ") text, bg = l:GetTextColor(), l:GetBgColor()");
        EXPECT_EQ(c.color, Global<uint32_t>("text"));
        EXPECT_EQ(c.color, Global<uint32_t>("bg"));
    }
}

TEST_F(GameGUITest, LabelMeasuresLinesAtHalfScaleAndRestoresTheFontsScale)
{
    pr::Font* font = cache->GetFont("SystemFont");
    ASSERT_NE(nullptr, font);
    ASSERT_GT(font->height, 0);
    // The font is shared through the cache, and measuring sets its scale to 0.5 for a while. An
    // unusual value here shows whether it is put back.
    font->scale = 1.5f;
    SimpleLabel* label = CreateSimpleLabel("Name");
    EXPECT_EQ("Name", label->GetText());
    EXPECT_FLOAT_EQ(1.5f, font->scale);
    label->SetText("one\ntwo\nthree");
    root->Add(label);
    Pass();
    // Three lines, each half the font's height.
    EXPECT_FLOAT_EQ(3 * font->height * 0.5f, label->GetBounds().height());
    // The widest line gives the width. The test measures it at the label's scale and then restores
    // 1.5 itself, so that the last scale check judges the label and not this step.
    font->scale = 0.5f;
    const float width = font->MeasureWidth("three", true);
    font->scale = 1.5f;
    EXPECT_FLOAT_EQ(width, label->GetBounds().width());
    EXPECT_FLOAT_EQ(1.5f, font->scale);
    label->SetText("");
    Pass();
    // An empty text has no extent at all, not even the height of one line.
    EXPECT_EQ(ph::Rect(), label->GetBounds());
}

TEST_F(GameGUITest, LabelAlignmentWords)
{
    struct Case {
        const char* h;
        const char* v;
        int alignment;
    };
    // The two words add up to one number: "center" counts 2 across and 8 down, while left and top
    // count 0. Case matters, so "Center" is an unknown word, and unknown words count as 0.
    const Case cases[] = {
        { "center", "top", 2 },
        { "right", "bottom", 5 },
        { "left", "center", 8 },
        { "Center", "top", 0 },
        { "middle", "nowhere", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.h) + " " + c.v);
        ph::Pointer<SimpleLabel> label = ph::AdoptPointer(new SimpleLabel("a"));
        // Starting from 5 makes the rows that expect 0 meaningful: unknown words replace the
        // earlier alignment and do not keep it.
        label->SetTextAlignment("right", "bottom");
        label->SetTextAlignment(c.h, c.v);
        EXPECT_EQ(c.alignment, label->GetAlignment());
        // Either word empty: nothing changes.
        label->SetTextAlignment("center", "");
        label->SetTextAlignment("", "top");
        EXPECT_EQ(c.alignment, label->GetAlignment());
    }
}

TEST_F(GameGUITest, LabelDrawingLeavesTheSharedFontAsItWas)
{
    pr::Font* font = cache->GetFont("SystemFont");
    // Scale, tracking and colour get values that differ from what the label itself draws with, so
    // a setting left behind on the shared font would show.
    font->scale = 1.25f;
    font->tracking = 3;
    font->SetColor(0xFF102030);
    SimpleLabel* label = CreateSimpleLabel("Hi");
    label->SetScaleXY(2, 1);
    label->SetFontScale(0.5f);
    root->Add(label);
    Pass();
    EXPECT_FLOAT_EQ(1.25f, font->scale);
    EXPECT_FLOAT_EQ(3, font->tracking);
    EXPECT_EQ(0xFF102030u, font->GetColor());
}

TEST_F(GameGUITest, PanelTable)
{
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
    // The one transparent pixel, in the top-left corner, is the point the hit test at (0, 0) looks
    // at.
    pixels[0] = 0;
    WritePicture("panel", 64, 32, pixels);
    Run(R"(
        solid = CreateSimplePanelSolid("s", 100, 50, 255, 0, 0, 128)
        other = CreateSimplePanelSolid("o", 100, 50, 0, 0, 0, 0)
        other:SetBgColor(128, 255, 0, 0)
        fitted = CreateSimplePanelTextured("f", 0, 0, "panel.png")
        stretched = CreateSimplePanelTextured("t", 200, 100, "panel.png")
        clear = CreateSimplePanelSolid("c", 10, 10, 0, 0, 0, 0)
    )");
    auto* solid = Global<SimplePanel*>("solid");
    auto* other = Global<SimplePanel*>("other");
    auto* fitted = Global<SimplePanel*>("fitted");
    auto* stretched = Global<SimplePanel*>("stretched");
    auto* clear = Global<SimplePanel*>("clear");
    // The creating function takes red, green, blue, alpha, while SetBgColor takes alpha first.
    // Both calls give alpha 128 = 0x80 over full red.
    EXPECT_EQ(0x80FF0000u, solid->GetBgColor());
    EXPECT_EQ(solid->GetBgColor(), other->GetBgColor());
    // A width and height of 0 take the size of the picture; other values are kept, and the picture
    // is stretched to them.
    EXPECT_EQ(ph::Rect(0, 0, 64, 32), fitted->GetBounds());
    EXPECT_EQ(ph::Rect(0, 0, 200, 100), stretched->GetBounds());
    for (SimplePanel* p : { solid, fitted, stretched, clear })
        root->Add(p);
    Pass();
    // Pixel-exact over the texture, unstretched: beyond 64 x 32 it misses.
    EXPECT_FALSE(stretched->HitTest(0, 0));
    EXPECT_TRUE(stretched->HitTest(10, 10));
    EXPECT_FALSE(stretched->HitTest(100, 50));
    // An invisible colour is still hit; suspension plays no part.
    clear->SetSuspended(true);
    EXPECT_TRUE(clear->HitTest(5, 5));
    // Below 0.01 of opacity nothing is drawn.
    solid->SetOpacity(0.005f);
    std::vector<platform::FakeQuad> quads = Drawn([&] { solid->RenderTree(++stamp); });
    EXPECT_TRUE(quads.empty());
}

TEST_F(GameGUITest, DeadValuesRaiseInsteadOfCrashing)
{
    {
        // The pool empties at the end of this block and the elements go with it, while the Lua
        // globals still refer to them.
        ph::AutoreleasePool frame;
        Run(R"(
            label = CreateSimpleLabel("gone")
            button = CreateSimpleButton("gone", "none")
        )");
    }
    // A method call on such a value has to end as a script error, which DoString reports as false,
    // and must not reach the freed element.
    EXPECT_FALSE(wf::ScriptVM::GetInstance().DoString("label:SetText('x')"));
    EXPECT_FALSE(wf::ScriptVM::GetInstance().DoString("button:SetAction('f')"));
}

} // namespace
