// Where a virtual function sits in its class's table of virtual functions,
// read from a pointer to it as the Itanium C++ ABI lays such pointers out
// (the ABI of the desktop and of Android). Tests use it to pin the order in
// which a class declares its hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace salon_test {

// The slot number (0 is the first entry after the offset-to-top and the
// type info) of the virtual function `member` points to in the primary
// table; none for a function that is not virtual or sits in a secondary
// base.
template <class F>
std::optional<size_t> virtualSlot(F member) {
    static_assert(sizeof(F) == sizeof(uintptr_t) + sizeof(ptrdiff_t), "not an Itanium member-function pointer");
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } rep;
    std::memcpy(&rep, &member, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
    if (!(rep.adj & 1) || (rep.adj >> 1) != 0) return std::nullopt;
    return rep.ptr / sizeof(void*);
#else
    if (!(rep.ptr & 1) || rep.adj != 0) return std::nullopt;
    return (rep.ptr - 1) / sizeof(void*);
#endif
}

}  // namespace salon_test
