/*
 * Drives an engine core against a fake device that records draws, so tests can check them without
 * a screen. SetUp installs the fake before acquiring the core, a test calls Start when its
 * settings are ready, and then reads the recording. TearDown finishes graphics while the fake is
 * still installed.
 */
#pragma once

#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/FakeGraphicsDevice.h"

#include <gtest/gtest.h>

// An engine core started on the recording device: windowed 800 x 600, no window.
class CoreGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.modes = { { 640, 480, platform::PixelFormat::X8R8G8B8 }, { 800, 600, platform::PixelFormat::R5G6B5 },
            { 800, 600, platform::PixelFormat::X8R8G8B8 } };
        ZEK_SetGraphicsBackend(&fake);
        core = ZEK_Impl::AcquireInstance();
        core->System_SetFlag(Flag_Windowed, true);
    }
    void TearDown() override
    {
        core->FinishGraphics();
        core->System_Release();
        // The fake is a member and dies with the fixture, so the engine must not keep its address.
        ZEK_SetGraphicsBackend(nullptr);
    }

    // A failed ASSERT_TRUE leaves only Start, not the test that called it. The recording is
    // cleared so that counts begin after start-up.
    void Start()
    {
        ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
        fake.ClearRecording();
    }

    // Counts of the recorded draws, in order.
    std::vector<int> DrawCounts() const
    {
        std::vector<int> counts;
        for (const platform::FakeDraw& d : fake.draws)
            counts.push_back(d.count);
        return counts;
    }

    // A 10 x 10 square at the origin; dividing by 10 maps its corners to texture coordinates 0 and
    // 1, so v[2] at (10, 10) gets (1, 1).
    static GfxQuad Quad(ZEK_Texture* texture, int32_t blend = BLEND_DEFAULT, ZEK_Texture* texture2 = nullptr)
    {
        GfxQuad q;
        ClearQuad(q);
        q.blend = blend;
        q.texture = texture;
        q.texture2 = texture2;
        const float xs[4] = { 0, 10, 10, 0 }, ys[4] = { 0, 0, 10, 10 };
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = xs[i];
            q.v[i].y = ys[i];
            q.v[i].tu = q.v[i].tu2 = xs[i] / 10;
            q.v[i].tv = q.v[i].tv2 = ys[i] / 10;
            q.v[i].colour = 0xFFFFFFFF;
        }
        return q;
    }

    platform::FakeGraphicsDevice fake;
    ZEK_Impl* core = nullptr;
};
