#include "framework/script/AudioScript.h"

#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundElement.h"
#include "framework/audio/VoiceElement.h"
#include "framework/script/ScriptClass.h"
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

// A method of the one manager as a function for the binding: Global takes
// the method's arguments, Method a manager pointer first (self, or what a
// global of the same name is given), Get and Set a manager reference (a
// property's self).
template <auto Function, class = decltype(Function)> struct OnManager;
template <auto Function, class R, class... A> struct OnManager<Function, R (AudioManager::*)(A...)> {
    static R Global(A... args) { return (Audio()->*Function)(args...); }
    static R Method(AudioManager*, A... args) { return (Audio()->*Function)(args...); }
    static R Set(AudioManager&, A... args) { return (Audio()->*Function)(args...); }
};
template <auto Function, class R> struct OnManager<Function, R (AudioManager::*)() const> {
    static R Global() { return (Audio()->*Function)(); }
    static R Get(const AudioManager&) { return (Audio()->*Function)(); }
};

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

void RegisterAudioManager(lua_State* L)
{
    using namespace luabind;
    using M = AudioManager;
    // clang-format off
    module(L)[
        class_<AudioManager>("AudioManager")
            .property("soundVolume", &OnManager<&M::GetSoundVolume>::Get, &OnManager<&M::SetSoundVolume>::Set)
            .property("musicVolume", &OnManager<&M::GetMusicVolume>::Get, &OnManager<&M::SetMusicVolume>::Set)
            .property("voiceVolume", &OnManager<&M::GetVoiceVolume>::Get, &OnManager<&M::SetVoiceVolume>::Set)
            .def("addSound", &AddSound)
            .def("addMusic", &AddMusic)
            .def("addVoice", &AddVoice)
            .def("playSound", &OnManager<&M::PlaySound>::Method)
            .def("PlaySound", &OnManager<&M::PlaySound>::Method)
            .def("StopSound", &OnManager<&M::StopSound>::Method)
            .def("stopSound", &OnManager<&M::StopSound>::Method)
            .def("PlayMusic", &OnManager<&M::PlayMusic>::Method)
            .def("playMusic", &OnManager<&M::PlayMusic>::Method)
            .def("pauseMusic", &OnManager<&M::pauseMusic>::Method)
            .def("resumeMusic", &OnManager<&M::resumeMusic>::Method)
            .def("IsMusicPlaying", &OnManager<&M::IsMusicPlaying>::Method)
            .def("isMusicPlaying", &OnManager<&M::IsMusicPlaying>::Method)
            .def("StopMusic", &OnManager<&M::StopMusic>::Method)
            .def("stopMusic", &OnManager<&M::StopMusic>::Method),
        def("GetAudioManager", &GetAudioManager),
        def("PlaySound", &OnManager<&M::PlaySound>::Method),
        def("LoadSound", &OnManager<&M::LoadSound>::Global),
        def("LoadMusic", &OnManager<&M::LoadMusic>::Global),
        def("LoadVoice", &OnManager<&M::LoadVoice>::Global),
        def("GetSoundVolume", &OnManager<&M::GetSoundVolume>::Global),
        def("SetSoundVolume", &OnManager<&M::SetSoundVolume>::Global),
        def("GetMusicVolume", &OnManager<&M::GetMusicVolume>::Global),
        def("SetMusicVolume", &OnManager<&M::SetMusicVolume>::Global),
        def("GetVoiceVolume", &OnManager<&M::GetVoiceVolume>::Global),
        def("SetVoiceVolume", &OnManager<&M::SetVoiceVolume>::Global)
    ];
    // clang-format on
}

void RegisterSoundElement(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        script::ScriptClass<SoundElement, bases<Object>, ScriptHolder<SoundElement>>("SoundElement")
            .def(constructor<const ph::string&>())
            .def("Play", &SoundElement::Play)
            .def("StopSound", &SoundElement::StopSound)
            .def("IsPlaying", &SoundElement::IsPlaying)
            .def_accessors("volume", "GetVolume", "SetVolume", &SoundElement::GetVolume, &SoundElement::SetVolume),
        def("CreateSound", &CreateSound)
    ];
    // clang-format on
}

void RegisterVoiceElement(lua_State* L)
{
    using namespace luabind;
    // clang-format off
    module(L)[
        script::ScriptClass<VoiceElement, bases<Object>, ScriptHolder<VoiceElement>>("VoiceElement")
            .def(constructor<const ph::string&>())
            .def("Play", &VoiceElement::Play)
            .def("StopSound", &VoiceElement::StopSound)
            .def("IsPlaying", &VoiceElement::IsPlaying)
            .def_accessors("volume", "GetVolume", "SetVolume", &VoiceElement::GetVolume, &VoiceElement::SetVolume),
        def("CreateVoice", &CreateVoice)
    ];
    // clang-format on
}

} // namespace wf
