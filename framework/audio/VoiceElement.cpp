#include "framework/audio/VoiceElement.h"

#include "framework/audio/AudioManager.h"

namespace wf {

namespace {

AudioTrack* FindVoice(const ph::string& name)
{
    return name.empty() ? nullptr : AudioManager::GetInstance()->GetVoice(name);
}

} // namespace

VoiceElement::VoiceElement(const ph::string& soundName)
    : sound(soundName, FindVoice(soundName))
{
}

VoiceElement::~VoiceElement() = default;

} // namespace wf
