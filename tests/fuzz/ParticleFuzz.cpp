// Particle descriptions: any file parses without harm and into finite
// values; the emitter then runs a few hundred steps with the particle count
// inside its array and every live particle younger than its life.

#include "FuzzSupport.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/particles/ParticleEmitter.h"

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // The first 13 bytes steer the run and the rest is the file, so changing the order of these
    // reads gives saved inputs another meaning.
    const float dt = in.Float();
    const float moveX = in.Float();
    const float moveY = in.Float();
    const uint8_t steps = in.Byte();
    const std::string bytes = in.Rest();

    wf::ParticleDescription d;
    if (wf::ParseParticleDescription(bytes.data(), bytes.size(), d)) {
        FUZZ_CHECK(std::isfinite(d.lifetime) && std::isfinite(d.sizeStart) && std::isfinite(d.alphaVariation));
    }

    ZEK_Impl* core = ZEK_Impl::AcquireInstance();
    // Seeded anew for each input, so a replay starts from the same random state.
    core->Rng_SetSeed(1);
    const std::string path = fuzz::ScratchFolder() + "fuzz.psi";
    fuzz::WriteFile(path, bytes);
    {
        // The enclosing block ends the emitter's life before the core is released below.
        auto emitter = std::make_unique<wf::ParticleEmitter>(nullptr, path);
        emitter->SetTracking(true);
        emitter->Fire();
        // NaN, infinities and magnitudes of 10 or more become 1/60; a negative step such as -5
        // passes through.
        const float step = std::isfinite(dt) && std::fabs(dt) < 10 ? dt : 1.0f / 60;
        const int count = 100 + steps * 2;
        for (int i = 0; i < count; ++i) {
            // Moves at steps 25, 75, 125 and so on; the last argument is true at 25 and 125, false
            // at 75.
            if (i % 50 == 25)
                emitter->MoveTo(std::isfinite(moveX) ? moveX : 0, std::isfinite(moveY) ? moveY : 0, i % 100 == 25);
            emitter->Update(step);
            FUZZ_CHECK(emitter->GetLiveCount() >= 0 && emitter->GetLiveCount() <= wf::ParticleEmitter::maxParticles);
            for (int p = 0; p < emitter->GetLiveCount(); ++p) {
                const wf::Particle& particle = emitter->GetParticle(p);
                emitter->ParticleDrawColor(particle, 0xFFFFFFFF);
                // A particle whose life is 0 still passes while its age is 0.
                FUZZ_CHECK(particle.age < particle.life || particle.age == 0);
            }
            if (i == count / 2)
                emitter->Fire();
        }
    }
    core->System_Release();
    return 0;
}
