// Where the large buffers of the tables come from. Filling a buffer of a hundred megabytes
// costs the system one fault per page it maps; the program may hand in a source that maps
// such buffers in large pages. Without one they come from operator new like any other.
#pragma once

#include <cstddef>
#include <new>

namespace statement {

struct LargeMemorySource {
    void* (*allocate)(std::size_t bytes); // nullptr when there is no memory
    void (*release)(void* block, std::size_t bytes);
};

// Buffers of at least this size come from the source.
inline constexpr std::size_t LargeBlockSize = std::size_t(4) << 20;

// Set once at the start, before any table exists.
void setLargeMemorySource(LargeMemorySource source);
// A block from the source, or from operator new without one; std::bad_alloc when there is none.
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* block, std::size_t bytes) noexcept;

// An allocator whose large blocks come from the source.
template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes < LargeBlockSize ? ::operator new(bytes) : allocateLarge(bytes));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LargeBlockSize)
            ::operator delete(block);
        else
            releaseLarge(block, bytes);
    }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace statement
