#pragma once

#include "base/FileSystem.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "render/DX8Renderer.h"
#include "render/ResourceCache.h"
#include "render/Texture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// An engine core and renderer on the recording device, with the file
// system's base at a fresh temporary folder.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZEK_SetGraphicsBackend(&fake);
        core = ZEK_Impl::AcquireInstance();
        core->System_SetFlag(Flag_Windowed, true);
        ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
        renderer = new pr::DX8Renderer(&fake);
        ph::FileSystem::Instance()->base = dir.Path();
    }
    void TearDown() override
    {
        ph::FileSystem::Instance()->base.clear();
        renderer->Release();
        core->FinishGraphics();
        core->System_Release();
        ZEK_SetGraphicsBackend(nullptr);
    }

    // A new texture (count 1, the test's) of the pixels, rows from the top.
    pr::Texture* MakeTexture(int w, int h, const std::vector<uint32_t>& argb)
    {
        const std::string png = testing_support::MakePNG(w, h, argb);
        return renderer->CreateTextureFromMemory(png.data(), png.size(), false);
    }
    pr::Texture* MakeTexture(int w, int h, uint32_t argb = 0xFFFFFFFF)
    {
        return MakeTexture(w, h, std::vector<uint32_t>(size_t(w) * h, argb));
    }

    // The quads the drawing hands to the core within one scene.
    std::vector<platform::FakeQuad> Drawn(const std::function<void()>& draw)
    {
        EXPECT_TRUE(core->Gfx_BeginScene());
        fake.ClearRecording();
        draw();
        core->Gfx_PresentScene();
        return fake.Quads();
    }

    platform::FakeGraphicsDevice fake;
    ZEK_Impl* core = nullptr;
    pr::DX8Renderer* renderer = nullptr;
    testing_support::TempDir dir;
};

// A render test with a resource cache (the current one) over the renderer.
class CachedRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        cache = std::make_unique<ResourceCache>();
    }
    void TearDown() override
    {
        cache.reset();
        RenderTest::TearDown();
    }

    std::unique_ptr<ResourceCache> cache;
};
