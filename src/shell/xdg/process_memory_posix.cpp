#include "shell/process_memory.h"

#include <cstdio>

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
    // glibc keeps freed blocks in its heap (up to tens of megabytes each, once larger ones have
    // been freed); this gives back every whole page of it that is free.
    malloc_trim(0);
#endif
}

} // namespace shell
