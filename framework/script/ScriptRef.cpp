#include "framework/script/ScriptRef.h"

namespace wf {

namespace {
ScriptRef* firstRef = nullptr;
}

ScriptRef::ScriptRef()
{
    Link();
}

ScriptRef::ScriptRef(const luabind::object& value_)
    : value(value_)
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
