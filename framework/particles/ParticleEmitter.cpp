#include "framework/particles/ParticleEmitter.h"

#include "render/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wf {

namespace {

constexpr float pi = 3.14159265f;

// Bit-level estimate and one Newton step.
float FastInverseSqrt(float squared)
{
    int32_t bits;
    std::memcpy(&bits, &squared, sizeof bits);
    bits = 0x5f3759df - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.4999f * squared * y * y);
}

// trunc(unit * 255) within 0-255; NaN counts as 0.
uint32_t ChannelByte(float unit)
{
    const float v = unit * 255.0f;
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<uint32_t>(v);
}

} // namespace

void ParticleEmitter::BoundsRect::Extend(float px, float py)
{
    if (empty) {
        x1 = x2 = px;
        y1 = y2 = py;
        empty = false;
        return;
    }
    x1 = std::min(x1, px);
    x2 = std::max(x2, px);
    y1 = std::min(y1, py);
    y2 = std::max(y2, py);
}

ParticleEmitter::ParticleEmitter(pr::Animation* sprite, const ph::string& descriptionName)
{
    description.sprite = sprite;
    LoadParticleDescription(core.Get(), descriptionName, description);
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::Fire()
{
    age = description.lifetime == -1 ? endlessAge : 0;
}

void ParticleEmitter::Update(float dt)
{
    if (age >= 0) {
        age += dt;
        if (age >= description.lifetime)
            age = stoppedAge;
    }
    if (tracking)
        bounds.empty = true;

    for (int i = 0; i < liveCount;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last one takes the slot and is processed next.
            p = particles[--liveCount];
            continue;
        }
        float rx = p.x - x, ry = p.y - y;
        const float scale = FastInverseSqrt(rx * rx + ry * ry);
        rx *= scale;
        ry *= scale;
        const float tx = -ry, ty = rx;
        p.vx += (rx * p.radial + tx * p.tangential) * dt;
        p.vy += (ry * p.radial + ty * p.tangential) * dt;
        p.vy += p.gravity * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.spin += p.spinChange * dt;
        p.size += p.sizeChange * dt;
        p.color.r += p.colorChange.r * dt;
        p.color.g += p.colorChange.g * dt;
        p.color.b += p.colorChange.b * dt;
        p.color.a += p.colorChange.a * dt;
        if (tracking)
            bounds.Extend(p.x, p.y);
        ++i;
    }

    // A negative rate emits nothing; births past the cap are dropped.
    if (age != stoppedAge && description.emission > 0) {
        const float needed = float(description.emission) * dt + residue;
        const float whole = std::trunc(needed);
        residue = needed - whole;
        if (whole >= 1)
            Emit(whole >= maxParticles ? maxParticles : static_cast<int>(whole));
    }
    previousX = x;
    previousY = y;
}

void ParticleEmitter::Emit(int count)
{
    const ParticleDescription& d = description;
    for (int k = 0; k < count && liveCount < maxParticles; ++k) {
        Particle& p = particles[liveCount];
        p.age = 0;
        p.life = core->Rng_NextFloat(d.lifeMin, d.lifeMax);
        const float along = core->Rng_NextFloat(0, 1);
        p.x = previousX + (x - previousX) * along;
        p.y = previousY + (y - previousY) * along;
        p.x += core->Rng_NextFloat(-2, 2);
        p.y += core->Rng_NextFloat(-2, 2);
        float angle = d.direction - pi / 2 + core->Rng_NextFloat(0, d.spread) - d.spread / 2;
        if (d.relative)
            angle += std::atan2(previousY - y, previousX - x) + pi / 2;
        const float speed = core->Rng_NextFloat(d.speedMin, d.speedMax);
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;
        p.gravity = core->Rng_NextFloat(d.gravityMin, d.gravityMax);
        p.radial = core->Rng_NextFloat(d.radialMin, d.radialMax);
        p.tangential = core->Rng_NextFloat(d.tangentialMin, d.tangentialMax);
        p.size = core->Rng_NextFloat(d.sizeStart, d.sizeStart + (d.sizeEnd - d.sizeStart) * d.sizeVariation);
        p.sizeChange = (d.sizeEnd - p.size) / p.life;
        p.spin = core->Rng_NextFloat(d.spinStart, d.spinStart + (d.spinEnd - d.spinStart) * d.spinVariation);
        p.spinChange = (d.spinEnd - p.spin) / p.life;
        const ParticleColor& s = d.colorStart;
        const ParticleColor& e = d.colorEnd;
        p.color.r = core->Rng_NextFloat(s.r, s.r + (e.r - s.r) * d.colorVariation);
        p.color.g = core->Rng_NextFloat(s.g, s.g + (e.g - s.g) * d.colorVariation);
        p.color.b = core->Rng_NextFloat(s.b, s.b + (e.b - s.b) * d.colorVariation);
        p.color.a = core->Rng_NextFloat(s.a, s.a + (e.a - s.a) * d.alphaVariation);
        p.colorChange.r = (e.r - p.color.r) / p.life;
        p.colorChange.g = (e.g - p.color.g) / p.life;
        p.colorChange.b = (e.b - p.color.b) / p.life;
        p.colorChange.a = (e.a - p.color.a) / p.life;
        if (tracking)
            bounds.Extend(p.x, p.y);
        ++liveCount;
    }
}

void ParticleEmitter::MoveTo(float newX, float newY, bool moveParticles)
{
    if (moveParticles) {
        const float dx = newX - x, dy = newY - y;
        for (int i = 0; i < liveCount; ++i) {
            particles[i].x += dx;
            particles[i].y += dy;
        }
        previousX += dx;
        previousY += dy;
    } else if (IsStopped() || !placed) {
        previousX = newX;
        previousY = newY;
    } else {
        previousX = x;
        previousY = y;
    }
    x = newX;
    y = newY;
    placed = true;
}

uint32_t ParticleEmitter::ParticleDrawColor(const Particle& p, uint32_t spriteColor) const
{
    if (description.colorStart.r < 0)
        return (spriteColor & 0x00FFFFFFu) | ChannelByte(p.color.a) << 24;
    return ChannelByte(opacityMultiplier * p.color.a) << 24 | ChannelByte(p.color.r) << 16 | ChannelByte(p.color.g) << 8
        | ChannelByte(p.color.b);
}

void ParticleEmitter::Render()
{
    pr::Animation* sprite = description.sprite;
    if (!sprite)
        return;
    const uint32_t saved = sprite->GetColor();
    for (int i = 0; i < liveCount; ++i) {
        const Particle& p = particles[i];
        sprite->SetColorValue(ParticleDrawColor(p, saved));
        sprite->DrawTransformed(
            p.x * renderScale + renderOffsetX, p.y * renderScale + renderOffsetY, p.spin * p.age, p.size * renderScale);
    }
    sprite->SetColorValue(saved);
}

} // namespace wf
