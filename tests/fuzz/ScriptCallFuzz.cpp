// Script mistakes: the bytes are a short sequence of calls a script could
// make on what the engine registers (constructors, functions, methods,
// properties, all read from the Lua state's own registrations), with
// arguments from a table of bad values, and frames run between the calls,
// in an initiated game on the offscreen driver. Nothing may crash, hang or
// trip a sanitizer: every failure is a Lua error (a message) or a log line.
//
// Input: operations until the bytes run out, each an opcode byte and its
// operands. A name is two bytes (an index into the sorted list, wrapped) or
// 0xFF, a length byte and the name itself ("Class.member" for members), so
// that seeds survive new registrations. A value is one byte (see PushValue).

#include "FuzzSupport.h"
#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "framework/script/LuabindInternals.h"
#include "framework/script/ScriptVM.h"
#include "game/app/KestinApp.h"
#include "main/ScriptRegistration.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Calls that reach outside the process (programs, the browser, the desktop
// settings): not script mistakes the engine can answer for here.
const std::set<std::string> excluded
    = { "Application.runProcess", "Application.setWallpaper", "Application.setAsScreensaver", "KestinApp.runProcess",
          "KestinApp.setWallpaper", "KestinApp.setAsScreensaver", "OpenSurveyURL", "OpenDemoURL" };

const int kSlots = 16;
const int kMaxOperations = 48;
const int kMaxFrames = 64;
const float kFrameTime = 1.0f / 30.0f;

// Helpers in Lua: the host screen, the per-input stage and slots, and the
// forms of access a script uses.
const char* const prelude = R"(
FuzzHost = GameScreen("fuzz")
GetKestin():GetMainScreenStack():Push(FuzzHost)
FuzzHost:Enter()
FuzzSlots = {}
FuzzLong = string.rep("x", 100 * 1024)
function FuzzNothing() end
function FuzzGet(o, k) return o[k] end
function FuzzSet(o, k, v) o[k] = v end
function FuzzSend(o, k, ...) return o[k](o, ...) end
function FuzzParent(o) local ok, p = pcall(function() return o:Parent() end) if ok then return p end end
function FuzzBegin() FuzzStage = SpriteElement() FuzzHost:Add(FuzzStage) end
function FuzzEnd() pcall(function() FuzzStage:Destroy() end) FuzzStage = nil FuzzSlots = {} end
)";

struct Member {
    std::string name; // "Class.member"
    std::string key; // the member alone
    int function = LUA_NOREF; // the class table's entry
};

struct Engine {
    lua_State* L = nullptr;
    KestinApp* app = nullptr;
    std::vector<std::string> classes;
    std::vector<std::string> functions;
    std::vector<Member> methods;
    std::vector<Member> properties;
};

// Made on the first input and kept to the end of the process: the engine's
// own statics go first at exit, so it is never taken down.
Engine* engine = nullptr;
// KESTIN_FUZZ_TRACE set: each call and its outcome on stderr, for turning an input into a script.
bool trace = false;

void RunChunk(lua_State* L, const char* text)
{
    if (luaL_dostring(L, text) != LUA_OK) {
        std::fprintf(stderr, "script fuzz set-up: %s\n", lua_tostring(L, -1));
        std::abort();
    }
}

// The registered globals (classes and functions) and every class's methods
// and properties, from luabind's class registry.
void ReadRegistrations(Engine& e, const std::set<std::string>& before)
{
    lua_State* L = e.L;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            if (!before.count(name) && lua_type(L, -1) == LUA_TFUNCTION && !excluded.count(name))
                e.functions.push_back(name);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    namespace internals = wf::script::internals;
    internals::ForEachClass(L, [&](internals::ClassRep* rep) {
        const char* name = internals::ClassName(*rep);
        if (!name || !*name)
            return;
        const std::string owner = name;
        e.classes.push_back(owner);
        internals::PushClassTable(L, *rep);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
                const std::string key = lua_tostring(L, -2);
                Member member { owner + "." + key, key, LUA_NOREF };
                const bool property = internals::IsPropertyEntry(lua_tocfunction(L, -1));
                if (key.rfind("__", 0) == 0 || excluded.count(member.name)) {
                    lua_pop(L, 1);
                    continue;
                }
                member.function = luaL_ref(L, LUA_REGISTRYINDEX);
                (property ? e.properties : e.methods).push_back(member);
            } else {
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    });
    std::sort(e.classes.begin(), e.classes.end());
    std::sort(e.functions.begin(), e.functions.end());
    auto byName = [](const Member& a, const Member& b) { return a.name < b.name; };
    std::sort(e.methods.begin(), e.methods.end(), byName);
    std::sort(e.properties.begin(), e.properties.end(), byName);
}

