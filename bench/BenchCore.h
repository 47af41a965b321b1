#pragma once

#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The engine core on the GL device with a hidden 1024 x 768 window; null
// (the benchmark marked skipped with the reason) when it cannot start.
// The caller releases it with System_Release.
inline ZEK_Impl* StartGLCore(benchmark::State& state)
{
    ZEK_SetGraphicsBackend(nullptr);
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->System_SetFlag(Flag_Windowed, true);
    core->System_SetNumber(Number_ScreenWidth, kWidth);
    core->System_SetNumber(Number_ScreenHeight, kHeight);
    core->window = platform::Window::Create("bench", kWidth, kHeight, nullptr);
    if (!core->window || !core->StartGraphics()) {
        state.SkipWithError(core->window ? core->System_LastError() : "no window");
        core->System_Release();
        return nullptr;
    }
    return core;
}

} // namespace bench
