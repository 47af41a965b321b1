// Frames of a scripted scene of N game objects, 32 x 32 sprites of one
// texture, each moved by the screen's Lua onUpdate: the update (with the
// frame's full Lua collection), the draw into the GL context and the present.
// 600 frames per size; "fps" is wall-clock frames per second, "CPU" the CPU
// time per frame. Also the creation of such a scene from Lua (with the heap
// bytes each object adds) and the hover search over it.
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "bench/BenchCore.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "framework/tree/FindTopmostElement.h"
#include "game/screens/GameScreen.h"
#include "main/ScriptRegistration.h"
#include "platform/window/Window.h"
#include "render/Animation.h"
#include "render/DX8Texture.h"

#include <benchmark/benchmark.h>
#include <luabind/luabind.hpp>

#include <malloc.h>

#include <string>

namespace {

using bench::kHeight;
using bench::kWidth;

// The scene: objects on a grid, each drifting on its own circle.
const char* const sceneScript = R"(
class 'Swarm' (GameScreen)
function Swarm:__init(count, sprite)
    GameScreen.__init(self, 'swarm')
    self.items = {}
    self.time = 0
    for i = 1, count do
        local x, y = (i * 37) % 992 + 16, (i * 53) % 736 + 16
        local o = self:CreateObject('o' .. i, sprite, x, y, 0, 0, 1, 1)
        self.items[i] = { object = o, x = x, y = y, phase = i * 0.01 }
    end
end
function Swarm:onUpdate(dt)
    self.time = self.time + dt
    local t = self.time
    for _, item in ipairs(self.items) do
        local a = t + item.phase
        item.object:SetXY(item.x + 8 * math.cos(a), item.y + 8 * math.sin(a))
    end
end
)";

// The program's own registration list, once per Lua state.
void Register(lua_State* L)
{
    if (luabind::globals(L)["GameScreen"])
        return;
    RegisterScriptModules(L);
}

// Runs body(core, vm) on the GL core with the scene's script loaded and
// benchSprite, an animation of one 32 x 32 texture; lets both go afterwards.
template <typename Body> void WithSceneScript(benchmark::State& state, Body body)
{
    ph::logVerbosity = 0;
    ZEK_Impl* core = bench::StartGLCore(state);
    if (!core)
        return;
    wf::ScriptVM& vm = wf::ScriptVM::GetInstance();
    lua_State* L = vm.GetState();
    Register(L);
    {
        ph::AutoreleasePool pool;
        ph::Pointer<pr::Texture> texture(new pr::DX8Texture(core->device->gfx, 32, 32), ph::adopt);
        ph::Pointer<pr::Animation> sprite(new pr::Animation(1, texture.Get(), 0, 0, 0, 32, 32), ph::adopt);
        luabind::globals(L)["benchSprite"] = sprite.Get();
        if (vm.DoString(sceneScript))
            body(core, vm);
        else
            state.SkipWithError("scene script failed");
        vm.DoString("benchSprite = nil");
    }
    vm.CollectGarbage();
    vm.CollectGarbage();
    core->System_Release();
}

// Runs body(core, scene) on a scene of `count` objects; the scene is let go afterwards.
template <typename Body> void WithScene(benchmark::State& state, int count, Body body)
{
    WithSceneScript(state, [&state, count, &body](ZEK_Impl* core, wf::ScriptVM& vm) {
        if (!vm.DoString(("benchScene = Swarm(" + std::to_string(count) + ", benchSprite)").c_str())) {
            state.SkipWithError("scene script failed");
            return;
        }
        lua_State* L = vm.GetState();
        ph::Pointer<GameScreen> scene(luabind::object_cast<GameScreen*>(luabind::globals(L)["benchScene"]));
        body(core, scene.Get());
        scene.Reset();
        vm.DoString("benchScene:Autorelease() benchScene = nil");
    });
}

void BM_GameObjectFrames(benchmark::State& state)
{
    WithScene(state, static_cast<int>(state.range(0)), [&state](ZEK_Impl* core, GameScreen* scene) {
        wf::ScriptVM& vm = wf::ScriptVM::GetInstance();
        int stamp = 0;
        for (auto _ : state) {
            ph::AutoreleasePool framePool;
            scene->Update(1.0f / 60);
            vm.CollectGarbage();
            core->Gfx_BeginScene();
            scene->RenderTree(++stamp);
            core->Gfx_PresentScene();
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["objects"] = double(scene->GetAllObjects().size());
    });
}

benchmark::Counter PerObject(int objects)
{
    return benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Heap bytes in use (Lua's allocations included).
double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

// Building the scene: Swarm(N) with its N CreateObject calls, then letting
// it go. "bytes_per_object" is the heap the live scene holds per object.
void BM_CreateObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string make = "benchScene = Swarm(" + std::to_string(count) + ", benchSprite)";
    double perObject = 0;
    WithSceneScript(state, [&](ZEK_Impl*, wf::ScriptVM& vm) {
        for (auto _ : state) {
            state.PauseTiming();
            vm.CollectGarbage();
            const double before = HeapInUse();
            state.ResumeTiming();
            {
                ph::AutoreleasePool creation;
                vm.DoString(make.c_str());
            }
            state.PauseTiming();
            vm.CollectGarbage();
            perObject = (HeapInUse() - before) / count;
            {
                ph::AutoreleasePool teardown;
                vm.DoString("benchScene:Autorelease() benchScene = nil");
            }
            vm.CollectGarbage();
            state.ResumeTiming();
        }
    });
    state.counters["bytes_per_object"] = perObject;
}

// The hover search over a drawn scene at a point no object covers (the
// screen takes it), with the application's predicate.
void BM_HoverSearch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    WithScene(state, count, [&state, count](ZEK_Impl* core, GameScreen* scene) {
        core->Gfx_BeginScene();
        scene->RenderTree(1);
        core->Gfx_PresentScene();
        const ph::Vec2 point(2000, 2000);
        const auto predicate = [point](wf::Element* element) {
            return !element->GetIgnoresMouse() && element->HitTest(point.x, point.y);
        };
        for (auto _ : state)
            benchmark::DoNotOptimize(wf::FindTopmostElement(scene, point, predicate));
        state.counters["per_object"] = PerObject(count);
    });
}

} // namespace

BENCHMARK(BM_GameObjectFrames)->Arg(1000)->Arg(10000)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateObjects)->Arg(10000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverSearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
