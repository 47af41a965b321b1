#include "game/effects/GUIEffect.h"

#include "base/Log.h"
#include "game/effects/CGUIEffectsManager.h"
#include "game/effects/GUIEffectInstance.h"
#include "game/gui/KestinGUIElement.h"
#include "game/tasks/Event.h"

#include <cmath>
#include <cstdint>
#include <iomanip>

namespace {

int32_t nextEffectId = 0;

} // namespace

GUIEffect::GUIEffect(float duration_, int32_t repeatCount_, bool looped_)
    : duration(duration_)
    , repeatCount(repeatCount_)
    , looped(looped_)
    , id(nextEffectId++)
{
    PH_LOG(4,
        "+++++ GUIEffect[0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
                             << reinterpret_cast<uintptr_t>(this) << "] created id: " << id);
    if (!std::isfinite(duration))
        PH_LOG(1, "GUI effect " << id << ": duration " << duration << " is not finite; its runs end at once");
}

GUIEffect::~GUIEffect()
{
    PH_LOG(4,
        "----- GUIEffect[0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
                             << reinterpret_cast<uintptr_t>(this) << "] deleted id: " << id);
}

void GUIEffect::Invoke(Event* event)
{
    auto* origin = event ? dynamic_cast<KestinGUIElement*>(event->GetOrigin()) : nullptr;
    if (!origin)
        return;
    // Ending the earlier run may let go of the element's last other holder.
    ph::Pointer<KestinGUIElement> target(origin);
    // A destroyed element starts nothing; a run it still has goes on to its end.
    if (target->IsDead()) {
        PH_LOG(1, "GUI effect " << id << ": element '" << target->GetName() << "' was destroyed; no new run starts");
        return;
    }
    ph::Pointer<GUIEffectInstance> instance(CreateInstance(), ph::adopt);
    if (!instance)
        return;
    CGUIEffectsManager* manager = CGUIEffectsManager::Instance();
    // An earlier run of this effect on the element ends first, so the new
    // run starts from the element's settled state, not from the middle of
    // the old one.
    manager->EndRun(id, target.Get());
    if (!instance->Attach(target.Get()))
        return;
    manager->Add(id, instance.Get());
    instance->Start();
}
