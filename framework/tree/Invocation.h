#pragma once

#include "base/RefCounter.h"

#include <type_traits>

namespace wf {

// Something to call later, without argument. Holders keep it through a
// ph::Pointer; failures never reach them.
class Invocation : public ph::RefCounter {
public:
    ~Invocation() override;
    // The native object called into (its own address); null for script kinds.
    virtual void* GetTarget() const { return nullptr; }
    virtual void Invoke() { }
};

// Something to call later with one argument of type T.
template <class T> class InvocationArg : public ph::RefCounter {
public:
    virtual void* GetTarget() const { return nullptr; }
    virtual void Invoke(T) { }
};

// The object's own address, the same through every base of a polymorphic
// class, so targets compare equal however they were reached.
template <class C> void* InvocationTargetAddress(C* target)
{
    if constexpr (std::is_polymorphic_v<C>)
        return target ? dynamic_cast<void*>(target) : nullptr;
    else
        return static_cast<void*>(target);
}

// A member function of a native object; the target is not retained, so its
// holder must drop the invocation before the target dies.
template <class C> class InvocationImplVoid : public Invocation {
public:
    using Method = void (C::*)();
    InvocationImplVoid(C* target_, Method method_)
        : target(target_)
        , method(method_)
    {
    }
    void* GetTarget() const override { return InvocationTargetAddress(target); }
    void Invoke() override
    {
        if (target && method)
            (target->*method)();
    }

private:
    C* target;
    Method method;
};

// A member function taking T of a native object; the target is not retained.
template <class C, class T> class InvocationImplArg : public InvocationArg<T> {
public:
    using Method = void (C::*)(T);
    InvocationImplArg(C* target_, Method method_)
        : target(target_)
        , method(method_)
    {
    }
    void* GetTarget() const override { return InvocationTargetAddress(target); }
    void Invoke(T argument) override
    {
        if (target && method)
            (target->*method)(argument);
    }

private:
    C* target;
    Method method;
};

// A new native invocation, autoreleased: attach it in the current phase.
template <class C> Invocation* MakeInvocation(C* target, void (C::*method)())
{
    return ph::Autorelease(new InvocationImplVoid<C>(target, method));
}

} // namespace wf
