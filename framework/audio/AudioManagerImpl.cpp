/*
 * Keeps sounds, music and voices in three maps of counted tracks that share one audio device.
 * Adding goes through AddTrack and lookup through FindTrack, with the map, volume getter and
 * streaming choice picked by the public methods. Init has to succeed before a new name can be
 * added. Update hands each map's tracks the frame time and their category's volume.
 */
#include "framework/audio/AudioManagerImpl.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"

namespace wf {

namespace {

// Audio files are read from disk below the data root, never from a pack.
ph::string AudioFilePath(const ph::string& file)
{
    return ph::FileSystem::Instance()->base + file;
}

} // namespace

AudioManagerImpl::AudioManagerImpl() = default;

AudioManagerImpl::~AudioManagerImpl() = default;

bool AudioManagerImpl::Init()
{
    // A failed open leaves the device null, which AddTrack checks before opening a stream.
    device = ph::AdoptPointer(platform::AudioDevice::Open());
    return !device.IsNull();
}

void AudioManagerImpl::Shutdown()
{
    // Drops just the manager's reference; the maps keep their tracks, and those can still be found
    // by name.
    device = nullptr;
}

void AudioManagerImpl::Update(float dt)
{
    for (auto& entry : sounds)
        entry.second->Update(dt, soundVolume);
    for (auto& entry : music)
        entry.second->Update(dt, musicVolume);
    for (auto& entry : voices)
        entry.second->Update(dt, voiceVolume);
}

AudioTrack* AudioManagerImpl::AddTrack(TrackMap& map, const ph::string& name, const ph::string& file,
    AudioTrackImpl::CategoryVolume categoryVolume, bool streaming)
{
    auto found = map.find(name);
    // Checked before the device, so a known name returns its track even after Shutdown, and a
    // different file under that name is ignored.
    if (found != map.end())
        return found->second;
    if (!device)
        return nullptr;
    const ph::string path = AudioFilePath(file);
    std::string error;
    ph::Pointer<platform::AudioStream> stream
        = ph::AdoptPointer(platform::AudioStream::Open(device, path, streaming, error));
    if (!stream) {
        PH_LOG(1, "audio file not loaded: " << path << " (" << error << ")");
        return nullptr;
    }
    ph::Pointer<AudioTrackImpl> track = ph::AdoptPointer(new AudioTrackImpl(name, stream, categoryVolume));
    // The map's reference keeps the track alive after the local pointer goes, which is why a raw
    // pointer can be returned.
    map[name] = track;
    return track;
}

AudioTrack* AudioManagerImpl::FindTrack(TrackMap& map, const ph::string& name)
{
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.Get();
}

AudioTrack* AudioManagerImpl::addSound(const ph::string& name, const ph::string& file)
{
    // The getter itself is passed, not the volume's value at this moment.
    return AddTrack(sounds, name, file, &AudioManager::GetSoundVolume, false);
}

AudioTrack* AudioManagerImpl::GetSound(const ph::string& name)
{
    return FindTrack(sounds, name);
}

void AudioManagerImpl::RemoveSound(const ph::string& name)
{
    sounds.erase(name);
}

AudioTrack* AudioManagerImpl::addMusic(const ph::string& name, const ph::string& file)
{
    AudioTrack* track = AddTrack(music, name, file, &AudioManager::GetMusicVolume, true);
    // Runs for a track that already existed too, so adding it again turns repeat back on.
    if (track)
        track->SetRepeat(true);
    return track;
}

AudioTrack* AudioManagerImpl::GetMusic(const ph::string& name)
{
    return FindTrack(music, name);
}

void AudioManagerImpl::RemoveMusic(const ph::string& name)
{
    // Releases the map's reference; currentMusic may still hold the track, but Update, PauseAll
    // and ResumeAll no longer reach it.
    music.erase(name);
}

AudioTrack* AudioManagerImpl::addVoice(const ph::string& name, const ph::string& file)
{
    return AddTrack(voices, name, file, &AudioManager::GetVoiceVolume, false);
}

AudioTrack* AudioManagerImpl::GetVoice(const ph::string& name)
{
    return FindTrack(voices, name);
}

void AudioManagerImpl::RemoveVoice(const ph::string& name)
{
    voices.erase(name);
}

void AudioManagerImpl::RemoveAll()
{
    // Emptied through a swap so a track's destructor never sees a map being changed.
    TrackMap gone;
    gone.swap(sounds);
    gone.clear();
    // The clear above has to come first: swapping while the sounds were still in the local map
    // would move them into music.
    gone.swap(music);
    gone.clear();
    gone.swap(voices);
    gone.clear();
}

void AudioManagerImpl::PauseAll()
{
    // The list holds pointers so that the loop works on the member maps and not on copies.
    for (TrackMap* map : { &music, &sounds, &voices })
        for (auto& entry : *map)
            entry.second->PauseByManager();
}

void AudioManagerImpl::ResumeAll()
{
    // Called on tracks that were not halted as well, so the choice of which to restart lies with
    // the track.
    for (TrackMap* map : { &music, &sounds, &voices })
        for (auto& entry : *map)
            entry.second->ResumeByManager();
}

} // namespace wf
