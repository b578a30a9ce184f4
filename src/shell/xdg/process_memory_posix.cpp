#include "shell/process_memory.h"

#include "statement/large_memory.h"

#include <cstdio>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace shell {

std::uint64_t peakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    // Linux gives kibibytes.
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

std::uint64_t residentMemoryBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? std::uint64_t(resident) * std::uint64_t(page) : 0;
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    // glibc keeps freed small blocks in its arenas; this returns their whole free pages.
    malloc_trim(0);
#endif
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
