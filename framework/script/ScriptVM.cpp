#include "framework/script/ScriptVM.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "base/StringUtils.h"
#include "framework/script/DirectCall.h"
#include "framework/script/LuaCompat.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHeap.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptRef.h"
#include "framework/script/ScriptTrace.h"
#include "platform/files/FileNames.h"

#include <lua.hpp>
#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wf {

namespace {

// An error outside any protected call: Lua aborts the process after this.
int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    PH_LOG(0, "unprotected error in call to Lua API (" << (message ? message : "no message") << ")");
    return 0;
}

bool HasText(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER;
}

// The text of an error value; values without text get a readable form.
ph::string ErrorText(lua_State* L, int index)
{
    if (HasText(L, index)) {
        std::size_t length = 0;
        lua_pushvalue(L, index);
        const char* text = lua_tolstring(L, -1, &length);
        ph::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    return ph::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

// Reads a script file through the file-name layer the way Lua's file loader
// would: a UTF-8 byte-order mark is dropped and a first line starting with
// "#" becomes an empty line. False with Lua's own message on failure.
bool ReadScriptFile(const ph::string& path, ph::string* text, ph::string* problem)
{
    errno = 0;
    FILE* file = platform::OpenFile(path, "rb");
    if (!file) {
        *problem = "cannot open " + path;
        if (errno != 0)
            *problem += ph::string(": ") + std::strerror(errno);
        return false;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        text->append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        *problem = "cannot read " + path + ": " + std::strerror(error);
        return false;
    }
    if (text->compare(0, 3, "\xEF\xBB\xBF") == 0)
        text->erase(0, 3);
    if (!text->empty() && (*text)[0] == '#') {
        const std::size_t end = text->find('\n');
        text->replace(0, end == ph::string::npos ? text->size() : end + 1, "\n");
    }
    return true;
}

// What the log shows of the error value on top: its text with the script
// position and a short traceback.
ph::string DescribeTopError(lua_State* L)
{
    return script::DescribeError(L, ErrorText(L, -1), HasText(L, -1));
}

// A chunk's message handler: the error value becomes the text its failure
// line shows.
int ChunkErrorHandler(lua_State* L)
{
    ph::string text = DescribeTopError(L);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int FullCollection(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

} // namespace

ScriptVM& ScriptVM::GetInstance()
{
    // Function-local: destroyed at program exit, closing a state still open.
    static ScriptVM instance;
    return instance;
}

ScriptVM::ScriptVM()
{
    Open();
}

void ScriptVM::Open()
{
    heap = std::make_unique<ScriptHeap>();
    state = lua_newstate(&ScriptHeap::Allocate, heap.get());
    lua_atpanic(state, &Panic);
    luaL_openlibs(state);
    luabind::open(state);
    script::InstallInstanceIndex(state);
    luabind::set_pcall_callback(&ScriptVM::ErrorHandler);
    InstallLua51Compatibility(state);
}

ScriptVM::~ScriptVM()
{
    Close();
}

void ScriptVM::Close()
{
    if (!state)
        return;
    ScriptRef::ResetAll();
    ScriptHolderBase::DetachLuaParts();
    lua_close(state);
    state = nullptr;
    heap.reset();
}

void ScriptVM::Reopen()
{
    if (!state)
        Open();
}

bool ScriptVM::RunChunk(const char* data, std::size_t length, const char* chunkName, const char* prefix)
{
    if (!state)
        return false;
    int top = lua_gettop(state);
    lua_pushcfunction(state, &ChunkErrorHandler);
    bool ok = luaL_loadbufferx(state, data, length, chunkName, "t") == LUA_OK
        && lua_pcall(state, 0, LUA_MULTRET, top + 1) == LUA_OK;
    if (!ok)
        LogLuaError(prefix);
    lua_settop(state, top);
    return ok;
}

bool ScriptVM::DoString(const char* text)
{
    if (!text)
        return false;
    return RunChunk(text, std::strlen(text), text, "Lua do string error:");
}

bool ScriptVM::DoFile(const ph::string& name)
{
    if (!state)
        return false;
    if (!ph::StaysInside(name)) {
        PH_LOG(1, "script file refused: " << name << " is not below the data root");
        return false;
    }
    ph::FileSystem* files = ph::FileSystem::Instance();
    if (files->HasPack()) {
        ph::Pointer<ph::IInputStream> stream(files->OpenForRead(name, false), ph::adopt);
        if (!stream)
            return false;
        // The whole entry is the chunk, to its last byte; the string adds
        // the terminator the chunk name needs.
        ph::string text(stream->GetSize(), '\0');
        uint32_t read = text.empty() ? 0 : stream->Read(&text[0], static_cast<uint32_t>(text.size()));
        text.resize(read);
        stream.Reset();
        return RunChunk(text.data(), text.size(), text.c_str(), "Lua do string error:");
    }
    const ph::string path = files->base + name;
    ph::string text;
    ph::string problem;
    if (!ReadScriptFile(path, &text, &problem)) {
        LogError("Lua do file error:\n" + problem);
        return false;
    }
    return RunChunk(text.data(), text.size(), ("@" + path).c_str(), "Lua do file error:");
}

void ScriptVM::CallFunction(const ph::string& name)
{
    script::CallGlobal(name);
}

void ScriptVM::CollectGarbage()
{
    if (!state)
        return;
    int top = lua_gettop(state);
    // An erroring __gc ends the collection with Lua's message but without
    // calling a message handler, so the message is logged here.
    lua_pushcfunction(state, &FullCollection);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK)
        LogError(ErrorText(state, -1));
    lua_settop(state, top);
}

void ScriptVM::LogError(const ph::string& text)
{
    PH_LOG(0, text);
}

void ScriptVM::LogLuaError(const ph::string& prefix)
{
    if (!state)
        return;
    LogError(prefix + "\n" + ErrorText(state, -1));
}

int ScriptVM::ErrorHandler(lua_State* L)
{
    LogError(DescribeTopError(L));
    if (!HasText(L, -1)) {
        ph::string text = ErrorText(L, -1);
        lua_pushlstring(L, text.data(), text.size());
    }
    return 1;
}

} // namespace wf
