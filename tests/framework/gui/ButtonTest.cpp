/*
 * Tests a button whose texture is a vertical strip of four frames, one for each state: how the
 * strip is cut, which frame is chosen, and how it is hit and drawn. The textures are generated PNG
 * files with an opaque left and a transparent right half, so one image serves both outcomes of the
 * alpha hit test. State changes are followed by Pass, which updates the button and its transform,
 * before the frame or the hint is read.
 */
#include "framework/gui/Button.h"
#include "base/AutoreleasePool.h"
#include "framework/gui/TextField.h"
#include "render/Animation.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using wf::Button;

// Buttons on the recording renderer, textures from PNG files of the test folder.
class ButtonTest : public CachedRenderTest {
protected:
    // w x h; the left half opaque, the right half transparent.
    void WriteHalfOpaque(const std::string& name, int w, int h)
    {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = x < w / 2 ? 0xFF808080u : 0x00000000u;
        // The extension is added here, so callers pass "tall" and then load "tall.png".
        dir.Write(name + ".png", testing_support::MakePNG(w, h, pixels));
    }
    // Runs one frame's work without letting time go by. The stamp grows with each call, so no two
    // transform updates of a test share a value.
    void Pass(Button* button)
    {
        button->Update(0);
        button->UpdateTransform(++stamp);
    }

    ph::AutoreleasePool pool;
    int stamp = 0;
};

TEST_F(ButtonTest, SetModeTable)
{
    WriteHalfOpaque("tall", 100, 200);
    struct Case {
        const char* name;
        const char* texture;
        // -1 leaves SetMode uncalled and shows the mode the constructor chose. The 100 x 200 image
        // then gives four frames of 100 x 50 with the hot spot at (50, 25); as one frame the hot
        // spot moves to (50, 100).
        int setMode;
        int frames;
        float frameW, frameH, hotX, hotY;
    };
    const Case cases[] = {
        { "made with a texture: four frames", "tall.png", -1, 4, 100, 50, 50, 25 },
        { "back to one frame", "tall.png", 0, 1, 100, 200, 50, 100 },
        { "four frames again: already so, nothing happens", "tall.png", 1, 4, 100, 50, 50, 25 },
        { "unknown mode: stored, nothing cut", "tall.png", 7, 4, 100, 50, 50, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<Button> button = ph::AdoptPointer(new Button("b", c.texture));
        if (c.setMode >= 0)
            button->SetMode(static_cast<Button::ButtonMode>(c.setMode));
        pr::Animation* a = button->GetTexture();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetFrames(), c.frames);
        EXPECT_FLOAT_EQ(a->GetWidth(), c.frameW);
        EXPECT_FLOAT_EQ(a->GetHeight(), c.frameH);
        EXPECT_FLOAT_EQ(a->GetHotX(), c.hotX);
        EXPECT_FLOAT_EQ(a->GetHotY(), c.hotY);
        // The button's centre has to follow the hot spot whenever the texture is cut differently.
        EXPECT_FLOAT_EQ(button->GetCenter().x, c.hotX);
        EXPECT_FLOAT_EQ(button->GetCenter().y, c.hotY);
        EXPECT_EQ(button->GetName(), "b");
    }

    // Already in mode 1: a new one-frame texture is not cut again.
    ph::Pointer<Button> button = ph::AdoptPointer(new Button("b", "tall.png"));
    button->SetTexture("tall.png");
    button->SetMode(Button::FourFrames);
    EXPECT_EQ(button->GetTexture()->GetFrames(), 1);
    EXPECT_FLOAT_EQ(button->GetTexture()->GetHeight(), 200);
}

