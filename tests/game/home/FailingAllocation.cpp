/*
 * Outside AddressSanitizer builds, replaces the global nothrow operator new with one that answers
 * null once for an armed size.
 */
#include "FailingAllocation.h"

#include <atomic>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_TEST_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SALON_TEST_SANITIZED_ALLOCATOR 1
#endif

namespace {
std::atomic<std::size_t> g_failSize{0};
}

namespace home_test {

#ifdef SALON_TEST_SANITIZED_ALLOCATOR
bool canFailAllocations() { return false; }
#else
bool canFailAllocations() { return true; }
#endif
void failNextAllocationOf(std::size_t size) { g_failSize = size; }
void stopFailingAllocations() { g_failSize = 0; }

}  // namespace home_test

#ifndef SALON_TEST_SANITIZED_ALLOCATOR
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // A failed exchange overwrites this copy, leaving size intact for the real allocation.
    std::size_t armed = size;
    // Zero means disarmed, so zero-byte requests skip the exchange; with 64 armed, the first
    // 64-byte request disarms it.
    if (size != 0 && g_failSize.compare_exchange_strong(armed, 0)) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
#endif
