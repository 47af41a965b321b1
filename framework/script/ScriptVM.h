#pragma once

#include "base/String.h"

#include <cstddef>
#include <memory>

struct lua_State;

namespace wf {

class ScriptHeap;

// The one Lua state of the process, with all standard libraries, luabind and
// the error handler. Made on first use; closed by the application.
class ScriptVM {
public:
    // The singleton; creates the state on first use.
    static ScriptVM& GetInstance();

    // Null once the state has been closed.
    lua_State* GetState() const { return state; }

    // Running script code. Failures are logged; the stack top is restored.
    bool DoString(const char* text);
    // Name relative to the data root, with the engine's file-name rules; read
    // from the attached pack when there is one.
    bool DoFile(const ph::string& name);
    // Calls the global function name (); errors are logged and swallowed.
    void CallFunction(const ph::string& name);

    // One full collection inside a protected call; an erroring __gc is logged.
    void CollectGarbage();
    // Empties every script reference the engine holds, then closes the state.
    void Close();
    // A fresh state after Close, for a process that runs one application
    // after another (the test programs); nothing when the state is open.
    void Reopen();

    // Error reporting
    static void LogError(const ph::string& text);
    // Logs prefix, a line break and the text of the value on top of the stack.
    void LogLuaError(const ph::string& prefix);
    // luabind's pcall callback: logs the error value with the script position
    // and a short traceback, and returns the value as text.
    static int ErrorHandler(lua_State* L);

private:
    ScriptVM();
    ~ScriptVM();
    ScriptVM(const ScriptVM&) = delete;
    ScriptVM& operator=(const ScriptVM&) = delete;

    // Creates the state with its libraries, luabind and the error handler.
    void Open();
    // Loads (text only) and runs a chunk; logs prefix and Lua's message on failure.
    bool RunChunk(const char* data, std::size_t length, const char* chunkName, const char* prefix);

    lua_State* state = nullptr;
    // The state's memory; replaced with each new state.
    std::unique_ptr<ScriptHeap> heap;
};

} // namespace wf
