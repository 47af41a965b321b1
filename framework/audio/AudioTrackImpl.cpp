#include "framework/audio/AudioTrackImpl.h"

#include "framework/audio/AudioManager.h"
#include "platform/audio/AudioStream.h"

#include <algorithm>

namespace wf {

namespace {

const float fadeSeconds = 1.0f;

} // namespace

AudioTrackImpl::AudioTrackImpl(const ph::string& name_, platform::AudioStream* stream_, CategoryVolume categoryVolume_)
    : AudioTrack(name_)
    , stream(stream_)
    , categoryVolume(categoryVolume_)
{
    if (stream && stream->GetSampleRate() > 0)
        sampleRate = stream->GetSampleRate();
}

AudioTrackImpl::~AudioTrackImpl()
{
    Stop();
}

void AudioTrackImpl::SetRepeat(bool repeat_)
{
    AudioTrack::SetRepeat(repeat_);
    stream->SetRepeat(repeat_);
}

void AudioTrackImpl::SendVolume(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == lastVolumeSent)
        return;
    stream->SetVolume(value);
    lastVolumeSent = stream->GetVolume();
}

void AudioTrackImpl::HaltAndRewind()
{
    stream->SetRepeat(false);
    stream->Stop();
    stream->Reset();
}

void AudioTrackImpl::CancelFades()
{
    fadeInRemaining = -1.0f;
    fadeOutRemaining = -1.0f;
}

void AudioTrackImpl::Play()
{
    if (fade) {
        fadeInRemaining = fadeSeconds;
        fadeOutRemaining = -1.0f;
        SendVolume(0.0f);
    } else {
        CancelFades();
        if (categoryVolume)
            SendVolume(volume * (AudioManager::GetInstance()->*categoryVolume)());
    }
    stream->SetRepeat(repeat);
    stream->Play();
    if (paused) {
        paused = false;
        stream->SetPosition(pausedPosition);
    }
}

bool AudioTrackImpl::IsPlaying() const
{
    return stream->IsPlaying();
}

void AudioTrackImpl::Pause()
{
    if (paused)
        return;
    pausedPosition = static_cast<int32_t>(stream->GetPosition());
    stream->Stop();
    paused = true;
}

void AudioTrackImpl::Stop()
{
    if (!stream->IsPlaying())
        return;
    if (fade) {
        paused = false;
        fadeOutRemaining = fadeSeconds;
        fadeInRemaining = -1.0f;
        return;
    }
    CancelFades();
    HaltAndRewind();
    paused = false;
}

void AudioTrackImpl::Update(float dt, float categoryVolume_)
{
    if (!stream->IsPlaying())
        return;
    const float full = volume * categoryVolume_;
    if (fadeInRemaining > 0.0f) {
        fadeInRemaining -= dt;
        SendVolume(fadeInRemaining > 0.0f ? (1.0f - fadeInRemaining) * full : full);
    } else if (fadeOutRemaining > 0.0f) {
        fadeOutRemaining -= dt;
        if (fadeOutRemaining > 0.0f)
            SendVolume(fadeOutRemaining * full);
        else
            HaltAndRewind();
    } else {
        SendVolume(full);
    }
}

float AudioTrackImpl::GetPosition() const
{
    return static_cast<float>(stream->GetPosition()) / static_cast<float>(sampleRate);
}

void AudioTrackImpl::PauseByManager()
{
    if (!stream->IsPlaying())
        return;
    stream->Stop();
    pausedByManager = true;
}

void AudioTrackImpl::ResumeByManager()
{
    if (!pausedByManager)
        return;
    stream->Play();
    pausedByManager = false;
}

} // namespace wf