TEST_F(ButtonTest, FramesFollowTheStatesAndTheHintTheHover)
{
    WriteHalfOpaque("tall", 100, 200);
    ph::Pointer<Button> button = ph::AdoptPointer(new Button("b", "tall.png"));
    // The steps run in order on one button, so each starts from the state the previous one left.
    // Frame 3 wins over hover and press while the button is disabled, and the press made in that
    // time leaves no trace: once enabled with the mouse outside, it is back at frame 0.
    struct Step {
        const char* name;
        char action;
        int frame;
        bool hint;
    };
    const Step steps[] = {
        { "normal", '-', 0, false },
        { "over", 'i', 1, true },
        { "pressed", 'd', 2, true },
        { "released", 'u', 1, true },
        { "disabled while over", 'x', 3, false },
        { "disabled, pressed", 'd', 3, false },
        { "out, disabled", 'o', 3, false },
        { "enabled, out", 'e', 0, false },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // '-' matches no case, so the first step checks the untouched button.
        switch (s.action) {
        case 'i':
            button->MouseEnter(nullptr);
            break;
        case 'o':
            button->MouseExit(nullptr);
            break;
        case 'd':
            button->LeftMouseDown(nullptr);
            break;
        case 'u':
            button->LeftMouseUp(nullptr);
            break;
        case 'x':
            button->Disable();
            break;
        case 'e':
            button->Enable();
            break;
        }
        Pass(button.Get());
        EXPECT_EQ(button->GetTexture()->GetFrame(), s.frame);
        EXPECT_EQ(button->GetHint()->IsVisible(), s.hint);
    }
}

TEST_F(ButtonTest, AlphaHitTestAndDrawing)
{
    // 4 frames of 40 x 20, centred on the position (200, 100).
    WriteHalfOpaque("strip", 40, 80);
    ph::Pointer<Button> button = ph::AdoptPointer(new Button("b", "strip.png"));
    button->SetXY(200, 100);
    // The new position has to go through the transform before hit tests and drawing are checked
    // against it.
    Pass(button.Get());
    // The frame covers x 180 to 220 and y 90 to 110, with its opaque half ending at x 200. The
    // points lie one unit from those edges, so a shift of the frame or of the alpha lookup would
    // show.
    EXPECT_TRUE(button->HitTest(181, 91)) << "opaque left half";
    EXPECT_TRUE(button->HitTest(199, 109));
    EXPECT_FALSE(button->HitTest(201, 100)) << "transparent right half";
    EXPECT_FALSE(button->HitTest(181, 89)) << "above the frame";

    button->SetOpacity(0.5f);
    auto quads = Drawn([&] { button->Render(); });
    ASSERT_EQ(quads.size(), 1u);
    // Corner 0 is the top left and corner 2 the bottom right, which together give the whole 40 x
    // 20 rectangle.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 180);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 90);
    EXPECT_FLOAT_EQ(quads[0].v[2].x, 220);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, 110);
    // Half of 255 is 127.5, and the alpha is cut down to 127, not rounded up.
    EXPECT_EQ(quads[0].v[0].colour >> 24, 127u);

    // A texture of another size is drawn at its own size.
    WriteHalfOpaque("wide", 80, 20);
    // The button stays in four-frame mode, but a texture set later is not cut, so the whole 80 x
    // 20 image is drawn and not a quarter of its height.
    button->SetTexture("wide.png");
    Pass(button.Get());
    quads = Drawn([&] { button->Render(); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].v[2].x - quads[0].v[0].x, 80);
    EXPECT_FLOAT_EQ(quads[0].v[2].y - quads[0].v[0].y, 20);
}

TEST_F(ButtonTest, WithoutATextureNothingIsDrawnOrHitButTheTitleIsTheCaptions)
{
    ph::Pointer<Button> button = ph::AdoptPointer(new Button("plain", ""));
    Pass(button.Get());
    EXPECT_EQ(button->GetTexture(), nullptr);
    EXPECT_FALSE(button->HitTest(0, 0));
    EXPECT_TRUE(Drawn([&] { button->Render(); }).empty());
    button->SetTitle("OK");
    // The title is kept as the caption's text, so both getters must give the same string.
    EXPECT_EQ(button->GetCaption()->GetText(), "OK");
    EXPECT_EQ(button->GetTitle(), "OK");
    EXPECT_EQ(button->GetChildCount(), 2);
}

} // namespace
