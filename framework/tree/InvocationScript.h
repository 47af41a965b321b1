#pragma once

#include "base/String.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptRef.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Invocation.h"

// The script kinds of invocation. Function kinds call a stored function;
// method kinds look target[name] up at each call; global-name kinds look the
// global up at each call. Errors of function and method kinds are dropped;
// global-name kinds log "script call function <name> runtime error".
namespace wf {

// f ()
class ScriptInvocation : public Invocation {
public:
    explicit ScriptInvocation(const luabind::object& function_)
        : function(function_)
    {
    }
    void Invoke() override
    {
        if (function.IsTruthy())
            script::CallValue(function.Get());
    }

private:
    ScriptRef function;
};

// f (t)
class ScriptInvocationTarget : public Invocation {
public:
    ScriptInvocationTarget(const luabind::object& function_, const luabind::object& target_)
        : function(function_)
        , target(target_)
    {
    }
    void Invoke() override
    {
        if (function.IsTruthy() && target.IsTruthy())
            script::CallValue(function.Get(), target.Get());
    }

private:
    ScriptRef function;
    ScriptRef target;
};

// global n ()
class ScriptNamedInvocation : public Invocation {
public:
    explicit ScriptNamedInvocation(const ph::string& name_)
        : name(name_)
    {
    }
    void Invoke() override { ScriptVM::GetInstance().CallFunction(name); }

private:
    ph::string name;
};

// t[n] (t)
class ScriptNamedInvocationTarget : public Invocation {
public:
    ScriptNamedInvocationTarget(const ph::string& name_, const luabind::object& target_)
        : name(name_)
        , target(target_)
    {
    }
    void Invoke() override
    {
        if (target.IsTruthy())
            script::CallMethod(target.Get(), name);
    }

private:
    ph::string name;
    ScriptRef target;
};

// f (arg)
template <class T> class ScriptInvocationArg : public InvocationArg<T> {
public:
    explicit ScriptInvocationArg(const luabind::object& function_)
        : function(function_)
    {
    }
    void Invoke(T argument) override
    {
        if (function.IsTruthy())
            script::CallValue(function.Get(), argument);
    }

private:
    ScriptRef function;
};

// f (t, arg)
template <class T> class ScriptInvocationTargetArg : public InvocationArg<T> {
public:
    ScriptInvocationTargetArg(const luabind::object& function_, const luabind::object& target_)
        : function(function_)
        , target(target_)
    {
    }
    void Invoke(T argument) override
    {
        if (function.IsTruthy() && target.IsTruthy())
            script::CallValue(function.Get(), target.Get(), argument);
    }

private:
    ScriptRef function;
    ScriptRef target;
};

// global n (arg)
template <class T> class ScriptNamedInvocationArg : public InvocationArg<T> {
public:
    explicit ScriptNamedInvocationArg(const ph::string& name_)
        : name(name_)
    {
    }
    void Invoke(T argument) override { script::CallGlobal(name, argument); }

private:
    ph::string name;
};

// t[n] (t, arg)
template <class T> class ScriptNamedInvocationTargetArg : public InvocationArg<T> {
public:
    ScriptNamedInvocationTargetArg(const ph::string& name_, const luabind::object& target_)
        : name(name_)
        , target(target_)
    {
    }
    void Invoke(T argument) override
    {
        if (target.IsTruthy())
            script::CallMethod(target.Get(), name, argument);
    }

private:
    ph::string name;
    ScriptRef target;
};

} // namespace wf
