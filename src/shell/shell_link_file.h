// Reading a Windows shell link file (.lnk) without the shell: the local path of its target.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The target path that the LinkInfo block of a shell link names (the local base path and the
// common path suffix; the Unicode forms where the link has them, else the ANSI code page).
// Nothing when `bytes` is not a shell link, is cut short or damaged, or has no local path.
std::optional<std::u16string> shellLinkLocalPath(std::string_view bytes);

} // namespace shell
