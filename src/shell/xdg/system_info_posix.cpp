#include "shell/system_info.h"

#include "statement/text.h"

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace shell {

std::u16string computerName() {
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return statement::fromUtf8(buffer);
}

std::u16string userName() {
    // The passwd entry of the real user, not $USER or the login record: those can be missing
    // or belong to someone else under su and sudo.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return {};
    return statement::fromUtf8(found->pw_name);
}

} // namespace shell
