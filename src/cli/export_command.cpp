/*
 * Implements "hoshizora-cli export", which writes a statement's records in a form that accounting
 * or household-budget software reads. parseOptions checks each option and then their combinations.
 * runExport streams each record into a BookWriter that encodes it and appends the bytes to an
 * in-memory part, starting a new part whenever the split count is reached. Only after the whole
 * file has passed its checks are the opening, which needs the header, and the closing built; the
 * parts are then written to numbered files through AtomicFileWriter or to standard output.
 */
#include "cli/export_command.h"
#include "cli/rules_option.h"

#include "cli/cli.h"
#include "cli/text_chunks.h"
#include "shell/book_file.h"
#include "shell/files.h"
#include "shell/native_path.h"
#include "statement/book_export.h"
#include "statement/columns.h"
#include "statement/filter.h"
#include "statement/text.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace cli {

namespace {

using statement::toUtf8;

// Printed after every usage error of export.
constexpr const char* Usage =
    "使い方: hoshizora-cli export FILE --to accounting|ofx|yayoi|homebank [オプション]\n"
    "  会計ソフト・家計簿ソフトが読み込める形に書き出します\n"
    "  --to accounting  日付,入金,出金,残高,摘要,詳細１,詳細２,入出金明細ID の CSV (CRLF)\n"
    "  --to ofx         OFX (銀行の明細、UTF-8)\n"
    "  --to yayoi       弥生会計の仕訳 (弥生インポート形式、シフトJIS)\n"
    "  --to homebank    HomeBank の CSV (UTF-8)\n"
    "オプション:\n"
    "  --encoding cp932|utf-8  CSV の文字コード: cp932 (シフトJIS、既定) か BOM つき UTF-8\n"
    "  --account NAME  弥生: 口座の勘定科目 (既定は 普通預金)\n"
    "  --split N       弥生: N 行ごとのファイルに分ける (OUT_1.txt, OUT_2.txt, …; -o が要ります)\n"
    "  --filter TEXT  詳細１・詳細２・ID にその文字を含む明細だけ\n"
    "  --rules FILE|none  費目ルール (既定: 設定フォルダーの categories.csv があればそれ):\n"
    "                 会計ソフト用 CSV に 費目 の列、弥生の相手科目、HomeBank の category\n"
    "  -o OUT         書き込むファイル (既定は標準出力)\n"
    "明細が明細件数より少ない (ダウンロードが途中で切れた) ときは書き出して警告し、終了コード 3。\n"
    "OFX の残高 (LEDGERBAL) はそのとき現在高ではなく最後の明細の残高です\n";

// nullopt means the option was not given; format is always set once parseOptions returns.
struct ExportOptions {
    shell::NativePath file;
    std::optional<statement::BookFormat> format;
    std::optional<shell::TextEncoding> encoding;
    std::optional<std::u16string> filter;
    std::optional<std::u16string> account;
    std::optional<std::size_t> split;
    std::optional<std::u16string> rules;
    std::optional<shell::NativePath> output;
};

// "--split N": a count of rows from 1.
std::optional<std::size_t> rowsPerFile(const std::u16string& value) {
    // The sign checks reject "+3" as well as "-3"; "0" fails the lower bound, and "3" gives 3.
    const std::optional<std::int64_t> n = statement::parseInteger(value);
    if (!n || *n < 1 || value.front() == u'+' || value.front() == u'-')
        return std::nullopt;
    return std::size_t(*n);
}

// OUT with "_n" before its extension: "仕訳.txt" -> "仕訳_2.txt".
shell::NativePath partPath(const shell::NativePath& output, std::size_t n) {
    // A name without an extension gets "_n" at its end; the part stays in the output's folder.
    std::filesystem::path path = output.filesystem();
    std::filesystem::path name = path.stem();
    name += "_" + std::to_string(n);
    name += path.extension();
    return shell::NativePath::fromFilesystem(path.parent_path() / name);
}

// Every option is accepted at most once; the checks on combinations come after the loop, so they
// see all options whatever their order.
ExportOptions parseOptions(const std::vector<std::u16string>& args) {
    std::size_t first = 0;
    ExportOptions o;
    o.file = fileArgument(args, first, "ファイルを指定してください");
    std::vector<std::u16string> given;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (endOfOptions(args, i))
            break;
        const std::u16string& name = args[i];
        if (name != u"--to" && name != u"--encoding" && name != u"--filter" && name != u"-o" &&
            name != u"--account" && name != u"--split" && name != u"--rules")
            throw UsageError{unknownOptionMessage(name)};
        if (!noteOption(given, name))
            throw UsageError{"同じオプションが二度あります: " + toUtf8(name)};
        if (i + 1 >= args.size())
            throw UsageError{"オプションに値がありません: " + toUtf8(name)};
        const std::u16string& value = args[++i];
        if (name == u"--to") {
            if (value == u"accounting")
                o.format = statement::BookFormat::Accounting;
            else if (value == u"ofx")
                o.format = statement::BookFormat::Ofx;
            else if (value == u"yayoi")
                o.format = statement::BookFormat::Yayoi;
            else if (value == u"homebank")
                o.format = statement::BookFormat::HomeBank;
            else
                throw UsageError{"--to は accounting、ofx、yayoi、homebank のどれかです"};
        } else if (name == u"--account") {
            // The name must hold text beyond blanks and no control characters (below a space, or
            // DEL); it is stored trimmed.
            if (statement::trim(value).empty() ||
                std::ranges::any_of(value, [](char16_t c) { return c < u' ' || c == 0x7F; }))
                throw UsageError{"--account には勘定科目の名前を指定してください"};
            o.account = std::u16string(statement::trim(value));
        } else if (name == u"--split") {
            o.split = rowsPerFile(value);
            if (!o.split)
                throw UsageError{"--split は 1 以上の行数です"};
        } else if (name == u"--encoding") {
            if (value != u"cp932" && value != u"utf-8")
                throw UsageError{"--encoding は cp932 か utf-8 です"};
            o.encoding = value == u"utf-8" ? shell::TextEncoding::Utf8 : shell::TextEncoding::Ansi;
        } else if (name == u"--filter") {
            o.filter = value;
        } else if (name == u"--rules") {
            o.rules = value;
        } else {
            // -o is the only name left here, since unknown names were rejected above.
            o.output = shell::NativePath::fromText(value);
        }
    }
    if (!o.format)
        throw UsageError{"--to で書き出す形を指定してください"};
    // The OFX header names UTF-8; a file in another code page would say one thing and be another.
    if (*o.format == statement::BookFormat::Ofx && o.encoding == shell::TextEncoding::Ansi)
        throw UsageError{"OFX は UTF-8 で書き出します (--encoding cp932 は CSV だけ)"};
    // 弥生 reads its form in Shift-JIS only, HomeBank in UTF-8.
    if (*o.format == statement::BookFormat::Yayoi && o.encoding == shell::TextEncoding::Utf8)
        throw UsageError{"弥生の形はシフトJIS で書き出します (--encoding utf-8 は使えません)"};
    if (*o.format == statement::BookFormat::HomeBank && o.encoding == shell::TextEncoding::Ansi)
        throw UsageError{"HomeBank の CSV は UTF-8 で書き出します (--encoding cp932 は使えません)"};
    // --account and --split apply only to 弥生.
    if (*o.format != statement::BookFormat::Yayoi && (o.account || o.split))
        throw UsageError{std::string(o.account ? "--account" : "--split") +
                         " は --to yayoi のときだけです"};
    // Split parts go to numbered files named after OUT, so standard output cannot take them.
    if (o.split && !o.output)
        throw UsageError{"--split には -o で書き込むファイルを指定してください"};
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
    // OFX and HomeBank are always UTF-8; the other forms use --encoding, defaulting to cp932
    // (Ansi).
    const shell::TextEncoding encoding =
        format == statement::BookFormat::Ofx || format == statement::BookFormat::HomeBank
            ? shell::TextEncoding::Utf8
            : o.encoding.value_or(shell::TextEncoding::Ansi);
    // Checked before reading, so nothing is read or written when the output would replace the
    // input.
    if (o.output && refuseOutputOverInput(*o.output, o.file, err))
        return 2;

