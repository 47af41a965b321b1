#pragma once

#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"

#include <cstdlib>
#include <memory>

namespace testing_support {

// The engine core on the real GL device (the offscreen driver in tests),
// windowed at its default size, without texture filtering so pixels read
// back exactly; everything is finished and released when it goes.
class GLCoreRig {
public:
    GLCoreRig()
    {
        // One GL window lives as long as the process, so the driver stays
        // loaded and its allocations stay attributable at exit; Mesa's
        // shader-cache writer would race the leak checker.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        static void* keepDriverLoaded = platform::GLGraphicsDevice::CreateHiddenWindow(1, 1);
        (void)keepDriverLoaded;
        ZEK_SetGraphicsBackend(&gl);
        core = ZEK_Impl::AcquireInstance();
        core->System_SetFlag(Flag_Windowed, true);
        core->System_SetFlag(Flag_TextureFilter, false);
    }
    GLCoreRig(const GLCoreRig&) = delete;
    GLCoreRig& operator=(const GLCoreRig&) = delete;
    ~GLCoreRig()
    {
        core->FinishGraphics();
        core->window = nullptr;
        window.reset();
        core->System_Release();
        ZEK_SetGraphicsBackend(nullptr);
    }

    // Opens the window and starts the device; false when either fails.
    bool Start(const char* title)
    {
        window.reset(
            platform::Window::Create(title, core->screenWidth, core->screenHeight, &ZEK_Impl::HandleWindowMessage));
        core->window = window.get();
        return window && core->StartGraphics();
    }

    platform::GLGraphicsDevice gl;
    ZEK_Impl* core = nullptr;
    std::unique_ptr<platform::Window> window;
};

} // namespace testing_support
