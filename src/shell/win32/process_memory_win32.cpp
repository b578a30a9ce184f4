#include "shell/process_memory.h"

#define PSAPI_VERSION 2 // GetProcessMemoryInfo from kernel32
#include <windows.h>
#include <psapi.h>

#include <iterator>
#include <malloc.h>

namespace shell {

namespace {

bool memoryCounters(PROCESS_MEMORY_COUNTERS& counters) {
    counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != 0;
}

} // namespace

std::uint64_t peakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters;
    return memoryCounters(counters) ? counters.PeakWorkingSetSize : 0;
}

std::uint64_t residentMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters;
    return memoryCounters(counters) ? counters.WorkingSetSize : 0;
}

void releaseFreedMemory() {
    // The C runtime's heap first, then every heap of the process: each gives back its free
    // committed pages.
    _heapmin();
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(DWORD(std::size(heaps)), heaps);
    for (DWORD i = 0; i < count && i < DWORD(std::size(heaps)); ++i)
        HeapCompact(heaps[i], 0);
}

} // namespace shell