    // The rows are written as they are read, into memory until the whole file has passed its
    // checks; what goes before them needs the header, which is known only then.
    statement::RowFilter filter;
    filter.text = o.filter.value_or(u"");
    const statement::RowMatcher matcher(filter);
    shell::TextEncoder encoder(encoding);
    // The writer's sink appends to parts.back(), so each part that splitEvery's callback adds
    // receives the rows that follow.
    std::vector<TextChunks> parts(1); // the rows of each file to write
    statement::Categorizer rules;
    if (!loadRulesOption(o.rules, rules, err))
        return 2;
    statement::JournalOptions journal;
    if (o.account)
        journal.bankAccount = *o.account;
    // The OFX is the bank's own account of the rows: the user's 費目 are no part of it.
    if (rules.active() && format != statement::BookFormat::Ofx)
        journal.booking = statement::bookingOf(rules);
    statement::BookWriter writer(
        format, [&](std::u16string_view text) { return encoder.encode(text); },
        [&](std::string_view bytes) { parts.back().append(bytes); }, journal);
    if (o.split)
        writer.splitEvery(*o.split, [&] { parts.emplace_back(); });
    // The chain's last row, for the ledger balance of a statement cut short.
    std::u16string lastDate, lastBalance;
    auto consumer = [&](std::span<const std::u16string_view> cells) {
        // Every record reaches the writer, with a flag saying whether it passes the filter; the
        // last date and balance follow all records, filtered or not.
        writer.add(cells, !o.filter || matcher.matches(cells));
        lastDate.assign(cellIn(cells, statement::DetailColumn::Date));
        lastBalance.assign(cellIn(cells, statement::DetailColumn::Balance));
    };
    statement::LoadResult load;
    if (const int failed = readStatement(o.file, err, load, consumer))
        return failed;
    // Flushed before the header is built, so any rows still held by the writer reach the parts.
    writer.flush();

