#include "framework/animation/AnimationTrace.h"

#include <algorithm>
#include <cmath>

namespace wf {

void AnimationTrace::AddKey(float time, float value)
{
    maxKeyTime = std::max(maxKeyTime, time);
    minKeyTime = std::min(minKeyTime, time);
    keys.push_back({ time, value });
    flags |= UnsortedFlag;
}

void AnimationTrace::Sort()
{
    if (keys.empty() || !IsUnsorted())
        return;
    // NaN times go last, so the order stays strict and the sort in bounds.
    std::sort(keys.begin(), keys.end(),
        [](const Key& a, const Key& b) { return a.time < b.time || (!std::isnan(a.time) && std::isnan(b.time)); });
    flags &= ~UnsortedFlag;
}

void AnimationTrace::EraseAllKeys()
{
    keys.clear();
    cursor = 0;
    minKeyTime = 3.4028235e38f;
    maxKeyTime = 0;
}

void AnimationTrace::Reserve(unsigned count)
{
    keys.reserve(count);
}

void AnimationTrace::Shift(float dt)
{
    if (keys.empty())
        return;
    for (Key& key : keys)
        key.time += dt;
    minKeyTime += dt;
    maxKeyTime += dt;
}

bool AnimationTrace::ValueAt(float t, float& value)
{
    if (keys.empty())
        return false;
    const uint32_t count = static_cast<uint32_t>(keys.size());
    if (maxKeyTime <= t) {
        cursor = count - 1;
        value = keys[cursor].value;
        return true;
    }
    if (minKeyTime >= t) {
        cursor = 0;
        value = keys[0].value;
        return true;
    }
    // One key holds its value at every time, also when Shift moved the key
    // range so that t falls inside it.
    if (count == 1) {
        cursor = 0;
        value = keys[0].value;
        return true;
    }
    // Here min < t < max with at least two keys. Keys added after
    // the last sort may be out of order: the walk is bounded by the array
    // either way, and the segment is cursor, cursor + 1.
    if (cursor > count - 2)
        cursor = count - 2;
    while (cursor > 0 && keys[cursor].time > t)
        --cursor;
    while (cursor + 2 < count && keys[cursor + 1].time < t)
        ++cursor;
    const Key& k0 = keys[cursor];
    const Key& k1 = keys[cursor + 1];
    // A segment of length zero takes its first key's value.
    if (k1.time == k0.time) {
        value = k0.value;
        return true;
    }
    // The key range may reach past the keys (it starts at 0, and keys may
    // all lie before it): beyond the end keys their values hold.
    float f = std::clamp(static_cast<float>((t - k0.time) / (k1.time - k0.time)), 0.0f, 1.0f);
    value = k0.value + f * (k1.value - k0.value);
    return true;
}

void AnimationTrace::ApplyAt(float t)
{
    float value;
    if (ValueAt(t, value) && target)
        target->Invoke(value);
}

} // namespace wf
