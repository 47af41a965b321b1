/*
 * Swings an element's scale along a sine around the base taken in Attach, one full wave per
 * duration. Update counts the periods with runCount, which Start sets to 1 for the first.
 */
#include "game/effects/PulsatingEffectInstance.h"

#include "game/gui/KestinGUIElement.h"

#include <cmath>

PulsatingEffectInstance::PulsatingEffectInstance(
    GUIEffect* effect, float amplitude_, float duration, int32_t repeatCount, bool looped, bool fading_)
    : GUIEffectInstance(effect, duration, repeatCount, looped, false)
    , amplitude(amplitude_)
    , fading(fading_)
{
}

PulsatingEffectInstance::~PulsatingEffectInstance() = default;

bool PulsatingEffectInstance::Attach(KestinGUIElement* element)
{
    HoldTarget(element);
    if (element)
        baseScale = ph::Vec2(element->GetScaleX(), element->GetScaleY());
    return true;
}

void PulsatingEffectInstance::Begin()
{
    if (target)
        target->SetScaleVector(baseScale);
}

void PulsatingEffectInstance::Update(float dt)
{
    if (!(duration > 0)) {
        Finish();
        ShowEnd();
        return;
    }
    elapsed += dt;
    if (elapsed >= duration) {
        // With a repeat count of 3, the ends of periods 1 and 2 leave 2 and 1 to go and restart;
        // the third leaves 0 and finishes.
        if (!looped && repeatCount - runCount <= 0) {
            Finish();
        } else {
            Begin();
            ++runCount;
            elapsed = 0;
        }
    }
    // Fading lowers the swing by equal steps: amplitude 0.3 with 3 repeats gives periods of 0.3,
    // 0.2 and 0.1.
    float a = amplitude;
    // Without repeats there is nothing to die down over.
    if (!looped && fading && repeatCount > 0)
        a = amplitude - (static_cast<float>(runCount - 1) / static_cast<float>(repeatCount)) * amplitude;
    const float pi = 3.1415927f;
    const float f = 1 + std::sin(2 * pi * elapsed / duration) * a;
    if (target)
        target->SetScaleVector(ph::Vec2(baseScale.x * f, baseScale.y * f));
}

void PulsatingEffectInstance::ShowEnd()
{
    if (target)
        target->SetScaleVector(baseScale);
}
