/*
 * Binds the audio manager and the sound and voice elements to Lua. Volumes and playback can be
 * reached both through a manager object and, in part, through globals, and both ways end at the
 * single manager that Audio returns. The elements are separate script objects, made by a
 * constructor or by CreateSound and CreateVoice, which differ in who holds the reference. Three
 * registration functions add these groups to a Lua state one by one.
 */
#include "framework/script/AudioScript.h"

#include "framework/AudioManager.h"
#include "framework/SoundElement.h"
#include "framework/VoiceElement.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// Every method acts on the single manager, whatever value the script calls
// it on; the manager argument is only there to take the method's self.
AudioManager* Audio()
{
    return AudioManager::GetInstance();
}

// Gives scripts a value to call the manager methods on; which manager acts is still decided by
// Audio at each call.
AudioManager* GetAudioManager()
{
    return Audio();
}

// This and the next five functions are bound as globals and also do the work for the volume
// properties, so both routes give the same result.
float GetSoundVolume()
{
    return Audio()->GetSoundVolume();
}

void SetSoundVolume(float volume)
{
    Audio()->SetSoundVolume(volume);
}

float GetMusicVolume()
{
    return Audio()->GetMusicVolume();
}

void SetMusicVolume(float volume)
{
    Audio()->SetMusicVolume(volume);
}

float GetVoiceVolume()
{
    return Audio()->GetVoiceVolume();
}

void SetVoiceVolume(float volume)
{
    Audio()->SetVoiceVolume(volume);
}

// A luabind property getter receives the object first, which the global version has no parameter
// for. This form takes it, ignores it and forwards; the five below follow the same pattern.
float SoundVolumeOf(const AudioManager&)
{
    return GetSoundVolume();
}

void SetSoundVolumeOf(AudioManager&, float volume)
{
    SetSoundVolume(volume);
}

float MusicVolumeOf(const AudioManager&)
{
    return GetMusicVolume();
}

void SetMusicVolumeOf(AudioManager&, float volume)
{
    SetMusicVolume(volume);
}

float VoiceVolumeOf(const AudioManager&)
{
    return GetVoiceVolume();
}

void SetVoiceVolumeOf(AudioManager&, float volume)
{
    SetVoiceVolume(volume);
}

// The track type has no script class: scripts learn whether one came back.
bool AddSound(AudioManager*, const ph::string& name, const ph::string& file)
{
    // A null track becomes false, so a script can test whether the sound was added.
    return Audio()->addSound(name, file) != nullptr;
}

bool AddMusic(AudioManager*, const ph::string& name, const ph::string& file)
{
    return Audio()->addMusic(name, file) != nullptr;
}

bool AddVoice(AudioManager*, const ph::string& name, const ph::string& file)
{
    return Audio()->addVoice(name, file) != nullptr;
}

// Bound both as a method and as the global PlaySound. As a global it still expects a manager as
// its first argument, before the name and the loop flag.
void PlaySound(AudioManager*, const ph::string& name, bool loop)
{
    Audio()->PlaySound(name, loop);
}

void StopSound(AudioManager*, const ph::string& name)
{
    Audio()->StopSound(name);
}

// The last flag asks for a fade, where PlaySound has its loop flag in the same place.
void PlayMusic(AudioManager*, const ph::string& name, bool fade)
{
    Audio()->PlayMusic(name, fade);
}

void StopMusic(AudioManager*, const ph::string& name, bool fade)
{
    Audio()->StopMusic(name, fade);
}

void PauseMusic(AudioManager*, const ph::string& name)
{
    Audio()->pauseMusic(name);
}

void ResumeMusic(AudioManager*, const ph::string& name)
{
    Audio()->resumeMusic(name);
}

bool IsMusicPlaying(AudioManager*, const ph::string& name)
{
    return Audio()->IsMusicPlaying(name);
}

// Unlike AddSound this is a plain global without a manager argument, and it passes the manager's
// own boolean on.
bool LoadSound(const ph::string& name, const ph::string& file)
{
    return Audio()->LoadSound(name, file);
}

bool LoadMusic(const ph::string& name, const ph::string& file)
{
    return Audio()->LoadMusic(name, file);
}

bool LoadVoice(const ph::string& name, const ph::string& file)
{
    return Audio()->LoadVoice(name, file);
}

