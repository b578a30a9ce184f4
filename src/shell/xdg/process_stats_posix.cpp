#include "shell/process_stats.h"

#include <sys/resource.h>

namespace shell {

std::uint64_t peakMemoryBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    // Linux gives kibibytes.
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

} // namespace shell
