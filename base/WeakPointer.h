#pragma once

#include "base/RefCounter.h"

#include <cstdint>
#include <type_traits>

namespace ph {

// Shared cell between one reference-counted object and every weak pointer
// to it. The object's death clears it; the last weak pointer frees it.
class WeakLink {
public:
    // The live cell of the object (made on first use); null for null.
    static WeakLink* ForObject(RefCounter* object);

    bool IsAlive() const { return object != nullptr; }
    void Retain() { ++holders; }
    // Frees the cell with its last holder.
    void Release();

private:
    friend void ClearWeakLinks(RefCounter* dying);
    explicit WeakLink(RefCounter* target)
        : object(target)
    {
    }

    RefCounter* object;
    int32_t holders = 0;
};

// Called by RefCounter once an object is dying: every weak pointer to it
// reads null from then on. Cheap when nothing ever pointed at it weakly.
void ClearWeakLinks(RefCounter* dying);

// A non-owning link that cannot dangle: Get() is null once the object is
// gone. T is a reference-counted class or an interface mixed into one (the
// link finds the counted object by dynamic cast); a T that is not part of a
// reference-counted object cannot be tracked and reads as null.
//   ph::WeakPointer<Element> target(element);  // element->GetCount() unchanged
//   if (Element* e = target.Get()) ...         // null after element died
template <class T> class WeakPointer {
public:
    WeakPointer() = default;
    WeakPointer(T* object) { Assign(object); }
    WeakPointer(const WeakPointer& other)
        : ptr(other.ptr)
        , link(other.link)
    {
        if (link)
            link->Retain();
    }
    WeakPointer& operator=(const WeakPointer& other)
    {
        T* otherPtr = other.ptr;
        WeakLink* otherLink = other.link;
        if (otherLink)
            otherLink->Retain();
        Drop();
        ptr = otherPtr;
        link = otherLink;
        return *this;
    }
    WeakPointer& operator=(T* object)
    {
        Drop();
        Assign(object);
        return *this;
    }
    ~WeakPointer() { Drop(); }

    // Access: null once the object died.
    T* Get() const { return link && link->IsAlive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { Drop(); }

private:
    static RefCounter* CountedObject(T* object)
    {
        if constexpr (std::is_base_of_v<RefCounter, T>)
            return object;
        else
            return dynamic_cast<RefCounter*>(object);
    }
    void Assign(T* object)
    {
        link = WeakLink::ForObject(object ? CountedObject(object) : nullptr);
        if (link) {
            link->Retain();
            ptr = object;
        }
    }
    void Drop()
    {
        WeakLink* old = link;
        ptr = nullptr;
        link = nullptr;
        if (old)
            old->Release();
    }

    T* ptr = nullptr;
    WeakLink* link = nullptr;
};

} // namespace ph
