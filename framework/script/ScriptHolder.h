#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"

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
    // Drops the holder's own reference; the value then points at the object
    // without owning it (adopted objects of script-derived classes).
    void Disown();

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

    T* Get() const { return pointee; }

private:
    T* pointee = nullptr;
};

template <class T> T* get_pointer(const ScriptHolder<T>& holder)
{
    return holder.Get();
}

} // namespace wf

namespace ph {

// Lets luabind read functions that return a ph::Pointer by value.
template <class T> T* get_pointer(const Pointer<T>& pointer)
{
    return pointer.Get();
}

} // namespace ph
