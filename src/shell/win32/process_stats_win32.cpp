#include "shell/process_stats.h"

#define PSAPI_VERSION 2 // GetProcessMemoryInfo from kernel32
#include <windows.h>
#include <psapi.h>

namespace shell {

std::uint64_t peakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
}

// Large pages need a privilege that ordinary users lack: the tables keep the default source.
void useLargePagesForTables() {}

} // namespace shell
