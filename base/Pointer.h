#pragma once

#include <cstddef>
#include <utility>

namespace ph {

// Marks a pointer construction that takes over the creation reference of a
// new object instead of retaining it.
struct AdoptTag { };
inline constexpr AdoptTag adopt {};

// Intrusive smart pointer: owns exactly one reference of the held object.
//   ph::Pointer<Sprite> s(cache->Find(name));     // borrowed: retains
//   ph::Pointer<Sprite> t(new Sprite, ph::adopt); // new: takes the creation reference
template <class T> class Pointer {
public:
    Pointer() = default;
    // Borrowed object: takes a reference of its own.
    Pointer(T* object)
        : ptr(object)
    {
        if (ptr)
            ptr->AddRef();
    }
    // New object: takes over its creation reference.
    Pointer(T* object, AdoptTag)
        : ptr(object)
    {
    }
    Pointer(const Pointer& other)
        : Pointer(other.ptr)
    {
    }
    Pointer(Pointer&& other) noexcept
        : ptr(other.ptr)
    {
        other.ptr = nullptr;
    }
    template <class U>
    Pointer(const Pointer<U>& other)
        : Pointer(other.Get())
    {
    }
    virtual ~Pointer() { Reset(); }

    // Retains the new object, stores it, then releases the old one, so a
    // destructor run by the release never sees a dying object here.
    Pointer& operator=(T* object)
    {
        if (object)
            object->AddRef();
        T* old = ptr;
        ptr = object;
        if (old)
            old->Release();
        return *this;
    }
    Pointer& operator=(const Pointer& other) { return *this = other.ptr; }
    Pointer& operator=(Pointer&& other) noexcept
    {
        if (this != &other) {
            T* old = ptr;
            ptr = other.ptr;
            other.ptr = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }
    template <class U> Pointer& operator=(const Pointer<U>& other) { return *this = other.Get(); }

    // Releases the held object; the pointer is null before the release runs.
    void Reset()
    {
        T* old = ptr;
        ptr = nullptr;
        if (old)
            old->Release();
    }
    // Takes over the creation reference of a new object.
    void Adopt(T* object)
    {
        T* old = ptr;
        ptr = object;
        if (old)
            old->Release();
    }

    // Access
    T* Get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool IsNull() const { return ptr == nullptr; }

private:
    T* ptr = nullptr;
};

// Wraps a new object, taking over its creation reference.
template <class T> Pointer<T> AdoptPointer(T* object)
{
    return Pointer<T>(object, adopt);
}

} // namespace ph
