#pragma once

#include "base/Pointer.h"
#include "framework/tree/Invocation.h"

#include <cstdint>
#include <vector>

namespace wf {

// The animatable element properties; scripts pass the plain integers.
enum AnimationTraceID {
    AnimationTracePositionX = 1,
    AnimationTracePositionY = 2,
    AnimationTraceAngle = 3,
    AnimationTraceOpacity = 4,
    AnimationTraceScale = 5,
    AnimationTraceScaleX = 6,
    AnimationTraceScaleY = 7,
};

// One key track of an animator: keys (time, value) interpolated linearly,
// with the end values held before the first and after the last key.
class AnimationTrace {
public:
    struct Key {
        float time;
        float value;
    };

    // Appends a key; the track stays unsorted until Sort.
    void AddKey(float time, float value);
    // Orders the keys by time when keys were added since the last sort.
    void Sort();
    // Drops every key; target and unsorted mark stay.
    void EraseAllKeys();
    void Reserve(unsigned count);
    // Moves every key (and the key time range) by dt.
    void Shift(float dt);

    // The value at time t; false when the track has no keys. Moves the
    // cursor, which never leaves the key array even for unsorted keys.
    bool ValueAt(float t, float& value);
    // Computes the value at t and hands it to the target, when there is one.
    void ApplyAt(float t);

    bool IsEmpty() const { return keys.empty(); }
    bool IsUnsorted() const { return (flags & UnsortedFlag) != 0; }
    float GetMinKeyTime() const { return minKeyTime; }
    float GetMaxKeyTime() const { return maxKeyTime; }
    const std::vector<Key>& GetKeys() const { return keys; }
    void SetCursorToFirst() { cursor = 0; }
    void SetCursorToLast() { cursor = keys.empty() ? 0 : static_cast<uint32_t>(keys.size() - 1); }

    // The setter the values go to; null unbinds.
    void SetTarget(InvocationArg<float>* newTarget) { target = newTarget; }
    InvocationArg<float>* GetTarget() const { return target.Get(); }

private:
    enum : uint32_t { UnsortedFlag = 1u << 0 };

    uint32_t flags = 0;
    float minKeyTime = 3.4028235e38f;
    float maxKeyTime = 0;
    // Key that starts the segment used last; searches start from it.
    uint32_t cursor = 0;
    std::vector<Key> keys;
    ph::Pointer<InvocationArg<float>> target;
};

} // namespace wf
