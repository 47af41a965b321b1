/*
 * Forwards an element's playback and volume calls to a shared track and notes the last play or
 * stop request in its own flags. IsPlaying asks the track, not those flags.
 */
#include "framework/audio/AudioElementTrack.h"

namespace wf {

AudioElementTrack::AudioElementTrack(const ph::string& soundName_, AudioTrack* found)
    : soundName(soundName_)
    , track(found)
{
    if (track)
        track->SetVolume(initialVolume);
}

AudioElementTrack::~AudioElementTrack()
{
    if (track)
        track->Stop();
}

void AudioElementTrack::Play(bool loop)
{
    if (track) {
        track->SetRepeat(loop);
        track->Play();
    }
    // Recorded even without a track. Play(true) on a new element takes flags from 4 to 5 here,
    // then to 1 below.
    flags = loop ? (flags | loopFlag) : (flags & ~loopFlag);
    flags &= ~stoppedFlag;
}

void AudioElementTrack::StopSound()
{
    if (track)
        track->Stop();
    flags |= stoppedFlag;
}

bool AudioElementTrack::IsPlaying() const
{
    return track && track->IsPlaying();
}

float AudioElementTrack::GetVolume() const
{
    return track ? track->GetVolume() : 0.0f;
}

void AudioElementTrack::SetVolume(float volume)
{
    if (track)
        track->SetVolume(volume);
}

} // namespace wf
