/*
 * Describes a scale pulse and gives each new instance the fading setting of that moment, so a
 * later SetFading leaves existing pulses alone.
 */
#include "game/effects/PulsatingEffect.h"

#include "game/effects/PulsatingEffectInstance.h"

PulsatingEffect::PulsatingEffect(float amplitude_, float duration, int32_t repeatCount, bool looped)
    : GUIEffect(duration, repeatCount, looped)
    , amplitude(amplitude_)
{
}

PulsatingEffect::~PulsatingEffect() = default;

GUIEffectInstance* PulsatingEffect::CreateInstance()
{
    return new PulsatingEffectInstance(this, amplitude, GetDuration(), GetRepeatCount(), IsLooped(), fading);
}
