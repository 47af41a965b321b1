#pragma once

struct lua_State;

namespace wf {

// Script class "ParticleSystem" (Lua base "Element", no constructor) and
// the global CreateParticleSystem; after RegisterElement and the renderer's
// "Animation".
void RegisterParticleSystem(lua_State* L);

} // namespace wf
