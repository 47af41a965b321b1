/*
 * Looks the sound up by name in the audio manager at construction; an empty name skips the lookup
 * and gives null.
 */
#include "framework/SoundElement.h"

#include "framework/AudioManager.h"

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
