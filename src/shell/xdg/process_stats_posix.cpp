#include "shell/process_stats.h"

#include "statement/large_memory.h"

#include <sys/mman.h>
#include <sys/resource.h>

namespace shell {

std::uint64_t peakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    // Linux gives kibibytes.
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;

std::size_t roundedToLargePages(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

void* mapLarge(std::size_t bytes) {
    const std::size_t length = roundedToLargePages(bytes);
    if (length < bytes)
        return nullptr;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the block works the same.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void unmapLarge(void* block, std::size_t bytes) { munmap(block, roundedToLargePages(bytes)); }

} // namespace

void useLargePagesForTables() { statement::setLargeMemorySource({mapLarge, unmapLarge}); }

} // namespace shell
