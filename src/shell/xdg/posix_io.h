// Small pieces of POSIX file output shared by the Linux backend.
#pragma once

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace shell {

// Writes all of `bytes` to `fd`, going on after interruptions; false with errno set on failure.
inline bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace shell
