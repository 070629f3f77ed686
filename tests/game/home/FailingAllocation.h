// Makes the next `new (std::nothrow)` of one size answer null, as a phone
// out of memory would, so the game's "could not be built" branches can be
// driven. The replacement allocator is compiled only where no sanitizer
// owns the allocator; elsewhere canFailAllocations() is false.
#pragma once

#include <cstddef>

namespace home_test {

bool canFailAllocations();
// Arms one failure: the next nothrow allocation of exactly `size` bytes.
void failNextAllocationOf(std::size_t size);
// Disarms (an arm that nothing used).
void stopFailingAllocations();

}  // namespace home_test
