#pragma once

#include <type_traits>

namespace ph {

// Sets (on) or clears the mask's bits in flags; the others stay.
template <class T> constexpr void SetBits(T& flags, std::common_type_t<T> mask, bool on)
{
    static_assert(std::is_unsigned_v<T>, "flag words are unsigned");
    if (on)
        flags |= mask;
    else
        flags &= static_cast<T>(~mask);
}

} // namespace ph
