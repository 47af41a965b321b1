/*
 * Runs one fade by scaling the opacity taken in Attach with the elapsed fraction of the duration.
 * Update and ShowEnd both draw through ShowAt, so a fade cut short ends on the same opacity as a
 * full one.
 */
#include "game/effects/FadeEffectInstance.h"

#include "base/Log.h"
#include "game/gui/KestinGUIElement.h"

#include <algorithm>
#include <cmath>

FadeEffectInstance::FadeEffectInstance(GUIEffect* effect, float duration)
    : GUIEffectInstance(effect, std::fabs(duration), 1, false, true)
    , fadeOut(duration < 0)
{
    PH_LOG(4, "FadeInEffectInstance created");
}

FadeEffectInstance::~FadeEffectInstance() = default;

bool FadeEffectInstance::Attach(KestinGUIElement* element)
{
    HoldTarget(element);
    baseOpacity = element ? element->GetOpacity() : 1;
    return true;
}

void FadeEffectInstance::Begin()
{
    if (target)
        target->SetOpacity(baseOpacity);
}

void FadeEffectInstance::Update(float dt)
{
    elapsed += dt;
    // Finish sets elapsed to the duration, so the fraction below is exactly 1 even when a long
    // frame overshoots.
    if (elapsed >= duration)
        Finish();
    // No run length (0 or less) is at its end at once.
    const float t = duration > 0 ? std::min(1.0f, std::max(0.0f, elapsed / duration)) : 1.0f;
    ShowAt(t);
}

void FadeEffectInstance::ShowEnd()
{
    ShowAt(1);
}

void FadeEffectInstance::ShowAt(float t)
{
    if (target)
        target->SetOpacity(fadeOut ? baseOpacity * (1 - t) : baseOpacity * t);
}