Engine& StartEngine()
{
    if (engine)
        return *engine;
    // The player's folders are this process's scratch folder.
    const std::string home = fuzz::ScratchFolder();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    ph::logVerbosity = 1;
    engine = new Engine;
    Engine& e = *engine;
    e.L = wf::ScriptVM::GetInstance().GetState();
    std::set<std::string> before;
    lua_pushglobaltable(e.L);
    lua_pushnil(e.L);
    while (lua_next(e.L, -2)) {
        if (lua_type(e.L, -2) == LUA_TSTRING)
            before.insert(lua_tostring(e.L, -2));
        lua_pop(e.L, 1);
    }
    lua_pop(e.L, 1);
    RegisterScriptModules(e.L);
    e.app = new KestinApp();
    if (!e.app->Initiate()) {
        std::fprintf(stderr, "script fuzz set-up: the application did not start\n");
        std::abort();
    }
    // The sample game's data, for names a script would use.
    ph::FileSystem::Instance()->base = KESTIN_SAMPLE_DIR;
    ReadRegistrations(e, before);
    RunChunk(e.L, prelude);
    trace = std::getenv("KESTIN_FUZZ_TRACE") != nullptr;
    if (std::getenv("KESTIN_FUZZ_LIST")) {
        for (const std::string& name : e.classes)
            std::printf("class %s\n", name.c_str());
        for (const std::string& name : e.functions)
            std::printf("function %s\n", name.c_str());
        for (const Member& member : e.methods)
            std::printf("method %s\n", member.name.c_str());
        for (const Member& member : e.properties)
            std::printf("property %s\n", member.name.c_str());
    }
    return e;
}

class Sequence {
public:
    Sequence(Engine& e, fuzz::Input& input)
        : e(e)
        , L(e.L)
        , input(input)
    {
    }

