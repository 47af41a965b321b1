/*
 * Drives sliders through press, drag and release, and checks the value range, the knob's position
 * and the drawing of a progress bar. Press calls the slider's handler directly, which starts a
 * drag in the application; the moves and the release then go through the application's HandleEvent
 * and reach the slider only while that drag lasts. The fixture keeps the core's coordinates, the
 * application's mouse position and the key table's button state in step.
 */
#include "framework/gui/Slider.h"
#include "base/AutoreleasePool.h"
#include "framework/app/Application.h"
#include "framework/tree/InputEvent.h"
#include "platform/input/KeyStateTable.h"
#include "render/Animation.h"
#include "render/RenderFixture.h"
#include "render/ResourceCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using wf::ProgressBar;
using wf::Slider;

class MouseApplication : public wf::Application {
public:
    void SetMouse(float x, float y) { mousePosition = ph::Vec2(x, y); }
};

struct ValueProbe {
    // One entry for each firing, in order, so an extra, missing or early call shows as well as a
    // wrong value.
    std::vector<float> seen;
    void Hit(wf::GUIControl* control) { seen.push_back(static_cast<Slider*>(control)->GetValue()); }
};

// Sliders dragged through the application's capture with the left button
// held; bars drawn on the recording renderer.
class SliderTest : public CachedRenderTest {
protected:
    void SetUp() override
    {
        CachedRenderTest::SetUp();
        platform::KeyStateTable::Current().Clear();
        app = std::make_unique<MouseApplication>();
    }
    void TearDown() override
    {
        // The key table is shared, so a button left down by an unfinished drag must not reach the
        // next test.
        platform::KeyStateTable::Current().Clear();
        app.reset();
        CachedRenderTest::TearDown();
    }
    // 200 x 20 at (100, 50), knob 20.
    ph::Pointer<Slider> MakeSlider(ValueProbe* probe)
    {
        ph::Pointer<Slider> slider = ph::AdoptPointer(new Slider);
        slider->SetRect(100, 50, 200, 20);
        // The knob's centre travels from 110 to 290, a track of 200 - 20 = 180. A pointer at 155
        // gives 45 / 180 = 0.25, and one at 200 gives 90 / 180 = 0.5.
        slider->SetKnobSize(20);
        slider->SetAction(
            ph::AdoptPointer(new wf::InvocationImplArg<ValueProbe, wf::GUIControl*>(probe, &ValueProbe::Hit)).Get());
        return slider;
    }
    void MoveTo(float x, float y)
    {
        // The core and the application each hold a pointer position; both are set, so the slider
        // sees the same point whichever it reads.
        core->mouseX = x;
        core->mouseY = y;
        app->SetMouse(x, y);
    }
    void Press(Slider* slider, float x)
    {
        // Whatever the press autoreleases is let go on return instead of living until the
        // fixture's pool ends. The test that destroys a slider during its drag needs no reference
        // left behind.
        ph::AutoreleasePool pool;
        // The button is marked down before the handler runs, so code that asks the table during
        // the press finds it held.
        platform::KeyStateTable::Current().SetDown(1, true);
        MoveTo(x, 60);
        EXPECT_TRUE(slider->LeftMouseDown(nullptr));
    }
    void Send(int32_t type, float x)
    {
        MoveTo(x, 60);
        if (type == wf::InputEvent::LeftMouseUp)
            platform::KeyStateTable::Current().SetDown(1, false);
        wf::InputEvent event(x, 60, type, 0, type == wf::InputEvent::MouseMove ? 0 : 1, 0, 0);
        app->HandleEvent(app->GetRunLoop(), &event);
    }

    ph::AutoreleasePool pool;
    std::unique_ptr<MouseApplication> app;
};

