#pragma once

#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>

namespace wf {

// A script value held by the engine. Every live ScriptRef is emptied before
// the Lua state closes, so none can outlive the state.
class ScriptRef {
public:
    ScriptRef();
    explicit ScriptRef(const luabind::object& value);
    ScriptRef(const ScriptRef& other);
    ScriptRef& operator=(const ScriptRef& other);
    ~ScriptRef();

    const luabind::object& Get() const { return value; }
    // Not nil and not false (and the state still open).
    bool IsTruthy() const;
    // Drops the held value now.
    void Reset();

    // Empties every live reference; the VM calls it before closing the state.
    static void ResetAll();

private:
    void Link();
    void Unlink();

    luabind::object value;
    ScriptRef* previous = nullptr;
    ScriptRef* next = nullptr;
};

} // namespace wf
