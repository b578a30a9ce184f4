// The memory of the running process: what it holds, and giving freed memory back to the system.
#pragma once

#include <cstdint>

namespace shell {

// The most memory the process has held in RAM so far (peak resident set, peak working set on
// Windows), in bytes; 0 when the system does not say.
std::uint64_t peakMemoryBytes();

// The memory the process holds in RAM now (resident set, working set on Windows), in bytes;
// 0 when the system does not say.
std::uint64_t residentMemoryBytes();

// Hands memory that has been freed but is still held by the heap back to the system. Called
// after a large statement has made way for another, so that the program shrinks to what the
// new one needs.
void releaseFreedMemory();

} // namespace shell
