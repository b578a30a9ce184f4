// Figures of the running process, for measuring it, and how it keeps its memory.
#pragma once

#include <cstdint>

namespace shell {

// The most memory the process has held in RAM so far (peak resident set, peak working set on
// Windows), in bytes; 0 when the system does not say.
std::uint64_t peakMemoryBytes();

// Keeps memory that the program frees for its next use instead of giving it back to the
// system, large blocks included: loading a statement again then reuses the pages of the last
// one rather than having the system provide (and clear) every page anew, which costs as much
// as the load itself on a large file. Called once at the start, before any other thread runs.
void keepFreedMemory();

} // namespace shell
