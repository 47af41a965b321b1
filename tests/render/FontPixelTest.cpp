#include "base/Pointer.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"
#include "render/DX8Renderer.h"
#include "render/Font.h"
#include "render/ResourceCache.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The built-in font drawn on a real GL context: one stem pixel of "I"
// comes out white, the background stays black.
TEST(FontPixelTest, SystemFontGlyphReachesTheBackBuffer)
{
    // One GL window lives as long as the process, so the driver stays loaded
    // and its own allocations stay attributable at exit; Mesa's shader cache
    // writer would race the leak checker.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    static void* keepDriverLoaded = platform::GLGraphicsDevice::CreateHiddenWindow(1, 1);
    (void)keepDriverLoaded;
    platform::GLGraphicsDevice gl;
    ZEK_SetGraphicsBackend(&gl);
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->System_SetFlag(Flag_Windowed, true);
    std::unique_ptr<platform::Window> window(
        platform::Window::Create("font pixels", core->screenWidth, core->screenHeight, &ZEK_Impl::HandleWindowMessage));
    ASSERT_NE(window, nullptr);
    core->window = window.get();
    ASSERT_TRUE(core->StartGraphics()) << core->System_LastError();
    {
        ph::Pointer<pr::DX8Renderer> renderer(new pr::DX8Renderer(&gl), ph::adopt);
        ResourceCache cache;
        pr::Font* font = cache.GetFont("SystemFont");
        pr::Sprite* glyph = font->GetLetter('I');
        ASSERT_NE(glyph, nullptr);

        // A fully opaque texel of the glyph's stem; drawn 4 times larger, its
        // centre samples exactly that texel.
        pr::Texture* texture = font->GetTexture();
        const int rx = static_cast<int>(glyph->GetQuad().v[0].tu * texture->GetTextureWidth() + 0.5f);
        const int ry = static_cast<int>(glyph->GetQuad().v[0].tv * texture->GetTextureHeight() + 0.5f);
        int sx = -1, sy = -1;
        for (int y = 1; y + 1 < glyph->GetHeight() && sx < 0; ++y) {
            for (int x = 1; x + 1 < glyph->GetWidth() && sx < 0; ++x) {
                if (texture->HitTestAlpha(rx + x, ry + y, 255)) {
                    sx = x;
                    sy = y;
                }
            }
        }
        ASSERT_GE(sx, 0) << "no solid texel in the glyph";

        const float scale = 4, left = 100, top = 50;
        font->scale = scale;
        font->SetColor(0xFFFFFFFF);
        ASSERT_TRUE(core->Gfx_BeginScene());
        core->Gfx_FillColor(0xFF000000);
        font->DrawText(left, top, 0, "I");
        core->Gfx_PresentScene();

        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(gl.ReadBackBuffer(pixels, w, h));
        // The glyph's pre spacing of -1 moves it one texel (4 pixels) left.
        const int px = static_cast<int>(left + (sx - 1 + 0.5f) * scale);
        const int py = static_cast<int>(top + (sy + 0.5f) * scale);
        ASSERT_LT(px, w);
        ASSERT_LT(py, h);
        const uint8_t* stem = &pixels[(size_t(py) * w + px) * 4];
        EXPECT_GE(stem[0], 250);
        EXPECT_GE(stem[1], 250);
        EXPECT_GE(stem[2], 250);
        const uint8_t* outside = &pixels[(size_t(10) * w + 10) * 4];
        EXPECT_LE(outside[0], 5);
        EXPECT_LE(outside[2], 5);
    }
    core->FinishGraphics();
    core->window = nullptr;
    window.reset();
    core->System_Release();
    ZEK_SetGraphicsBackend(nullptr);
}

} // namespace
