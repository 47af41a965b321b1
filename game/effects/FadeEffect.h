#pragma once

#include "game/effects/GUIEffect.h"

// A fade of the element's opacity: in over the duration when it is 0 or
// more (from 0 to the opacity the element had), out over its absolute value
// when it is negative (to 0). Its instances suspend the element meanwhile.
class FadeEffect : public GUIEffect {
public:
    explicit FadeEffect(float duration);
    ~FadeEffect() override;

    GUIEffectInstance* CreateInstance() override;
};

// A new fade, autoreleased: attach it in the current phase.
FadeEffect* CreateFadeEffect(float duration);
