#include "shell/process_stats.h"

#include <climits>
#include <sys/resource.h>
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

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Large blocks come from the heap rather than from mappings of their own, which would be
    // returned on every free, and the heap's top is never trimmed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

} // namespace shell
