// CPU time per frame of particle systems at the 500-particle cap: the
// update and the draw into the recording graphics device.
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/particles/ParticleEmitter.h"
#include "framework/particles/ParticleSystem.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "render/Animation.h"
#include "tests/support/ParticleFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Endless, 5000 per second, each living 2 s: the cap holds in every frame.
wf::ParticleDescription Busy()
{
    // At 5000 births per second and 2 s of life, an uncapped system would hold about 10,000
    // particles, far above the cap of 500.
    wf::ParticleDescription d = testing_support::SteadyParticles(5000, -1, 2);
    d.spread = 6.28f;
    d.speedMin = 20;
    d.speedMax = 60;
    d.gravityMin = d.gravityMax = 30;
    d.radialMin = -5;
    d.radialMax = 5;
    d.tangentialMin = -5;
    d.tangentialMax = 5;
    d.sizeStart = 1;
    d.sizeEnd = 0.2f;
    d.spinStart = 0;
    d.spinEnd = 3;
    d.colorStart = { 1, 0.8f, 0.2f, 1 };
    d.colorEnd = { 0.5f, 0, 0, 0 };
    return d;
}

// A description file in the temporary folder, removed with the object.
struct DescriptionFile {
    // Stays empty if mkstemp fails, and the destructor then has nothing to remove.
    std::string path;
    explicit DescriptionFile(const std::string& bytes)
    {
        // A writable array, since mkstemp puts the created name in place of the X characters.
        char name[] = "/tmp/particles-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return;
        path = name;
        const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        close(fd);
        if (!written)
            path.clear();
    }
    ~DescriptionFile()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
};

void BM_ParticleFrame(benchmark::State& state)
{
    const int systems = static_cast<int>(state.range(0));
    // Declared ahead of the core because the backend setting keeps a pointer to it: it has to
    // outlive the core's use and the final reset to null.
    platform::FakeGraphicsDevice fake;
    ZEK_SetGraphicsBackend(&fake);
    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    core->System_SetFlag(Flag_Windowed, true);
    if (!core->StartGraphics()) {
        state.SkipWithError("no graphics on the recording device");
        core->System_Release();
        ZEK_SetGraphicsBackend(nullptr);
        return;
    }
    {
        // Everything made in this scope, the description file included, is gone before
        // FinishGraphics runs below.
        ph::AutoreleasePool pool;
        DescriptionFile file(testing_support::ParticleDescriptionBytes(Busy()));
        const std::string& path = file.path;
        ph::Pointer<pr::Animation> sprite(new pr::Animation(1, nullptr, 1, 0, 0, 8, 8), ph::adopt);
        ph::Pointer<wf::Element> root(new wf::Element, ph::adopt);
        std::vector<wf::ParticleSystem*> made;
        for (int i = 0; i < systems; ++i) {
            auto* system = new wf::ParticleSystem(sprite.Get(), path);
            // Spreads the systems over the screen by index, the same way in each run: system 99
            // lands at x = 100 + 693 % 800 = 793 and y = 100 + 1287 % 600 = 187.
            system->SetXY(float(100 + i * 7 % 800), float(100 + i * 13 % 600));
            system->SetEmiterRect(-20, -20, 40, 40, i % 2 == 1);
            root->Add(system);
            // Gives up the creation reference, leaving the root as owner. The raw pointers in the
            // list are therefore good only while the root holds its children.
            system->Release();
            made.push_back(system);
        }
        int stamp = 0;
        // Restarts the std::rand sequence, so code that draws from it sees the same numbers in
        // every run.
        std::srand(1);
        // Fill every system to the cap before timing.
        for (int frame = 0; frame < 3; ++frame) {
            // A step of 0.1 s is worth 500 births, the whole cap. The three steps add up to 0.3 s,
            // well inside the 2 s lifetime, so no particle has expired by the check below.
            root->Update(0.1f);
            root->RenderTree(++stamp);
        }
        int live = 0;
        for (wf::ParticleSystem* s : made)
            live += s->GetEmitter().GetLiveCount();
        // Guards the meaning of the result: 100 systems must hold 50,000 particles, or the
        // benchmark is marked skipped and the timed loop does not run.
        if (live != systems * wf::ParticleEmitter::maxParticles)
            state.SkipWithError("systems are not at the cap");
        for (auto _ : state) {
            root->Update(0.016f);
            core->Gfx_BeginScene();
            root->RenderTree(++stamp);
            core->Gfx_PresentScene();
            // The recording would grow without end.
            state.PauseTiming();
            fake.ClearRecording();
            state.ResumeTiming();
        }
        // The count taken after the warm-up, not a new count after the timed frames.
        state.counters["particles"] = double(live);
    }
    // Teardown reverses the setup: graphics first, then the core, and last the backend pointer,
    // which must not go on naming the local device after return.
    core->FinishGraphics();
    core->System_Release();
    ZEK_SetGraphicsBackend(nullptr);
}

} // namespace

// The sizes stand for 500, 5000 and 50,000 live particles, which shows how the frame time grows
// with the number of systems.
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
