#pragma once

struct lua_State;

namespace wf {

// Script class "AudioManager" (no constructor; GetAudioManager gives the one
// instance) and the audio globals: PlaySound, LoadSound, LoadMusic,
// LoadVoice and the category volume getters and setters.
void RegisterAudioManager(lua_State* L);
// Script class "SoundElement" (base "Object", registered first) and CreateSound.
void RegisterSoundElement(lua_State* L);
// Script class "VoiceElement" (base "Object") and CreateVoice.
void RegisterVoiceElement(lua_State* L);

} // namespace wf
