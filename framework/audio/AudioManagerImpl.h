#pragma once

#include "base/Pointer.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioTrackImpl.h"

#include <map>

namespace platform {
class AudioDevice;
} // namespace platform

namespace wf {

// The manager over the platform's audio device.
class AudioManagerImpl : public AudioManager {
public:
    AudioManagerImpl();
    // Lets the device, the tracks and the current music go.
    ~AudioManagerImpl();

    // Lifetime
    bool Init() override;
    void Shutdown() override;
    void Update(float dt) override;

    // Tracks by name
    AudioTrack* addSound(const ph::string& name, const ph::string& file) override;
    AudioTrack* GetSound(const ph::string& name) override;
    void RemoveSound(const ph::string& name) override;
    AudioTrack* addMusic(const ph::string& name, const ph::string& file) override;
    AudioTrack* GetMusic(const ph::string& name) override;
    void RemoveMusic(const ph::string& name) override;
    AudioTrack* addVoice(const ph::string& name, const ph::string& file) override;
    AudioTrack* GetVoice(const ph::string& name) override;
    void RemoveVoice(const ph::string& name) override;
    void RemoveAll() override;
    void PauseAll() override;
    void ResumeAll() override;

private:
    using TrackMap = std::map<ph::string, ph::Pointer<AudioTrackImpl>>;

    // Opens the file into the map unless the name is there already.
    AudioTrack* AddTrack(TrackMap& map, const ph::string& name, const ph::string& file,
        AudioTrackImpl::CategoryVolume categoryVolume, bool streaming);
    static AudioTrack* FindTrack(TrackMap& map, const ph::string& name);

    ph::Pointer<platform::AudioDevice> device;
    // Each map holds the manager's only reference to its tracks.
    TrackMap sounds;
    TrackMap music;
    TrackMap voices;
};

} // namespace wf
