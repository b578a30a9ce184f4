// Figures of the running process, for measuring it, and where its large buffers come from.
#pragma once

#include <cstdint>

namespace shell {

// The most memory the process has held in RAM so far (peak resident set, peak working set on
// Windows), in bytes; 0 when the system does not say.
std::uint64_t peakMemoryBytes();

// Has the tables' large buffers mapped in large pages where the system offers them: a
// statement of a million rows then costs the system a few hundred faults instead of tens of
// thousands, which on some machines take as long as the load itself. Freed buffers are kept
// for a while for buffers of the same size, so that loading a file again reuses their pages.
// Called once at the start, before any table exists.
void useLargePagesForTables();

} // namespace shell
