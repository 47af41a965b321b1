#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/WeakPointer.h"

#include <luabind/detail/object_rep.hpp>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace wf {

// Bookkeeping shared by every ScriptHolder: the live script values that were
// constructed with their object and still own it.
class ScriptHolderBase {
public:
    // The owning holder of a script-constructed object; null when none.
    static ScriptHolderBase* FindConstructed(const ph::RefCounter* object);

    // The creation reference is still with the script value.
    bool OwnsCreationReference() const { return ownsCreation; }

    // Hands the creation reference to the caller (the engine or a pool); the
    // holder keeps its own reference.
    void GiveUpCreationReference();
    // Drops the holder's own reference; the value then watches the object
    // without owning it (adopted objects of script-derived classes) and
    // reads null once the engine has destroyed it.
    void Disown();
    // The object is still there: owned by the value, or watched and alive.
    bool IsAlive() const { return owning || watch.Get() != nullptr; }

protected:
    ScriptHolderBase() = default;
    explicit ScriptHolderBase(ph::RefCounter* object, bool constructed);
    ScriptHolderBase(ScriptHolderBase&& other) noexcept;
    ScriptHolderBase(const ScriptHolderBase& other);
    ScriptHolderBase& operator=(const ScriptHolderBase&) = delete;
    ~ScriptHolderBase();
    void Unregister();

    ph::RefCounter* counted = nullptr;
    // The value holds one reference of its own.
    bool owning = false;
    // The value also keeps the creation reference (script construction).
    bool ownsCreation = false;
    // Set by Disown: the object as the value saw it, without a reference.
    ph::WeakPointer<ph::RefCounter> watch;
};

// The holder every reference-counted class is registered with. Its raw
// pointer constructor retains, so an object a script constructs has two
// references: the value's and its creation reference.
//   class_<Sprite, bases<Element>, ScriptHolder<Sprite>>("SpriteElement")
// Adopting is a separate, explicit step (ScriptAdopt.h); luabind's own adopt
// policy cannot transfer out of this holder and must never be used.
template <class T> class ScriptHolder : public ScriptHolderBase {
public:
    ScriptHolder() = default;
    // luabind's constructor path: a new object made for a script value.
    template <class U>
    explicit ScriptHolder(U* object)
        : ScriptHolderBase(object, true)
        , pointee(object)
    {
    }
    ScriptHolder(ScriptHolder&& other) noexcept
        : ScriptHolderBase(std::move(other))
        , pointee(other.pointee)
    {
    }
    ScriptHolder(const ScriptHolder& other)
        : ScriptHolderBase(other)
        , pointee(other.pointee)
    {
    }

    // Null once a disowned object is gone.
    T* Get() const { return IsAlive() ? pointee : nullptr; }

private:
    T* pointee = nullptr;
};

// Logs that a script value of a destroyed object was used (by a call, an
// argument, a cast); the use itself then fails.
void LogDeadScriptValue();

template <class T> T* get_pointer(const ScriptHolder<T>& holder)
{
    return holder.Get();
}

} // namespace wf

namespace luabind::detail {

// luabind's own holder reports a null pointer as a perfect match, so a
// method would run on a null this. A value whose object is gone matches
// nothing instead: every call or argument use raises "No matching overload"
// after a line of its own. Unlike luabind's, it keeps no stale pointer for
// the adopt policy, which it refuses.
template <class T, class Pointee> class pointer_holder<wf::ScriptHolder<T>, Pointee> : public instance_holder {
public:
    pointer_holder(wf::ScriptHolder<T> p, class_id dynamic_id, void* dynamic_ptr)
        : instance_holder(std::is_const_v<T>)
        , m_p(std::move(p))
        , m_dynamic_id(dynamic_id)
        , m_dynamic_ptr(dynamic_ptr)
    {
    }

    std::pair<void*, int> get(cast_graph const& casts, class_id target) const override
    {
        if (target == registered_class<wf::ScriptHolder<T>>::id)
            return std::pair<void*, int>(&m_p, 0);
        T* naked = m_p.Get();
        if (!naked) {
            wf::LogDeadScriptValue();
            return std::pair<void*, int>(nullptr, -1);
        }
        return casts.cast(const_cast<void*>(static_cast<void const*>(naked)), registered_class<T>::id, target,
            m_dynamic_id, m_dynamic_ptr);
    }

    void release() override { throw std::runtime_error("luabind: smart pointer does not allow ownership transfer"); }

private:
    mutable wf::ScriptHolder<T> m_p;
    class_id m_dynamic_id;
    void* m_dynamic_ptr;
};

} // namespace luabind::detail

namespace ph {

// Lets luabind read functions that return a ph::Pointer by value.
template <class T> T* get_pointer(const Pointer<T>& pointer)
{
    return pointer.Get();
}

} // namespace ph
