#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/animation/CompositionElement.h"
#include "framework/tree/Invocation.h"
#include "render/RenderClipper.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace wf {

// A timed scene of composition elements: a time line with an optional
// duration, a speed, a start delay, cyclic restart, pause and an end action;
// removed from its parent at the end by default. Stopped until Play. It can
// clip its drawing, tint all its sprites and link named children to others.
class CompositionSequence : public CompositionElement, public pr::RenderClipper {
public:
    CompositionSequence();
    ~CompositionSequence() override;

    // Children
    void AddElement(CompositionElement* element) { Add(element); }
    // The descendant element of that name, searched depth first; null when none.
    Element* GetElementByName(const ph::string& name) const;

    // Playing
    // Lengthens the children's effectors to the duration, rewinds to 0 and runs.
    void Play();
    // Play, with the time line held for delay seconds first.
    void PlayAt(float delay);
    // Freezes the whole sequence while its parent still updates it.
    void Pause() { flags |= PausedFlag; }
    // Continues after Pause; otherwise restarts as Play.
    void Resume();
    bool IsSequencePaused() const { return (flags & PausedFlag) != 0; }

    // Time line
    void SetDuration(float seconds);
    float GetDuration() const { return duration; }
    // No duration: the sequence never ends by itself.
    void SetZeroDuration();
    bool HasDuration() const { return (flags & DurationFlag) != 0; }
    void SetSpeed(float value);
    float GetSpeed() const { return speed; }
    void SetCyclic(bool cyclic);
    bool IsCyclic() const { return (flags & CyclicFlag) != 0; }
    float GetCurrentTime() const { return time; }
    // The own effector and every child to their end or start; the time to
    // the duration or 0.
    void Rewind(bool toEnd) override;
    // The own effector to t; the children to t less the effector's
    // window start, within the duration.
    void Rewind(float t) override;
    void RewindChildren(bool toEnd);
    void RewindChildren(float t);

    // End
    // Set by default: the parent drops the sequence at its end.
    bool DestroysOnEnd() const { return (flags & DestroysOnEndFlag) != 0; }
    void SetDestroysOnEnd(bool destroys);
    // Called with the sequence at its end; retained, null clears.
    void SetEndAction(InvocationArg<CompositionSequence*>* action) { endAction = action; }
    void ClearEndAction() { endAction = nullptr; }

    // Parent links
    // The child named element is to follow the child named parent.
    void RegisterParentInfo(const ph::string& element, const ph::string& parent);
    // Links the registered direct children (missing names are skipped) and
    // forgets the records.
    void ResolveParentInformation();
    std::size_t GetParentInfoCount() const { return parentRecords.size(); }

    // The sequence's colour and that of every sprite below it.
    void SetBlendColor(uint32_t color) override;

    // Frame passes
    bool Update(float dt) override;
    // Clipped to the clipper's rectangle while it is on; no clipping after.
    void RenderTree(int frameStamp) override;

private:
    enum : uint32_t {
        SpeedFlag = 1u << 0,
        DurationFlag = 1u << 1,
        CyclicFlag = 1u << 2,
        DelayFlag = 1u << 3,
        DestroysOnEndFlag = 1u << 4,
        PausedFlag = 1u << 5,
    };

    // Every child's effector lasts at least the duration.
    void ExtendChildEffectors();
    // The end action with this sequence, if there is one.
    void InvokeEndAction();

    uint32_t flags = DestroysOnEndFlag;
    // (element name, parent name)
    std::vector<std::pair<ph::string, ph::string>> parentRecords;
    // Used only while the duration flag is set.
    float duration = 1;
    float time = 0;
    float speed = 1;
    float delay = 0;
    ph::Pointer<InvocationArg<CompositionSequence*>> endAction;
};

} // namespace wf