TEST_F(SliderTest, DragTable)
{
    struct Case {
        const char* name;
        float press;
        std::vector<float> moves;
        bool continuous;
        bool enabled;
        // The track is the length 200 less the knob, so 200 leaves 0 and 300 leaves -100. Neither
        // may be divided by: the value has to stay 0 and not become NaN.
        int knob;
        // A continuous slider fires on the press, on each move and on the release: 110, 155, 200
        // and the release at 200 give 0, 0.25, 0.5 and 0.5. Otherwise only the release fires.
        std::vector<float> fired;
        float value;
    };
    const Case cases[] = {
        { "press at the start", 110, {}, false, true, 20, { 0 }, 0 },
        { "press in the middle", 200, {}, false, true, 20, { 0.5f }, 0.5f },
        { "press at the end", 290, {}, false, true, 20, { 1 }, 1 },
        { "dragged beyond both ends", 200, { 400, 0 }, false, true, 20, { 0 }, 0 },
        { "not continuous: only the release", 110, { 155, 200 }, false, true, 20, { 0.5f }, 0.5f },
        { "continuous: every move and the release", 110, { 155, 200 }, true, true, 20, { 0, 0.25f, 0.5f, 0.5f }, 0.5f },
        { "disabled: no drag, no action", 200, { 250 }, true, false, 20, {}, 0 },
        { "zero-length track keeps 0", 200, { 250 }, false, true, 200, { 0 }, 0 },
        { "negative track keeps 0", 200, {}, false, true, 300, { 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueProbe probe;
        ph::Pointer<Slider> slider = MakeSlider(&probe);
        slider->SetContinuous(c.continuous);
        slider->SetEnabled(c.enabled);
        slider->SetKnobSize(c.knob);
        Press(slider.Get(), c.press);
        // A disabled slider still returns true for the press, as Press checks, but starts no drag,
        // so the moves and the release change nothing.
        EXPECT_EQ(app->IsDragging(), c.enabled);
        for (float x : c.moves)
            Send(wf::InputEvent::MouseMove, x);
        // The release repeats the last pointer position, so it can add a firing but no new value.
        Send(wf::InputEvent::LeftMouseUp, c.moves.empty() ? c.press : c.moves.back());
        EXPECT_FALSE(app->IsDragging());
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_EQ(probe.seen, c.fired);
        EXPECT_FALSE(std::isnan(slider->GetValue()));
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
        // The base never saw a press: a later release fires nothing.
        slider->LeftMouseUp(nullptr);
        EXPECT_EQ(probe.seen.size(), c.fired.size());
    }
}

TEST_F(SliderTest, DestroyedDuringItsDragEndsItWithoutCallingBack)
{
    ValueProbe probe;
    ph::Pointer<Slider> slider = MakeSlider(&probe);
    slider->SetContinuous(true);
    Press(slider.Get(), 200);
    ASSERT_TRUE(app->IsDragging());
    ASSERT_EQ(probe.seen.size(), 1u);
    // This has to drop the last reference. The slider must end its own drag as it dies, or the
    // application would send the next two events to a destroyed object.
    slider.Reset();
    EXPECT_FALSE(app->IsDragging());
    Send(wf::InputEvent::MouseMove, 250);
    Send(wf::InputEvent::LeftMouseUp, 250);
    EXPECT_EQ(probe.seen.size(), 1u);
}

TEST_F(SliderTest, ValuesClampAndTheKnobFollowsThem)
{
    ph::Pointer<ProgressBar> bar = ph::AdoptPointer(new ProgressBar);
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
    // SetProgress and SetValue write the same value and clamp it alike to 0 to 1, so -2 ends as 0.
    bar->SetProgress(-2);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0);
    bar->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);

    ValueProbe probe;
    ph::Pointer<Slider> slider = MakeSlider(&probe);
    const float values[] = { 0, 0.5f, 1 };
    // The centre is 100 + 10 + value * 180, so 0.5 gives 200; across the track it stays in the
    // middle, 50 + 10 = 60.
    const float xs[] = { 110, 200, 290 };
    for (int i = 0; i < 3; ++i) {
        slider->SetValue(values[i]);
        EXPECT_FLOAT_EQ(slider->GetKnobPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(slider->GetKnobPosition().y, 60);
    }
    slider->SetHorizontal(false);
    slider->SetRect(100, 50, 20, 200);
    slider->SetValue(0.5f);
    // Upright, the track runs along the height: 50 + 10 + 0.5 * 180 = 150. The midpoint is the
    // same from both ends, so this does not show which end is 0.
    EXPECT_FLOAT_EQ(slider->GetKnobPosition().x, 110);
    EXPECT_FLOAT_EQ(slider->GetKnobPosition().y, 150);
}

TEST_F(SliderTest, FillInsideTheMarginsUnderTheBackground)
{
    dir.Write("fill.png", testing_support::MakePNG(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u)));
    dir.Write("back.png", testing_support::MakePNG(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu)));
    ph::Pointer<ProgressBar> bar = ph::AdoptPointer(new ProgressBar);
    bar->SetRect(10, 30, 100, 20);
    bar->SetHorizontalMargin(10);
    bar->SetVerticalMargin(4);
    bar->SetProgressTexture("fill.png");
    bar->SetBackgroundTexture("back.png");
    bar->SetValue(0.5f);
    bar->SetOpacity(0.5f);
    auto quads = Drawn([&] { bar->Render(); });
    ASSERT_EQ(quads.size(), 2u);
    // Each margin is a total shared by two sides: 10 + 5 = 15 on the left, 30 + 2 = 32 at the top
    // and 50 - 2 = 48 at the bottom. The inner width is 100 - 10 = 90, and half of it ends at 15 +
    // 45 = 60.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 15);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 32);
    EXPECT_FLOAT_EQ(quads[0].v[2].x, 60);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, 48);
    // Half of 255 is 127.5, which is cut and not rounded up.
    EXPECT_EQ(quads[0].v[0].colour >> 24, 127u);
    // Layouts rely on the background lying over the fill.
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 10);
    // The background ignores the margins and the value and fills the whole rect.
    EXPECT_FLOAT_EQ(quads[1].v[2].x, 110);
    EXPECT_FLOAT_EQ(quads[1].v[2].y, 50);
}

} // namespace
