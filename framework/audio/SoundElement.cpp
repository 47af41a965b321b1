#include "framework/audio/SoundElement.h"

#include "framework/audio/AudioManager.h"

namespace wf {

namespace {

AudioTrack* FindSound(const ph::string& name)
{
    return name.empty() ? nullptr : AudioManager::GetInstance()->GetSound(name);
}

} // namespace

SoundElement::SoundElement(const ph::string& soundName)
    : sound(soundName, FindSound(soundName))
{
}

SoundElement::~SoundElement() = default;

} // namespace wf