    void Run()
    {
        // What the frames and the clean-up let go of.
        ph::AutoreleasePool outer;
        // The calls between two frames run in one pool, as a frame's script callback does.
        auto pool = std::make_unique<ph::AutoreleasePool>();
        Call("FuzzBegin", 0);
        for (int i = 0; i < kMaxOperations && !input.Empty(); ++i) {
            if (Operation()) {
                pool.reset();
                Frames(input.Byte() % 8 + 1);
                pool = std::make_unique<ph::AutoreleasePool>();
            }
        }
        pool.reset();
        Frames(2);
        Call("FuzzEnd", 0);
        Frames(2);
        wf::ScriptVM::GetInstance().CollectGarbage();
    }

private:
    // One operation; true when frames are to run.
    bool Operation()
    {
        const int top = lua_gettop(L);
        switch (input.Byte() % 8) {
        case 0: { // a constructor
            const std::string* name = Pick(e.classes);
            const int slot = input.Byte() % kSlots;
            if (!name)
                break;
            Trace("new", *name);
            lua_getglobal(L, name->c_str());
            Invoke(slot, 0);
            break;
        }
        case 1: { // a function
            const std::string* name = Pick(e.functions);
            const int slot = input.Byte() % kSlots;
            if (!name)
                break;
            Trace("call", *name);
            lua_getglobal(L, name->c_str());
            Invoke(slot, 0);
            break;
        }
        case 2: { // a class's method on any value
            const Member* member = Pick(e.methods);
            const int slot = input.Byte() % kSlots;
            if (!member)
                break;
            Trace("class method", member->name);
            lua_rawgeti(L, LUA_REGISTRYINDEX, member->function);
            PushValue(input.Byte());
            Invoke(slot, 1);
            break;
        }
        case 3: { // reading a property
            const Member* member = Pick(e.properties);
            const int slot = input.Byte() % kSlots;
            if (!member)
                break;
            Trace("get", member->name);
            lua_getglobal(L, "FuzzGet");
            PushValue(input.Byte());
            lua_pushstring(L, member->key.c_str());
            Finish(lua_pcall(L, 2, 1, 0), slot);
            break;
        }
        case 4: { // writing a property
            const Member* member = Pick(e.properties);
            if (!member)
                break;
            Trace("set", member->name);
            lua_getglobal(L, "FuzzSet");
            PushValue(input.Byte());
            lua_pushstring(L, member->key.c_str());
            PushValue(input.Byte());
            Finish(lua_pcall(L, 3, 0, 0), -1);
            break;
        }
        case 5:
            Trace("frames", "");
            FUZZ_CHECK(lua_gettop(L) == top);
            return true;
        case 6: { // a slot let go, and a full collection
            lua_getglobal(L, "FuzzSlots");
            lua_pushnil(L);
            lua_rawseti(L, -2, input.Byte() % kSlots + 1);
            lua_pop(L, 1);
            wf::ScriptVM::GetInstance().CollectGarbage();
            break;
        }
        case 7: { // a method by name through the value itself, as obj:Name() does
            const Member* member = Pick(e.methods);
            const int slot = input.Byte() % kSlots;
            if (!member)
                break;
            Trace("send", member->name);
            lua_getglobal(L, "FuzzSend");
            PushValue(input.Byte());
            lua_pushstring(L, member->key.c_str());
            Invoke(slot, 2);
            break;
        }
        }
        FUZZ_CHECK(lua_gettop(L) == top);
        return false;
    }

    // Pushes the arguments after the function and `pushed` values, calls and stores the result.
    void Invoke(int slot, int pushed)
    {
        const int count = input.Byte() % 8;
        for (int i = 0; i < count; ++i)
            PushValue(input.Byte());
        Finish(lua_pcall(L, pushed + count, 1, 0), slot);
    }

    void Trace(const char* what, const std::string& name)
    {
        if (trace)
            std::fprintf(stderr, "fuzz %s %s\n", what, name.c_str());
    }

    // A failed call leaves its message; a result goes into the slot.
    void Finish(int status, int slot)
    {
        if (status != LUA_OK) {
            // Every failure says what went wrong.
            FUZZ_CHECK(lua_type(L, -1) == LUA_TSTRING);
            if (trace)
                std::fprintf(stderr, "  error: %.200s\n", lua_tostring(L, -1));
            lua_pop(L, 1);
            return;
        }
        if (slot < 0)
            return;
        lua_getglobal(L, "FuzzSlots");
        lua_insert(L, -2);
        lua_rawseti(L, -2, slot + 1);
        lua_pop(L, 1);
    }

    void PushSlot(int slot)
    {
        lua_getglobal(L, "FuzzSlots");
        lua_rawgeti(L, -1, slot % kSlots + 1);
        lua_remove(L, -2);
    }

