#include "framework/particles/ParticleSystem.h"

#include "framework/particles/ParticleEmitter.h"
#include "render/Animation.h"

#include <cmath>
#include <cstdlib>

namespace wf {

ParticleSystem::ParticleSystem(pr::Animation* sprite, const ph::string& descriptionName)
    : emitter(new ParticleEmitter(sprite, descriptionName))
    , sprite(sprite)
{
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::Update(float dt)
{
    if (!IsFired()) {
        // Starts by itself; nothing moves in this frame.
        Fire();
    } else if (IsVisible()) {
        emitter->Update(dt);
        if (flags & AreaFlag)
            DrawEmissionOffset();
        if (emitter->IsStopped() && emitter->GetLiveCount() == 0)
            return false;
    }
    return CompositeObject::Update(dt);
}

void ParticleSystem::Render()
{
    ph::Vec2 p = GetWorldTransform().TransformPoint(ph::Vec2(0, 0));
    p.x -= emissionOffset.x;
    p.y -= emissionOffset.y;
    // The element's own scale, as the design places it.
    const float m = GetScale();
    emitter->MoveTo(m * p.x, m * p.y, false);
    if (emitter->GetLiveCount() == 0)
        return;
    emitter->SetOpacityMultiplier(GetEffectiveOpacity());
    emitter->Render();
    emitter->SetOpacityMultiplier(1);
}

void ParticleSystem::Fire()
{
    emitter->Fire();
    flags |= FiredFlag;
    Go();
}

void ParticleSystem::MoveTo(float x, float y)
{
    emitter->MoveTo(x, y, true);
}

void ParticleSystem::SetEmiterRect(float x, float y, float w, float h, bool isElliptic)
{
    area = ph::Rect(x, y, w, h);
    flags |= AreaFlag;
    elliptic = isElliptic;
}

void ParticleSystem::SetEmiterRect(const ph::Rect& newArea, bool isElliptic)
{
    SetEmiterRect(newArea.minX(), newArea.minY(), newArea.width(), newArea.height(), isElliptic);
}

ph::Rect ParticleSystem::GetEmiterRect() const
{
    return (flags & AreaFlag) ? area : ph::Rect(0, 0, 0, 0);
}

void ParticleSystem::DrawEmissionOffset()
{
    const float w = area.width(), h = area.height();
    const float cx = area.minX() + w * 0.5f, cy = area.minY() + h * 0.5f;
    if (elliptic) {
        const float angle = float(std::rand() % 100) * 0.01f * 6.2831855f;
        emissionOffset.x = std::sin(angle) * w * 0.5f - cx;
        emissionOffset.y = std::cos(angle) * h * 0.5f - cy;
        return;
    }
    const float f1 = float(std::rand() % 100) * 0.01f;
    const float f2 = float(std::rand() % 100) * 0.01f;
    emissionOffset.x = w * f1 - w * 0.5f - cx;
    emissionOffset.y = h * f2 - h * 0.5f - cy;
}

} // namespace wf
