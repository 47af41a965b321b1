// One call from Lua into a bound engine method: Lua loops of 100,000 calls
// per iteration on an engine-made SpriteElement and GameObject (the game
// object's methods come from classes further down its base chain), through
// the method (s:SetXY), a property (s.x = v, reading s.x) and the method
// cached in a local; the "scene" rows spread the calls over 10,000 game
// objects, as a scene's onUpdate does. "per_call" is the time of one call, loop included; the
// "lua_function" rows are the same loop calling a Lua function, the floor;
// "c_function" the same loop calling a plain C function registered as a global;
// "c_function_by_name" calls that C function by name on a bare userdata whose
// __index is a C function returning it, the least any lookup through a C
// __index can cost.
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/SpriteElement.h"
#include "game/screens/GameObject.h"
#include "main/ScriptRegistration.h"

#include <benchmark/benchmark.h>
#include <luabind/luabind.hpp>

#include <vector>

namespace {

constexpr int kCalls = 100000;
constexpr int kSceneObjects = 10000;

// Each form reads its target from the global benchTarget.
const char* const loopsScript = R"(
function benchSetXY(n)
    local s = benchTarget
    for i = 1, n do s:SetXY(i, i) end
end
function benchCachedSetXY(n)
    local s = benchTarget
    local setxy = s.SetXY
    for i = 1, n do setxy(s, i, i) end
end
function benchSetX(n)
    local s = benchTarget
    for i = 1, n do s.x = i end
end
function benchGetX(n)
    local s = benchTarget
    local v = 0
    for i = 1, n do v = s.x end
    return v
end
function benchSceneSetXY(n)
    local objects = benchObjects
    local count = #objects
    for i = 1, n do objects[i % count + 1]:SetXY(i, i) end
end
function benchSceneCachedSetXY(n)
    local objects = benchObjects
    local count = #objects
    local setxy = objects[1].SetXY
    for i = 1, n do setxy(objects[i % count + 1], i, i) end
end
function benchCFunction(n)
    local s = benchTarget
    for i = 1, n do benchSetXYGlobal(s, i, i) end
end
function benchCFunctionByName(n)
    local s = benchBare
    for i = 1, n do s:SetXY(i, i) end
end
function benchLuaFunction(n)
    local s = benchTarget
    local f = function(o, x, y) end
    for i = 1, n do f(s, i, i) end
end
)";

enum class Target { Sprite, GameObject };

// What the C function writes, so the call is not a no-op.
double sink[2];

int SetXYGlobal(lua_State* L)
{
    sink[0] = lua_tonumber(L, 2);
    sink[1] = lua_tonumber(L, 3);
    return 0;
}

// The cheapest C __index: every name is the C function.
int IndexBare(lua_State* L)
{
    lua_pushcfunction(L, SetXYGlobal);
    return 1;
}

// The program's own registration list and the loops, once per Lua state.
lua_State* PrepareState()
{
    wf::ScriptVM& vm = wf::ScriptVM::GetInstance();
    lua_State* L = vm.GetState();
    if (!luabind::globals(L)["GameObject"]) {
        RegisterScriptModules(L);
        lua_register(L, "benchSetXYGlobal", SetXYGlobal);
        lua_newuserdata(L, 1);
        lua_newtable(L);
        lua_pushcfunction(L, IndexBare);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "benchBare");
        vm.DoString(loopsScript);
    }
    return L;
}

// Times the global Lua function `loop` making kCalls calls per iteration.
void RunLoop(benchmark::State& state, const char* loop)
{
    for (auto _ : state) {
        if (!wf::script::CallGlobal(loop, kCalls)) {
            state.SkipWithError("the loop failed");
            break;
        }
    }
    state.counters["per_call"] = benchmark::Counter(
        double(kCalls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScriptCall(benchmark::State& state, const char* loop, Target target)
{
    ph::logVerbosity = 0;
    lua_State* L = PrepareState();
    // Engine-made objects, as the game's scene holds them: the values watch.
    ph::Pointer<wf::SpriteElement> sprite(new wf::SpriteElement, ph::adopt);
    ph::Pointer<GameObject> gameObject(new GameObject("bench"), ph::adopt);
    if (target == Target::Sprite)
        luabind::globals(L)["benchTarget"] = sprite.Get();
    else
        luabind::globals(L)["benchTarget"] = gameObject.Get();
    RunLoop(state, loop);
    luabind::globals(L)["benchTarget"] = luabind::nil;
    wf::ScriptVM::GetInstance().CollectGarbage();
}

void BM_SceneCall(benchmark::State& state, const char* loop)
{
    ph::logVerbosity = 0;
    lua_State* L = PrepareState();
    std::vector<ph::Pointer<GameObject>> objects;
    luabind::object list = luabind::newtable(L);
    for (int i = 0; i < kSceneObjects; ++i) {
        objects.emplace_back(new GameObject("bench"), ph::adopt);
        list[i + 1] = objects.back().Get();
    }
    luabind::globals(L)["benchObjects"] = list;
    RunLoop(state, loop);
    list = luabind::object();
    luabind::globals(L)["benchObjects"] = luabind::nil;
    wf::ScriptVM::GetInstance().CollectGarbage();
}

} // namespace

BENCHMARK_CAPTURE(BM_ScriptCall, sprite_method, "benchSetXY", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, game_object_method, "benchSetXY", Target::GameObject);
BENCHMARK_CAPTURE(BM_ScriptCall, sprite_cached_method, "benchCachedSetXY", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, game_object_cached_method, "benchCachedSetXY", Target::GameObject);
BENCHMARK_CAPTURE(BM_ScriptCall, sprite_set_property, "benchSetX", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, game_object_set_property, "benchSetX", Target::GameObject);
BENCHMARK_CAPTURE(BM_ScriptCall, sprite_get_property, "benchGetX", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, game_object_get_property, "benchGetX", Target::GameObject);
BENCHMARK_CAPTURE(BM_ScriptCall, sprite_lua_function, "benchLuaFunction", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, sprite_c_function, "benchCFunction", Target::Sprite);
BENCHMARK_CAPTURE(BM_ScriptCall, c_function_by_name, "benchCFunctionByName", Target::Sprite);
BENCHMARK_CAPTURE(BM_SceneCall, scene_method, "benchSceneSetXY");
BENCHMARK_CAPTURE(BM_SceneCall, scene_cached_method, "benchSceneCachedSetXY");