    statement::BookHeader header = statement::bookHeaderOf(load.headerCaptions, load.headerCells);
    header.lastDay = writer.lastDay();
    header.cutShort = load.incomplete();
    // reachLastRow is called only when there were records, so lastDate and lastBalance have been
    // set.
    if (load.records > 0)
        statement::reachLastRow(header, lastDate, lastBalance);
    const statement::UtcTime now = shell::utcNow();
    // The opening is the byte order mark for this form and encoding, followed by the encoded
    // opening text.
    std::string opening(shell::bookByteOrderMark(format, encoding));
    opening += encoder.encode(
        statement::bookOpening(format, header, now, writer.firstDay(), bool(journal.booking)));
    const std::string closing(encoder.encode(statement::bookClosing(format, header, now)));

    if (o.output) {
        // More rows than a file may hold go to numbered files, each a whole file of the form.
        for (std::size_t n = 0; n < parts.size(); ++n) {
            const shell::NativePath path =
                parts.size() == 1 ? *o.output : partPath(*o.output, n + 1);
            // Each numbered path differs from the one checked before reading, so it is checked
            // again.
            if (parts.size() > 1 && refuseOutputOverInput(path, o.file, err))
                return 2;
            shell::AtomicFileWriter file(path);
            file.write(opening);
            parts[n].forEach([&](std::string_view bytes) { return file.write(bytes); });
            file.write(closing);
            // Each part is a whole file, with the opening and closing; the first part that cannot
            // be committed stops the export with code 2.
            if (!file.commit()) {
                reportWriteFailure(err, "ファイルに書き込めません", path, file.failure());
                return 2;
            }
        }
        if (parts.size() > 1)
            err << parts.size()
                << " 個のファイルに書き出しました: " << toUtf8(partPath(*o.output, 1).display())
                << " …\n";
        return finishCommand(out, err, load);
    }
    out.write(opening.data(), std::streamsize(opening.size()));
    // Only the first part is written here, since --split requires -o.
    parts.front().writeTo(out);
    out.write(closing.data(), std::streamsize(closing.size()));
    return finishCommand(out, err, load);
}

} // namespace cli
