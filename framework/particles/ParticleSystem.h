#pragma once

#include "base/Pointer.h"
#include "base/Rect.h"
#include "framework/tree/Element.h"

#include <cstdint>
#include <memory>

namespace pr {
class Animation;
} // namespace pr

namespace wf {

class ParticleEmitter;

// An element that emits and draws particles with one shared sprite. It
// fires on its first update, follows its world position (optionally a
// random point of an emission area around it) and leaves its parent in the
// update in which a finite emission has ended and no particle is left.
class ParticleSystem : public Element {
public:
    // Lifetime
    // Retains the sprite; reads the description through the engine core
    // (a missing or malformed one emits nothing and is logged). Stopped.
    ParticleSystem(pr::Animation* sprite, const ph::string& descriptionName);
    ~ParticleSystem() override;

    // Frame passes
    bool Update(float dt) override;
    void Render() override;

    // Emission
    // Starts (or restarts) emitting and unpauses; live particles are kept.
    void Fire();
    // Moves the emitter and every live particle with it.
    void MoveTo(float x, float y);
    // An area relative to the element's origin; each update draws the
    // emitter's place on it (on the outline when elliptic).
    void SetEmiterRect(float x, float y, float w, float h, bool elliptic);
    void SetEmiterRect(const ph::Rect& area, bool elliptic);
    // (0, 0, 0, 0) until an area is set.
    ph::Rect GetEmiterRect() const;
    // Not retained for the caller.
    pr::Animation* GetParticleSprite() const { return sprite.Get(); }

    const ParticleEmitter& GetEmitter() const { return *emitter; }
    bool IsFired() const { return (flags & FiredFlag) != 0; }
    bool IsElliptic() const { return elliptic; }
    // Subtracted from the world position when placing the emitter.
    const ph::Vec2& GetEmissionOffset() const { return emissionOffset; }

private:
    enum : uint32_t {
        FiredFlag = 1u << 0,
        AreaFlag = 1u << 1,
    };

    // Draws a new offset from the runtime's rand(), in steps of 1/100.
    void DrawEmissionOffset();

    uint32_t flags = 0;
    std::unique_ptr<ParticleEmitter> emitter;
    ph::Pointer<pr::Animation> sprite;
    ph::Rect area;
    ph::Vec2 emissionOffset;
    bool elliptic = false;
};

} // namespace wf
