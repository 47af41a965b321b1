/*
 * Describes a fade and makes one FadeEffectInstance per run. The base class gets a repeat count of
 * 1 and no looping, and the duration is stored with its sign.
 */
#include "game/effects/FadeEffect.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "game/effects/FadeEffectInstance.h"

#include <cstdint>
#include <iomanip>

FadeEffect::FadeEffect(float duration)
    : GUIEffect(duration, 1, false)
{
    PH_LOG(4,
        "+++++ FadeEffect[0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
                              << reinterpret_cast<uintptr_t>(this) << "] created id: " << GetId());
}

FadeEffect::~FadeEffect()
{
    PH_LOG(4,
        "----- FadeEffect[0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
                              << reinterpret_cast<uintptr_t>(this) << "] deleted id: " << GetId());
}

GUIEffectInstance* FadeEffect::CreateInstance()
{
    // The sign goes along: a duration of -0.5 gives an instance that fades out over 0.5 seconds.
    return new FadeEffectInstance(this, GetDuration());
}

FadeEffect* CreateFadeEffect(float duration)
{
    return ph::Autorelease(new FadeEffect(duration));
}