    // 0-27 and 63 the bad values, 28-43 a slot, 44-59 a slot's parent, 60
    // the stage, 61 the host screen, 62 the application; the byte wraps at 64.
    void PushValue(uint8_t byte)
    {
        if (trace)
            std::fprintf(stderr, "  value %d\n", byte % 64);
        const double inf = std::numeric_limits<double>::infinity();
        const int v = byte % 64;
        switch (v) {
        case 0:
            lua_pushnil(L);
            return;
        case 1:
            lua_pushboolean(L, 0);
            return;
        case 2:
            lua_pushboolean(L, 1);
            return;
        case 3:
            lua_pushnumber(L, 0);
            return;
        case 4:
            lua_pushnumber(L, 1);
            return;
        case 5:
            lua_pushnumber(L, -1);
            return;
        case 6:
            lua_pushnumber(L, 0.5);
            return;
        case 7:
            lua_pushnumber(L, std::nan(""));
            return;
        case 8:
            lua_pushnumber(L, inf);
            return;
        case 9:
            lua_pushnumber(L, -inf);
            return;
        case 10:
            lua_pushnumber(L, 2147483647.0);
            return;
        case 11:
            lua_pushnumber(L, -2147483649.0);
            return;
        case 12:
            lua_pushnumber(L, 4294967296.0);
            return;
        case 13:
            lua_pushnumber(L, 9007199254740992.0);
            return;
        case 14:
            lua_pushnumber(L, -9223372036854775808.0);
            return;
        case 15:
            lua_pushnumber(L, 1e308);
            return;
        case 16:
            lua_pushstring(L, "");
            return;
        case 17:
            lua_pushstring(L, "E");
            return;
        case 18:
            lua_pushstring(L, "data/textures/button.png");
            return;
        case 19:
            lua_getglobal(L, "FuzzLong");
            return;
        case 20:
            lua_newtable(L);
            return;
        case 21:
            lua_getglobal(L, "FuzzNothing");
            return;
        case 22:
            lua_pushnumber(L, 2);
            return;
        case 23:
            lua_pushnumber(L, 100);
            return;
        case 24:
            lua_pushstring(L, "data/textures/lamp.png");
            return;
        case 25:
            lua_pushnumber(L, -0.0);
            return;
        case 26:
            lua_pushnumber(L, 1e-30);
            return;
        case 27:
            lua_pushstring(L, "12");
            return;
        case 60:
            lua_getglobal(L, "FuzzStage");
            return;
        case 61:
            lua_getglobal(L, "FuzzHost");
            return;
        case 62:
            lua_getglobal(L, "GetKestin");
            lua_pcall(L, 0, 1, 0);
            return;
        case 63:
            lua_pushnumber(L, -2147483648.0);
            return;
        default:
            break;
        }
        if (v < 44) {
            PushSlot(v - 28);
            return;
        }
        lua_getglobal(L, "FuzzParent");
        PushSlot(v - 44);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
    }

    const std::string* Pick(const std::vector<std::string>& list)
    {
        const std::string name = Name();
        if (list.empty())
            return nullptr;
        if (!name.empty()) {
            auto found = std::lower_bound(list.begin(), list.end(), name);
            return found != list.end() && *found == name ? &*found : nullptr;
        }
        return &list[index % list.size()];
    }

    const Member* Pick(const std::vector<Member>& list)
    {
        const std::string name = Name();
        if (list.empty())
            return nullptr;
        if (!name.empty()) {
            auto found = std::lower_bound(
                list.begin(), list.end(), name, [](const Member& m, const std::string& n) { return m.name < n; });
            return found != list.end() && found->name == name ? &*found : nullptr;
        }
        return &list[index % list.size()];
    }

    // A name given inline, or empty with `index` set.
    std::string Name()
    {
        const uint8_t first = input.Byte();
        if (first == 0xFF)
            return input.String(64);
        index = first | (size_t(input.Byte()) << 8);
        return {};
    }

    void Call(const char* function, int results)
    {
        lua_getglobal(L, function);
        if (lua_pcall(L, 0, results, 0) != LUA_OK) {
            std::fprintf(stderr, "%s: %s\n", function, lua_tostring(L, -1));
            FUZZ_CHECK(!"the fuzzer's own helper failed");
        }
        lua_pop(L, results);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count && frames < kMaxFrames; ++i, ++frames) {
            e.app->Tick(nullptr, kFrameTime);
            e.app->RenderFrame();
        }
    }

    Engine& e;
    lua_State* L;
    fuzz::Input& input;
    size_t index = 0;
    int frames = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine& e = StartEngine();
    fuzz::Input input(data, size);
    Sequence(e, input).Run();
    return 0;
}
