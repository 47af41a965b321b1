#pragma once

#include "enginecore/CoreReference.h"
#include "framework/particles/ParticleDescription.h"

#include <cstdint>

class ZEK;

namespace wf {

// One particle; alive while age < life.
struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float gravity = 0;
    float radial = 0;
    float tangential = 0;
    float spin = 0, spinChange = 0;
    float size = 0, sizeChange = 0;
    ParticleColor color, colorChange;
    float age = 0;
    float life = 0;
};

// The simulation of one particle system: the description, the emitter
// state and a fixed array of particles, so emission and death never
// allocate. Holds one reference to the engine core, which supplies the
// resource reader and the random numbers.
class ParticleEmitter {
public:
    static constexpr int maxParticles = 500;
    // Age values below 0.
    static constexpr float stoppedAge = -2;
    static constexpr float endlessAge = -1;

    // Area the particles cover; empty until a position is added.
    struct BoundsRect {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool empty = true;
        void Extend(float x, float y);
    };

    // Lifetime
    // Reads the named description (see LoadParticleDescription); stopped,
    // no particle, at (0, 0). The sprite is not owned.
    ParticleEmitter(pr::Animation* sprite, const ph::string& descriptionName);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Simulation
    // Starts emitting (without end for a lifetime of exactly -1); live
    // particles are kept.
    void Fire();
    // Ages the system, moves and reaps the particles, then emits.
    void Update(float dt);
    // Moving particles shifts them and the previous position along;
    // otherwise births of the next update spread from the old place, except
    // for a stopped emitter and the first placement, which leave no trail.
    void MoveTo(float x, float y, bool moveParticles);
    // Draws every live particle with the sprite, restoring its colour after.
    void Render();

    // State
    const ParticleDescription& GetDescription() const { return description; }
    float GetAge() const { return age; }
    bool IsStopped() const { return age == stoppedAge; }
    int GetLiveCount() const { return liveCount; }
    // Live particles are 0 .. GetLiveCount() - 1, in no particular order.
    const Particle& GetParticle(int index) const { return particles[index]; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetPreviousX() const { return previousX; }
    float GetPreviousY() const { return previousY; }
    float GetResidue() const { return residue; }
    // Multiplies the alpha of every drawn particle (that uses its own colour).
    void SetOpacityMultiplier(float m) { opacityMultiplier = m; }
    float GetOpacityMultiplier() const { return opacityMultiplier; }
    // With tracking on, every update recomputes the particles' bounds.
    void SetTracking(bool on) { tracking = on; }
    const BoundsRect& GetBounds() const { return bounds; }

    // The ARGB colour a particle is drawn with: its own colour clamped to
    // 0-255 per channel with the multiplier in alpha, or with a start red
    // below 0 the sprite colour with the particle's alpha.
    uint32_t ParticleDrawColor(const Particle& p, uint32_t spriteColor) const;

private:
    void Emit(int count);

    ParticleDescription description;
    float age = stoppedAge;
    // The fraction of a particle carried to the next update.
    float residue = 0;
    float previousX = 0, previousY = 0;
    float x = 0, y = 0;
    // False until the first MoveTo: the origin is no place to trail from.
    bool placed = false;
    float renderOffsetX = 0, renderOffsetY = 0;
    float renderScale = 1;
    int liveCount = 0;
    BoundsRect bounds;
    bool tracking = false;
    float opacityMultiplier = 1;
    CoreReference core;
    Particle particles[maxParticles];
};

} // namespace wf
