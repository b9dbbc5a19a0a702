#pragma once
// What the browser build's C++ standard library (the one Debian's Emscripten
// 3.1.6 ships) still lacks of C++20, filled in so that the sources stay
// plain C++20. Put in front of every file of the web build only; each piece
// steps aside as soon as the library has it.
#if defined(__cplusplus)
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#endif
