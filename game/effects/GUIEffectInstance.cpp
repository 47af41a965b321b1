/*
 * Keeps the state common to effect runs and their life cycle: Attach comes first, then Start, then
 * Update until Finish. Subclasses supply the visible part through Begin, Update and ShowEnd.
 */
#include "game/effects/GUIEffectInstance.h"

#include "base/Log.h"
#include "game/effects/GUIEffect.h"
#include "game/gui/KestinGUIElement.h"

#include <cmath>

GUIEffectInstance::GUIEffectInstance(
    GUIEffect* effect_, float duration_, int32_t repeatCount_, bool looped_, bool suspendTarget_)
    : duration(std::isfinite(duration_) ? duration_ : 0)
    , looped(looped_)
    , repeatCount(repeatCount_)
    , suspendTarget(suspendTarget_)
    , effect(effect_)
{
}

GUIEffectInstance::~GUIEffectInstance()
{
    // Only a running one: a finished instance lifting a suspension now
    // could release the target from a later run.
    if (running)
        Finish();
}

void GUIEffectInstance::Start()
{
    Begin();
    elapsed = 0;
    ++runCount;
    if (suspendTarget && target)
        target->SetSuspended(true);
    PH_LOG(4, "Effect started");
    // Set before the immediate Update, whose Finish clears it again; the other way round, a run
    // without length would stay marked as running.
    running = true;
    if (!(duration > 0))
        Update(0);
}

void GUIEffectInstance::Finish()
{
    if (suspendTarget && target)
        target->SetSuspended(false);
    elapsed = duration;
    running = false;
    if (target && effect && effect->GetFinishEventType() == KestinGUIElement::detachEvent) {
        ph::Pointer<KestinGUIElement> keep = target;
        keep->MarkDead();
        if (keep->Parent())
            keep->Parent()->Remove(keep.Get());
    }
    PH_LOG(4, "Effect finished");
}

void GUIEffectInstance::Complete()
{
    // A run that has ended must not show its end state again, since the element may have a new
    // opacity or scale by now.
    if (!running)
        return;
    Finish();
    ShowEnd();
}

void GUIEffectInstance::HoldTarget(KestinGUIElement* element)
{
    target = element;
}
