#include "game/effects/CGUIEffectsManager.h"

#include "game/effects/GUIEffectInstance.h"

#include <algorithm>
#include <iterator>

namespace {

ph::Pointer<CGUIEffectsManager>& Current()
{
    static ph::Pointer<CGUIEffectsManager> manager;
    return manager;
}

} // namespace

CGUIEffectsManager* CGUIEffectsManager::Instance()
{
    ph::Pointer<CGUIEffectsManager>& manager = Current();
    if (!manager)
        manager.Adopt(new CGUIEffectsManager);
    return manager.Get();
}

void CGUIEffectsManager::Shutdown()
{
    // Taken out first: finishing instances may reach for the manager.
    ph::Pointer<CGUIEffectsManager> dropped;
    std::swap(dropped, Current());
}

CGUIEffectsManager::CGUIEffectsManager() = default;

CGUIEffectsManager::~CGUIEffectsManager()
{
    byId.clear();
    // Later instances first, so the earliest run's state is the one left.
    while (!instances.empty())
        instances.pop_back();
}

void CGUIEffectsManager::Add(int32_t effectId, GUIEffectInstance* instance)
{
    if (!instance)
        return;
    ph::Pointer<GUIEffectInstance> keep(instance);
    EndRun(effectId, instance->GetTarget());
    instances.emplace_back(instance);
    byId[RunKey(effectId, instance->GetTarget())] = instance;
}

void CGUIEffectsManager::EndRun(int32_t effectId, const KestinGUIElement* target)
{
    auto found = byId.find(RunKey(effectId, target));
    if (found == byId.end())
        return;
    ph::Pointer<GUIEffectInstance> held = found->second;
    held->Complete();
    Drop(held.Get());
}

GUIEffectInstance* CGUIEffectsManager::GetInstance(int32_t effectId, const KestinGUIElement* target) const
{
    auto found = byId.find(RunKey(effectId, target));
    return found == byId.end() ? nullptr : found->second.Get();
}

bool CGUIEffectsManager::Update(float dt)
{
    // A snapshot: an update may start or end other runs.
    const std::vector<ph::Pointer<GUIEffectInstance>> running = instances;
    for (const ph::Pointer<GUIEffectInstance>& instance : running)
        if (instance->IsRunning())
            instance->Update(dt);
    for (const ph::Pointer<GUIEffectInstance>& instance : running)
        if (!instance->IsRunning())
            Drop(instance.Get());
    return true;
}

void CGUIEffectsManager::Drop(GUIEffectInstance* instance)
{
    ph::Pointer<GUIEffectInstance> keep(instance);
    auto same = [instance](const ph::Pointer<GUIEffectInstance>& held) { return held.Get() == instance; };
    instances.erase(std::remove_if(instances.begin(), instances.end(), same), instances.end());
    for (auto it = byId.begin(); it != byId.end();)
        it = same(it->second) ? byId.erase(it) : std::next(it);
}
