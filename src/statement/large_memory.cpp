/*
 * Sends large blocks to the installed source's functions when they are set, and to the global
 * operator new and delete otherwise.
 */
#include "statement/large_memory.h"

namespace statement {

namespace {

LargeMemorySource source{nullptr, nullptr};

} // namespace

void setLargeMemorySource(LargeMemorySource newSource) { source = newSource; }

void* allocateLarge(std::size_t bytes) {
    if (!source.allocate)
        return ::operator new(bytes);
    if (void* block = source.allocate(bytes))
        return block;
    // A null block from the source means it has no memory left.
    throw std::bad_alloc();
}

void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (!source.release)
        ::operator delete(block);
    else
        source.release(block, bytes);
}

} // namespace statement
