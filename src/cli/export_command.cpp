#include "cli/export_command.h"

#include "cli/cli.h"
#include "cli/text_chunks.h"
#include "shell/book_file.h"
#include "shell/files.h"
#include "shell/native_path.h"
#include "statement/book_export.h"
#include "statement/filter.h"
#include "statement/text.h"

#include <optional>

namespace cli {

namespace {

using statement::toUtf8;

constexpr const char* Usage =
    "使い方: hoshizora-cli export FILE --to accounting|ofx [オプション]\n"
    "  会計ソフト・家計簿ソフトが読み込める形に書き出します\n"
    "  --to accounting  日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID の CSV (CRLF)\n"
    "  --to ofx         OFX (銀行の明細、UTF-8)\n"
    "オプション:\n"
    "  --encoding cp932|utf-8  CSV の文字コード: cp932 (シフトJIS、既定) か BOM つき UTF-8\n"
    "  --filter TEXT  詳細１・詳細２・ID にその文字を含む明細だけ\n"
    "  -o OUT         書き込むファイル (既定は標準出力)\n";

struct ExportOptions {
    shell::NativePath file;
    std::optional<statement::BookFormat> format;
    std::optional<shell::TextEncoding> encoding;
    std::optional<std::u16string> filter;
    std::optional<shell::NativePath> output;
};

ExportOptions parseOptions(const std::vector<std::u16string>& args) {
    std::size_t first = 0;
    ExportOptions o;
    o.file = fileArgument(args, first, "ファイルを指定してください");
    std::vector<std::u16string> given;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (endOfOptions(args, i))
            break;
        const std::u16string& name = args[i];
        if (name != u"--to" && name != u"--encoding" && name != u"--filter" && name != u"-o")
            throw UsageError{unknownOptionMessage(name)};
        if (!noteOption(given, name))
            throw UsageError{"同じオプションが二度あります: " + toUtf8(name)};
        if (i + 1 >= args.size())
            throw UsageError{"オプションに値がありません: " + toUtf8(name)};
        const std::u16string& value = args[++i];
        if (name == u"--to") {
            if (value != u"accounting" && value != u"ofx")
                throw UsageError{"--to は accounting か ofx です"};
            o.format = value == u"ofx" ? statement::BookFormat::Ofx : statement::BookFormat::Accounting;
        } else if (name == u"--encoding") {
            if (value != u"cp932" && value != u"utf-8")
                throw UsageError{"--encoding は cp932 か utf-8 です"};
            o.encoding = value == u"utf-8" ? shell::TextEncoding::Utf8 : shell::TextEncoding::Ansi;
        } else if (name == u"--filter") {
            o.filter = value;
        } else {
            o.output = shell::NativePath::fromText(value);
        }
    }
    if (!o.format)
        throw UsageError{"--to で書き出す形を指定してください"};
    // The OFX header names UTF-8; a file in another code page would say one thing and be another.
    if (*o.format == statement::BookFormat::Ofx && o.encoding == shell::TextEncoding::Ansi)
        throw UsageError{"OFX は UTF-8 で書き出します (--encoding cp932 は CSV だけ)"};
    return o;
}

} // namespace

int runExport(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err) {
    ExportOptions o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        err << "hoshizora-cli: " << e.message << "\n" << Usage;
        return 2;
    }
    const statement::BookFormat format = *o.format;
    const shell::TextEncoding encoding =
        format == statement::BookFormat::Ofx ? shell::TextEncoding::Utf8
                                             : o.encoding.value_or(shell::TextEncoding::Ansi);
    if (o.output && refuseOutputOverInput(*o.output, o.file, err))
        return 2;

    // The rows are written as they are read, into memory until the whole file has passed its
    // checks; what goes before them needs the header, which is known only then.
    statement::RowFilter filter;
    filter.text = o.filter.value_or(u"");
    const statement::RowMatcher matcher(filter);
    shell::TextEncoder encoder(encoding);
    TextChunks rows;
    statement::BookWriter writer(
        format, [&](std::u16string_view text) { return encoder.encode(text); },
        [&](std::string_view bytes) { rows.append(bytes); });
    auto consumer = [&](std::span<const std::u16string_view> cells) {
        writer.add(cells, !o.filter || matcher.matches(cells));
    };
    statement::LoadResult load;
    if (const int failed = readStatement(o.file, err, load, consumer))
        return failed;
    writer.flush();

    const statement::BookHeader header = statement::bookHeaderOf(load.headerCaptions, load.headerCells);
    const statement::UtcTime now = shell::utcNow();
    std::string opening(shell::bookByteOrderMark(format, encoding));
    opening += encoder.encode(statement::bookOpening(format, header, now, writer.firstDay()));
    const std::string closing(encoder.encode(statement::bookClosing(format, header, now)));

    if (o.output) {
        shell::AtomicFileWriter file(*o.output);
        file.write(opening);
        rows.forEach([&](std::string_view bytes) { return file.write(bytes); });
        file.write(closing);
        if (!file.commit()) {
            reportWriteFailure(err, "ファイルに書き込めません", *o.output, file.failure());
            return 2;
        }
        return 0;
    }
    out.write(opening.data(), std::streamsize(opening.size()));
    rows.writeTo(out);
    out.write(closing.data(), std::streamsize(closing.size()));
    out.flush();
    return out ? 0 : 2;
}

} // namespace cli
