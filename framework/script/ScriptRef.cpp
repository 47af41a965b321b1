#include "framework/script/ScriptRef.h"

#include "framework/script/ScriptVM.h"

namespace wf {

namespace {

ScriptRef* firstRef = nullptr;

// The same value, referenced through the main state: a value taken from a
// coroutine's stack would otherwise keep that coroutine as its state and
// touch it after the coroutine was collected.
luabind::object OnMainState(const luabind::object& value)
{
    lua_State* main = ScriptVM::GetInstance().GetState();
    if (!main || !value.is_valid() || !value.interpreter())
        return luabind::object();
    value.push(main);
    luabind::object homed(luabind::from_stack(main, -1));
    lua_pop(main, 1);
    return homed;
}

} // namespace

ScriptRef::ScriptRef()
{
    Link();
}

ScriptRef::ScriptRef(const luabind::object& value_)
    : value(OnMainState(value_))
{
    Link();
}

ScriptRef::ScriptRef(const ScriptRef& other)
    : value(other.value)
{
    Link();
}

ScriptRef& ScriptRef::operator=(const ScriptRef& other)
{
    value = other.value;
    return *this;
}

ScriptRef::~ScriptRef()
{
    Unlink();
}

bool ScriptRef::IsTruthy() const
{
    return value.is_valid() && value.interpreter() && static_cast<bool>(value);
}

void ScriptRef::Reset()
{
    value = luabind::object();
}

void ScriptRef::ResetAll()
{
    for (ScriptRef* ref = firstRef; ref; ref = ref->next)
        ref->Reset();
}

void ScriptRef::Link()
{
    next = firstRef;
    if (firstRef)
        firstRef->previous = this;
    firstRef = this;
}

void ScriptRef::Unlink()
{
    if (previous)
        previous->next = next;
    else
        firstRef = next;
    if (next)
        next->previous = previous;
}

} // namespace wf
