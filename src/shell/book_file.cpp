/*
 * Writes an export for bookkeeping programs to a file. writeBookFile refuses a path that would
 * overwrite the statement being shown. It then writes an optional byte-order mark and streams the
 * rows from statement::writeBook through a TextEncoder into an AtomicFileWriter. Only a successful
 * commit puts the file in place.
 */
#include "shell/book_file.h"

#include "shell/files.h"

#include <ctime>

namespace shell {

// Reads the clock as broken-down UTC time; a failed conversion gives a default UtcTime.
statement::UtcTime utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
#ifdef _WIN32
    if (gmtime_s(&t, &now) != 0)
        return {};
#else
    if (!gmtime_r(&now, &t))
        return {};
#endif
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbering.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string_view bookByteOrderMark(statement::BookFormat format, TextEncoding encoding) {
    // Only the Accounting format in UTF-8 gets the mark; every other pair gets an empty view, so
    // writing it adds nothing.
    return format == statement::BookFormat::Accounting && encoding == TextEncoding::Utf8
               ? std::string_view("\xEF\xBB\xBF")
               : std::string_view();
}

bool writeBookFile(const NativePath& path, const NativePath& input, const statement::Table& detail,
                   const std::vector<bool>& included, statement::BookFormat format,
                   TextEncoding encoding, const statement::BookHeader& header, std::size_t& rows,
                   std::u16string& error, const statement::JournalOptions& journal) {
    if (writesOverInput(path, {&input, 1})) {
        error = u"表示中の明細のファイルには書き込めません";
        return false;
    }
    AtomicFileWriter file(path);
    TextEncoder encoder(encoding);
    file.write(bookByteOrderMark(format, encoding));
    rows = statement::writeBook(
        detail, included, format, header, utcNow(),
        [&](std::u16string_view text) { return encoder.encode(text); },
        [&](std::string_view bytes) { file.write(bytes); }, journal);
    // A failure anywhere in writing surfaces here; rows still holds what writeBook counted.
    if (!file.commit()) {
        error = writeFailureMessage(file.failure());
        return false;
    }
    return true;
}

} // namespace shell