// Not autoreleased and never released by the engine: the element stays
// valid for the rest of the run, in a tree or out of it, unless the script
// gives its one reference back with Release.
SoundElement* CreateSound(const ph::string& name)
{
    auto* sound = new SoundElement(name);
    // Granted before the pointer goes back to the script, so that a later Release has a reference
    // to give up.
    ScriptHolderBase::GrantCreationReference(sound);
    return sound;
}

// Same ownership as CreateSound. The element looks its voice up while it is constructed, so the
// voice must be registered under this name beforehand; otherwise the element stays without a
// track.
VoiceElement* CreateVoice(const ph::string& name)
{
    auto* voice = new VoiceElement(name);
    ScriptHolderBase::GrantCreationReference(voice);
    return voice;
}

} // namespace

// Several methods are bound under two spellings, such as PlayMusic and playMusic, and both lead to
// the same function. Others, such as addSound and pauseMusic, have one spelling only. Lua names
// are case-sensitive, so dropping either spelling breaks the scripts that use it.
void RegisterAudioManager(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        class_<AudioManager>("AudioManager")
            .property("soundVolume", &SoundVolumeOf, &SetSoundVolumeOf)
            .property("musicVolume", &MusicVolumeOf, &SetMusicVolumeOf)
            .property("voiceVolume", &VoiceVolumeOf, &SetVoiceVolumeOf)
            .def("addSound", &AddSound)
            .def("addMusic", &AddMusic)
            .def("addVoice", &AddVoice)
            .def("playSound", &PlaySound)
            .def("PlaySound", &PlaySound)
            .def("StopSound", &StopSound)
            .def("stopSound", &StopSound)
            .def("PlayMusic", &PlayMusic)
            .def("playMusic", &PlayMusic)
            .def("pauseMusic", &PauseMusic)
            .def("resumeMusic", &ResumeMusic)
            .def("IsMusicPlaying", &IsMusicPlaying)
            .def("isMusicPlaying", &IsMusicPlaying)
            .def("StopMusic", &StopMusic)
            .def("stopMusic", &StopMusic),
        def("GetAudioManager", &GetAudioManager),
        def("PlaySound", &PlaySound),
        def("LoadSound", &LoadSound),
        def("LoadMusic", &LoadMusic),
        def("LoadVoice", &LoadVoice),
        def("GetSoundVolume", &GetSoundVolume),
        def("SetSoundVolume", &SetSoundVolume),
        def("GetMusicVolume", &GetMusicVolume),
        def("SetMusicVolume", &SetMusicVolume),
        def("GetVoiceVolume", &GetVoiceVolume),
        def("SetVoiceVolume", &SetVoiceVolume)
    ];
    // clang-format on
}

// The Object class must be registered in the same state first, since bases refers to it. Scripts
// can reach the volume through GetVolume and SetVolume or as the property volume, with the same
// effect.
void RegisterSoundElement(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        class_<SoundElement, bases<Object>, ScriptHolder<SoundElement>>("SoundElement")
            .def(constructor<const ph::string&>())
            .def("Play", &SoundElement::Play)
            .def("StopSound", &SoundElement::StopSound)
            .def("IsPlaying", &SoundElement::IsPlaying)
            .def("GetVolume", &SoundElement::GetVolume)
            .def("SetVolume", &SoundElement::SetVolume)
            .property("volume", &SoundElement::GetVolume, &SoundElement::SetVolume),
        def("CreateSound", &CreateSound)
    ];
    // clang-format on
}

// Offers the same methods and property as SoundElement, so a script can drive either kind alike.
// The calls act on the shared track: stopping one voice element also silences others of that name.
void RegisterVoiceElement(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        class_<VoiceElement, bases<Object>, ScriptHolder<VoiceElement>>("VoiceElement")
            .def(constructor<const ph::string&>())
            .def("Play", &VoiceElement::Play)
            .def("StopSound", &VoiceElement::StopSound)
            .def("IsPlaying", &VoiceElement::IsPlaying)
            .def("GetVolume", &VoiceElement::GetVolume)
            .def("SetVolume", &VoiceElement::SetVolume)
            .property("volume", &VoiceElement::GetVolume, &VoiceElement::SetVolume),
        def("CreateVoice", &CreateVoice)
    ];
    // clang-format on
}

} // namespace wf
