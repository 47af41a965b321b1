// Quads per second through the engine core's batcher: into the GL context
// (whole frames: batching, drawing, waiting for the frame and presenting),
// and into the recording device (batching alone, no GL).
#include "bench/BenchCore.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using bench::kHeight;
using bench::kWidth;

// 16 x 16 quads spread over the screen, deterministic.
std::vector<GfxQuad> MakeQuads(int count, ZEK_Texture* a, ZEK_Texture* b, bool alternate)
{
    std::vector<GfxQuad> quads(static_cast<size_t>(count));
    // A fixed seed gives every run the same quads, so results can be compared.
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        GfxQuad& q = quads[size_t(i)];
        ClearQuad(q);
        q.blend = BLEND_DEFAULT;
        // With alternation on, odd quads take the second texture, so each quad differs from the
        // one before it: 10,000 quads mean 9,999 texture changes per frame.
        q.texture = alternate && (i % 2) ? b : a;
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and intended here. The
        // first step turns 12345 into 87628868, placing the first quad at x = 404, y = 337.
        seed = seed * 1664525u + 1013904223u;
        // Subtracting the quad's size keeps it wholly on screen: x is at most 1007 and y at most
        // 751, so the far edges reach 1023 and 767.
        const float x = float(seed % (kWidth - 16));
        const float y = float((seed >> 12) % (kHeight - 16));
        const float xs[4] = { x, x + 16, x + 16, x }, ys[4] = { y, y, y + 16, y + 16 };
        for (int c = 0; c < 4; ++c) {
            q.v[c].x = xs[c];
            q.v[c].y = ys[c];
            q.v[c].z = 0.5f;
            q.v[c].colour = 0xFFFFFFFF;
            // Corners run (0,0), (1,0), (1,1), (0,1), in step with the positions above, so the
            // whole texture covers the quad.
            q.v[c].tu = (c == 1 || c == 2) ? 1.0f : 0.0f;
            q.v[c].tv = (c >= 2) ? 1.0f : 0.0f;
        }
    }
    return quads;
}

// Shared timed loop. The quads are built by the caller beforehand, so their generation is not
// measured. The last argument is null when drawing into GL.
void RunFrames(
    benchmark::State& state, ZEK_Impl* core, const std::vector<GfxQuad>& quads, platform::FakeGraphicsDevice* fake)
{
    for (auto _ : state) {
        if (!core->Gfx_BeginScene()) {
            state.SkipWithError("scene did not begin");
            // The loop has to be left explicitly, since SkipWithError does not end an iteration
            // already under way.
            break;
        }
        for (const GfxQuad& q : quads)
            core->Gfx_DrawQuad(&q);
        core->Gfx_PresentScene();
        // Keeps the recording from growing with the number of iterations.
        if (fake)
            fake->ClearRecording();
    }
    // Lets the library report quads per second: 10 frames of 100,000 quads count as 1,000,000
    // items.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(quads.size()));
}

void QuadsIntoGL(benchmark::State& state)
{
    ZEK_Impl* core = bench::StartGLCore(state);
    if (!core)
        return;
    ZEK_Texture* a = core->Tex_New(16, 16);
    ZEK_Texture* b = core->Tex_New(16, 16);
    // The temporary vector lives until RunFrames returns. Its quads point at both textures, so
    // these may be deleted only afterwards.
    RunFrames(state, core, MakeQuads(int(state.range(0)), a, b, state.range(1) != 0), nullptr);
    core->Tex_Delete(a);
    core->Tex_Delete(b);
    core->System_Release();
}

// Every second quad moved right off the screen, as a scrolling scene has them.
void QuadsHalfOffScreenIntoGL(benchmark::State& state)
{
    ZEK_Impl* core = bench::StartGLCore(state);
    if (!core)
        return;
    ZEK_Texture* a = core->Tex_New(16, 16);
    std::vector<GfxQuad> quads = MakeQuads(int(state.range(0)), a, a, false);
    // Moves the odd quads by the full screen width: x from 0 to 1007 becomes 1024 to 2031, so none
    // stays partly visible. They are still submitted and still counted as items.
    for (size_t i = 1; i < quads.size(); i += 2)
        for (GfxVertex& v : quads[i].v)
            v.x += kWidth;
    RunFrames(state, core, quads, nullptr);
    core->Tex_Delete(a);
    core->System_Release();
}

void QuadsIntoRecordingDevice(benchmark::State& state)
{
    platform::FakeGraphicsDevice fake;
    // The device offers a single mode, equal to the screen size set below, and it must be in place
    // before StartGraphics.
    fake.modes = { { kWidth, kHeight, platform::PixelFormat::X8R8G8B8 } };
    ZEK_SetGraphicsBackend(&fake);
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->System_SetFlag(Flag_Windowed, true);
    core->System_SetNumber(Number_ScreenWidth, kWidth);
    core->System_SetNumber(Number_ScreenHeight, kHeight);
    if (!core->StartGraphics()) {
        // Does not return, so a failed start passes through the same teardown as a finished run.
        state.SkipWithError("no device");
    } else {
        ZEK_Texture* a = core->Tex_New(16, 16);
        ZEK_Texture* b = core->Tex_New(16, 16);
        RunFrames(state, core, MakeQuads(int(state.range(0)), a, b, state.range(1) != 0), &fake);
    }
    // The core must be done with the device before the backend is reset and the local device goes
    // out of scope.
    core->FinishGraphics();
    core->System_Release();
    ZEK_SetGraphicsBackend(nullptr);
}

} // namespace

// Arguments: quads per frame, alternating textures (0 one texture, 1 two).
// Wall time: the GPU work (llvmpipe threads) is what a frame costs.
BENCHMARK(QuadsIntoGL)
    ->UseRealTime()
    ->ArgNames({ "quads", "alternate" })
    ->Args({ 10000, 0 })
    ->Args({ 100000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);
// One argument only, because this scene uses a single texture.
BENCHMARK(QuadsHalfOffScreenIntoGL)
    ->UseRealTime()
    ->ArgNames({ "quads" })
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
// Without UseRealTime the library goes by CPU time, which suits a run with no GL work to wait for.
BENCHMARK(QuadsIntoRecordingDevice)
    ->ArgNames({ "quads", "alternate" })
    ->Args({ 10000, 0 })
    ->Args({ 100000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);
