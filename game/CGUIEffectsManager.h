#pragma once

#include "base/Pointer.h"
#include "framework/Element.h"

#include <cstdint>
#include <map>
#include <vector>

class GUIEffectInstance;

// The running GUI effect instances of the process, one per effect, in the
// order they started. Not in any tree: the game application advances it
// once per frame; finished instances are dropped.
class CGUIEffectsManager : public wf::Element {
public:
    // Made on first call.
    static CGUIEffectsManager* Instance();
    // Drops the manager with every instance it holds (a running one
    // finishes); the game application calls it before the script state
    // closes. The next Instance makes a new one.
    static void Shutdown();

    CGUIEffectsManager();
    ~CGUIEffectsManager() override;

    // Holds the instance under the effect's id, replacing one held there.
    void Add(int32_t effectId, GUIEffectInstance* instance);
    // Completes and drops the instance held under the id, if any.
    void EndRun(int32_t effectId);
    // Null when none is held under the id.
    GUIEffectInstance* GetInstance(int32_t effectId) const;
    size_t GetInstanceCount() const { return instances.size(); }

    // Advances every running instance in order, then drops the finished ones.
    bool Update(float dt) override;

private:
    void Drop(GUIEffectInstance* instance);

    std::vector<ph::Pointer<GUIEffectInstance>> instances;
    std::map<int32_t, ph::Pointer<GUIEffectInstance>> byId;
};
