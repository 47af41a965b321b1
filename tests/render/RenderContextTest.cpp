/*
 * Drives a render context against the recording device and reads back what reached it. A frame
 * goes BeginFrame, Gfx_PresentScene, EndFrame, and the core's instance count shows whether the
 * reference a frame takes has been given back. The clip test compares the viewport left on the
 * device after each rectangle.
 */
#include "render/RenderContext.h"

#include "support/CoreGraphicsFixture.h"

namespace {

using RenderContextTest = CoreGraphicsTest;

TEST_F(RenderContextTest, FrameCounterWrapsAfterAThousand)
{
    Start();
    pr::RenderContext context;
    EXPECT_EQ(context.GetFrameCounter(), 0);
    EXPECT_EQ(context.GetClearColor(), 0xFF000000u);
    // The counter runs from 1 to 1000 and then returns to 1, not 0, so it takes 1001 frames to see
    // the wrap.
    for (int frame = 1; frame <= 1001; ++frame) {
        ASSERT_TRUE(context.BeginFrame());
        EXPECT_EQ(pr::RenderContext::FrameCore(), core);
        // One reference is the fixture's, the other is held by the open frame until EndFrame.
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 2);
        core->Gfx_PresentScene();
        pr::RenderContext::EndFrame();
        EXPECT_EQ(context.GetFrameCounter(), frame <= 1000 ? frame : 1);
    }
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
}

TEST_F(RenderContextTest, BeginFrameClearsWithTheClearColourAndFailsWhenLost)
{
    Start();
    pr::RenderContext context;
    context.SetClearColor(0xFF204060);
    ASSERT_TRUE(context.BeginFrame());
    EXPECT_EQ(fake.calls.back(), "Clear ff204060");
    core->Gfx_PresentScene();
    pr::RenderContext::EndFrame();

    fake.state = platform::DeviceState::Lost;
    fake.ClearRecording();
    EXPECT_FALSE(context.BeginFrame());
    EXPECT_TRUE(fake.CallsStartingWith("Clear").empty());
    // A reference never dropped is given back by the next frame.
    EXPECT_FALSE(context.BeginFrame());
    // Still 2 and not 3 after two failed begins. A failed BeginFrame holds a reference as well, so
    // EndFrame is needed even then.
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 2);
    pr::RenderContext::EndFrame();
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
}

TEST_F(RenderContextTest, ClipRectanglesAreScaledAndTruncated)
{
    Start();
    pr::RenderContext context;
    context.SetRenderScale(1.25f, 1.25f);
    struct Case {
        int x, y, w, h;
        int viewport[4];
    } cases[] = {
        { 10, 20, 100, 50, { 12, 25, 125, 62 } },
        { 10, 20, -100, -50, { 12, 25, 125, 62 } },
        // Truncated to nothing: draws nothing, never the whole target.
        { 0, 0, 0, 0, { 0, 0, 0, 0 } },
        { 0, 0, 0, 40, { 0, 0, 0, 50 } },
        { 100, 100, 0, 0, { 125, 125, 0, 0 } },
    };
    // Scaled values lose their fraction: 10 * 1.25 = 12.5 gives 12 and 50 * 1.25 = 62.5 gives 62.
    // Negative sizes give the same viewport as positive ones.
    for (const Case& c : cases) {
        context.SetClipRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(std::vector<int>(fake.viewport, fake.viewport + 4), std::vector<int>(c.viewport, c.viewport + 4))
            << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
    context.SetRenderScale(0.4f, 0.4f);
    // 2 * 0.4 = 0.8 truncates to 0, so a rectangle that is not empty can become so by scaling.
    context.SetClipRect(0, 0, 2, 2);
    EXPECT_EQ(std::vector<int>(fake.viewport, fake.viewport + 4), (std::vector<int> { 0, 0, 0, 0 }));
    context.ResetClipRect();
    EXPECT_EQ(std::vector<int>(fake.viewport, fake.viewport + 4), (std::vector<int> { 0, 0, 800, 600 }));
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
}

} // namespace
