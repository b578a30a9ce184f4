// Paths between the program's text and the file system. On Linux a file name is bytes that
// need not be UTF-8 (a name written on a Japanese Windows system arrives in code page 932);
// such a name must reach open() with exactly its bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// The program's text of a name the system gave as bytes: UTF-8 decoded, and every byte that
// is not part of valid UTF-8 kept as the lone surrogate U+DC80 to U+DCFF (the byte plus
// U+DC00), so that nativePathBytes gives back the same bytes.
std::u16string pathFromBytes(std::string_view bytes);
// The bytes of such a text: UTF-8, with each kept byte restored. A lone surrogate that stands
// for no byte becomes U+FFFD.
std::string nativePathBytes(std::u16string_view path);

// The path as the system takes it: the exact bytes on Linux, the UTF-16 text on Windows.
std::filesystem::path nativePath(std::u16string_view path);

// A path for showing: every lone surrogate (a kept byte) becomes U+FFFD.
std::u16string displayPath(std::u16string_view path);

} // namespace shell
