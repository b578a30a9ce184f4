// The file version of the executable, kept in a section of its own so that the version box can
// read it from the program file as Windows reads a version resource.
#include "build_version.h"

#include <cstdint>

namespace {

constexpr std::uint32_t MostSignificant =
    std::uint32_t(HOSHIZORA_FILE_VERSION_MAJOR) << 16 | HOSHIZORA_FILE_VERSION_MINOR;
constexpr std::uint32_t LeastSignificant =
    std::uint32_t(HOSHIZORA_FILE_VERSION_BUILD) << 16 | HOSHIZORA_FILE_VERSION_REVISION;

[[gnu::section(".hoshizora.version"), gnu::used]] const std::uint32_t FileVersion[2] = {
    MostSignificant, LeastSignificant};

} // namespace
