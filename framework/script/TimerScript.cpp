/*
 * Lets Lua create timers that call back into script. Each factory wraps its callback, a function
 * name or a function value, with or without a target, in an invocation object and passes it to one
 * shared helper that builds the timer around it. Registration binds the factories under two Lua
 * names, where the argument count and the type of the second argument select one.
 */
#include "framework/script/TimerScript.h"

#include "framework/animation/Timer.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InvocationScript.h"

#include <luabind/luabind.hpp>

namespace wf {

namespace {

// The timer retains the invocation; the factory's own reference goes, and
// the timer is autoreleased: it dies with the pool unless attached.
template <class I> Timer* MakeTimer(I* invocation, float seconds)
{
    // Adopting takes over the reference that came with new instead of adding one. It is dropped on
    // return, after the Timer constructor has taken its own, so the timer's reference is then what
    // keeps the invocation alive.
    ph::Pointer<I> made(invocation, ph::adopt);
    return ph::Autorelease(new Timer(made.Get(), seconds));
}

Timer* CreateNamedTimer(float seconds, const ph::string& name)
{
    return MakeTimer(new ScriptNamedInvocation(name), seconds);
}

// CreateTimer(2, "Hide", panel) arrives here: three arguments rule out the forms without a target,
// and the string beats the form taking a function object.
Timer* CreateNamedTargetTimer(float seconds, const ph::string& name, const luabind::object& target)
{
    return MakeTimer(new ScriptNamedInvocationTarget(name, target), seconds);
}

Timer* CreateFunctionTimer(float seconds, const luabind::object& function)
{
    return MakeTimer(new ScriptInvocation(function), seconds);
}

Timer* CreateFunctionTargetTimer(float seconds, const luabind::object& function, const luabind::object& target)
{
    return MakeTimer(new ScriptInvocationTarget(function, target), seconds);
}

// The echo factories differ from the plain ones only in the invocation class, which is
// instantiated for a Timer* argument.
Timer* CreateNamedEchoTimer(float seconds, const ph::string& name)
{
    return MakeTimer(new ScriptNamedInvocationArg<Timer*>(name), seconds);
}

Timer* CreateNamedTargetEchoTimer(float seconds, const ph::string& name, const luabind::object& target)
{
    return MakeTimer(new ScriptNamedInvocationTargetArg<Timer*>(name, target), seconds);
}

Timer* CreateFunctionEchoTimer(float seconds, const luabind::object& function)
{
    return MakeTimer(new ScriptInvocationArg<Timer*>(function), seconds);
}

Timer* CreateFunctionTargetEchoTimer(float seconds, const luabind::object& function, const luabind::object& target)
{
    return MakeTimer(new ScriptInvocationTargetArg<Timer*>(function, target), seconds);
}

} // namespace

void RegisterTimer(lua_State* L)
{
    using namespace luabind;
    // A string second argument picks the by-name forms: a luabind::object
    // parameter matches any value with the worst score.
    module(L)[script::ScriptClass<Timer, bases<Object>, ScriptHolder<Timer>>("Timer")
                  .def_accessors(
                      "timeToFire", "GetTimeToFire", "SetTimeToFire", &Timer::GetTimeToFire, &Timer::SetTimeToFire)
                  .property("cyclic", &Timer::IsCyclic, &Timer::SetCyclic),
        def("CreateTimer", &CreateNamedTimer), def("CreateTimer", &CreateNamedTargetTimer),
        def("CreateTimer", &CreateFunctionTimer), def("CreateTimer", &CreateFunctionTargetTimer),
        def("CreateEchoTimer", &CreateNamedEchoTimer), def("CreateEchoTimer", &CreateNamedTargetEchoTimer),
        def("CreateEchoTimer", &CreateFunctionEchoTimer), def("CreateEchoTimer", &CreateFunctionTargetEchoTimer)];
}

} // namespace wf
