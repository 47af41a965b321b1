#pragma once

#include "base/String.h"
#include "game/tasks/EventDispatcher.h"

#include <cstdint>

class GUIEffectInstance;

// A small animation of a game GUI element, described once and run per
// event: as a listener of an element's event type, every dispatch makes a
// running instance on that element, hands it to the effects manager and
// starts it.
class GUIEffect : public EventListener {
public:
    // Takes the next id of the process-wide counter.
    GUIEffect(float duration, int32_t repeatCount, bool looped);
    ~GUIEffect() override;

    // The listener entry: starts an instance on the event's origin when
    // that is a game GUI element; the event goes on unchanged.
    void Invoke(Event* event) override;
    // A new instance (count 1, the caller's) of this effect, not attached.
    virtual GUIEffectInstance* CreateInstance() = 0;

    // Description
    // Negative for a fade out.
    float GetDuration() const { return duration; }
    // -1 when looped.
    int32_t GetRepeatCount() const { return looped ? -1 : repeatCount; }
    bool IsLooped() const { return looped; }
    // False for every effect; a fade's instances suspend their target all the same.
    bool IsSuspendTarget() const { return suspendTarget; }
    int32_t GetId() const { return id; }
    // Empty: no effect detaches its target when it finishes.
    const ph::string& GetFinishEventType() const { return finishEventType; }

private:
    bool suspendTarget = false;
    float duration;
    int32_t repeatCount;
    bool looped;
    int32_t id;
    ph::string finishEventType;
};
