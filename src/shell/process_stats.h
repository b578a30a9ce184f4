// Figures of the running process, for measuring it.
#pragma once

#include <cstdint>

namespace shell {

// The most memory the process has held in RAM so far (peak resident set, peak working set on
// Windows), in bytes; 0 when the system does not say.
std::uint64_t peakMemoryBytes();

} // namespace shell
