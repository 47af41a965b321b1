#pragma once

#include "game/effects/GUIEffect.h"

#include <cstdint>

// A pulse of the element's scale: each period of the duration it grows by
// the amplitude, comes back, shrinks by it and comes back. Not looped it
// runs the repeat count of periods, dying down while fading is on.
class PulsatingEffect : public GUIEffect {
public:
    // Fading on.
    PulsatingEffect(float amplitude, float duration, int32_t repeatCount, bool looped);
    ~PulsatingEffect() override;

    GUIEffectInstance* CreateInstance() override;

    // Copied into instances when they are made.
    void SetFading(bool value) { fading = value; }
    bool IsFading() const { return fading; }
    float GetAmplitude() const { return amplitude; }

private:
    float amplitude;
    bool fading = true;
};
