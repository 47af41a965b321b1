#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"

#include <cstdint>

class GUIEffect;
class KestinGUIElement;

// One run of an effect on one element, advanced by the effects manager
// until it finishes. A duration of 0 or less, or one that is not finite,
// is at its end at once.
class GUIEffectInstance : public ph::RefCounter {
public:
    // Retains the effect that made it.
    GUIEffectInstance(GUIEffect* effect, float duration, int32_t repeatCount, bool looped, bool suspendTarget);
    // Finishes a running instance first.
    ~GUIEffectInstance() override;

    // Holds the target and takes its starting state; true when it can run.
    virtual bool Attach(KestinGUIElement* target) = 0;
    // Puts the target in the starting state.
    virtual void Begin() = 0;
    // Moves the run on by dt seconds; finishes at the end.
    virtual void Update(float dt) = 0;

    // Begins a run: suspends a target that should be, marks it running.
    void Start();
    // Ends the run: lifts the suspension, elapsed becomes the duration.
    void Finish();
    // Finishes a running instance and shows its end state at once.
    void Complete();

    bool IsRunning() const { return running; }
    float GetElapsed() const { return elapsed; }
    int32_t GetRunCount() const { return runCount; }
    KestinGUIElement* GetTarget() const { return target.Get(); }
    GUIEffect* GetEffect() const { return effect.Get(); }

protected:
    // Puts the target in the state of the run's end.
    virtual void ShowEnd() = 0;
    void HoldTarget(KestinGUIElement* element);

    float duration;
    float elapsed = 0;
    bool looped;
    int32_t repeatCount;
    int32_t runCount = 0;
    bool suspendTarget;
    bool running = false;
    ph::Pointer<KestinGUIElement> target;
    ph::Pointer<GUIEffect> effect;
};
