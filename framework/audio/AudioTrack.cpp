#include "framework/audio/AudioTrack.h"

#include <algorithm>

namespace wf {

AudioTrack::AudioTrack(const ph::string& name_)
    : name(name_)
{
}

void AudioTrack::SetVolume(float volume_)
{
    volume = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioTrack::SetRepeat(bool repeat_)
{
    repeat = repeat_;
}

void AudioTrack::SetFade(bool fade_)
{
    fade = fade_;
}

} // namespace wf
