// Reading a file from disk in pieces, never more of it than a limit: the one way the program
// reads the files it is given (statements) and its own (rules, settings).
#pragma once

#include "shell/native_path.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The reason given for a file whose reading ran out of memory.
inline constexpr char16_t OutOfMemoryText[] = u"メモリが足りません";
// The reason given for a file beyond the limit of its reader.
inline constexpr char16_t TooLargeText[] = u"ファイルが大きすぎます";
// The largest file that readAnsiTextFile and readFileBytes read whole.
inline constexpr std::uintmax_t MaxTextFileSize = std::uintmax_t(256) << 20;

// What became of a read, with the reason in the program's language where it failed.
struct FileRead {
    enum class Kind {
        Read,
        Missing,    // nothing at the path
        Unreadable, // a folder, a pipe, no permission, an error while reading...
        TooLarge,   // more bytes than the limit, by its size or by what was read
    };
    Kind kind = Kind::Read;
    std::u16string reason; // empty when read

    bool ok() const { return kind == Kind::Read; }
};

// Reads the regular file at `path` in pieces of at most 1 MiB, up to its end as it is found
// (a file that grows or shrinks meanwhile is read up to wherever its end is then): `start`
// once with the size the system gives, then `take` with each piece and whether it is the last.
// `take` returns false to stop reading (the file counts as read). A file whose size is beyond
// `limit`, or that gives more than `limit` bytes, is TooLarge. Only a regular file is opened:
// a pipe or a device could keep the reader waiting or never end.
FileRead readFileInPieces(const NativePath& path, std::uintmax_t limit,
                          const std::function<void(std::uintmax_t size)>& start,
                          const std::function<bool(std::string_view piece, bool last)>& take);

// A whole file's bytes, at most `limit` of them.
FileRead readFileBytes(const NativePath& path, std::string& bytes, std::uintmax_t limit);

// Reads a whole file's bytes; false, with `error` saying why, when the file cannot be read or
// is larger than MaxTextFileSize.
bool readFileBytes(const NativePath& path, std::string& bytes, std::u16string& error);

// Reads a whole text file in the ANSI code page, as the statement loader decodes it. False,
// with `error` saying why, when the file cannot be read or is larger than MaxTextFileSize.
bool readAnsiTextFile(const NativePath& path, std::u16string& text, std::u16string& error);

// The first `size` bytes of a file (fewer when it is shorter; none when it cannot be read).
std::string readFileHead(const NativePath& path, std::size_t size);

} // namespace shell
