#pragma once

#include "base/Pointer.h"
#include "framework/tree/Element.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class GUIEffectInstance;
class KestinGUIElement;

// The running GUI effect instances of the process, one per effect and
// element, in the order they started. Not in any tree: the game
// application advances it once per frame; finished instances are dropped.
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

    // Holds the instance under the effect's id and its target, replacing
    // the run held there.
    void Add(int32_t effectId, GUIEffectInstance* instance);
    // Completes and drops the run of the effect on the element, if any.
    void EndRun(int32_t effectId, const KestinGUIElement* target);
    // Null when the effect has no run on the element.
    GUIEffectInstance* GetInstance(int32_t effectId, const KestinGUIElement* target) const;
    size_t GetInstanceCount() const { return instances.size(); }

    // Advances every running instance in order, then drops the finished ones.
    bool Update(float dt) override;

private:
    // Effect id and target: the entry's instance holds the target, so the
    // address stays its own while the entry lives.
    using RunKey = std::pair<int32_t, const KestinGUIElement*>;

    void Drop(GUIEffectInstance* instance);

    std::vector<ph::Pointer<GUIEffectInstance>> instances;
    std::map<RunKey, ph::Pointer<GUIEffectInstance>> byId;
};
