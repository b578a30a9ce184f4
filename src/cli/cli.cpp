/*
 * Implements the one-file commands of hoshizora-cli (header, detail, summary, totals, breakdown)
 * and the helpers that the html, join and export commands share. run sends html, join and export
 * to their own runners; for the rest, parseOptions checks each option against the command,
 * readStatement opens and parses the file and feeds each record to a consumer chosen by the
 * command, and the command's table is written as TSV or CSV. A command line that cannot be
 * followed is thrown as UsageError and becomes exit code 2 with the usage text. finishCommand
 * turns a failed output into code 2 and a statement cut short into code 3.
 */
#include "cli/cli.h"

#include "cli/export_command.h"
#include "cli/html_command.h"
#include "cli/join_command.h"
#include "cli/rules_option.h"
#include "cli/text_chunks.h"
#include "shell/native_path.h"
#include "shell/statement_file.h"
#include "statement/breakdown.h"
#include "statement/columns.h"
#include "statement/export.h"
#include "statement/filter.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/text.h"
#include "statement/totals.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace cli {

namespace {

using statement::fromUtf8;
using statement::toUtf8;

// Printed after every usage error and in answer to --help.
constexpr const char* Usage =
    "使い方: hoshizora-cli <コマンド> FILE [オプション]\n"
    "  header  FILE                                  ヘッダー部\n"
    "  detail  FILE [--sort K] [--wording 1|2] [--filter TEXT] [--rules FILE|none]  明細\n"
    "  summary FILE [--sort K] [--wording 1|2]       月別集計 (合計・平均行つき)\n"
    "  totals  FILE [--month yyyy/mm] [--wording 1|2] [--filter TEXT]  チェックした明細の合計行\n"
    "  breakdown FILE [--by 1|2|category] [--month yyyy/mm|--year yyyy] [--wording 1|2] [--filter TEXT]\n"
    "          [--rules FILE|none]                   内訳 (詳細１・詳細２・費目ごと)\n"
    "  html    FILE [--summary] [--sort K] [--omit LIST] [--halfwidth] [-o OUT]  印刷用ページ\n"
    "  join    FILE|FOLDER... -o OUT.csv             同じ口座の明細をつなぐ\n"
    "  export  FILE --to accounting|ofx|yayoi|homebank [--encoding cp932|utf-8]\n"
    "          [--account NAME] [--split N] [--filter TEXT] [-o OUT]\n"
    "                                                会計ソフト・家計簿ソフト用に書き出す\n"
    "  --help                                        この説明を表示して終了\n"
    "オプション:\n"
    "  --sort K       列 K (1 から) で昇順、-K で降順\n"
    "  --wording 1|2  1 = 受入・払出 (既定), 2 = 入金・出金\n"
    "  --filter TEXT  詳細１・詳細２・ID にその文字を含む明細だけ (全角・半角、かなの違いは問わない)\n"
    "  --by 1|2|category  内訳を 詳細１ (既定)・詳細２・費目 ごとに\n"
    "  --month yyyy/mm, --year yyyy  その月・その年の明細だけ\n"
    "  --rules FILE|none  費目ルールのファイル (既定: 設定フォルダーの categories.csv があればそれ)\n"
    "  --format tsv|csv  tsv = UTF-8・タブ区切り (既定), csv = BOM つき UTF-8・CRLF\n"
    "  -- FILE        - で始まる名前のファイル (./-x.csv と書いても同じ)。join では -- "
    "の後はすべてファイル\n"
    "終了コード: 0 できた、1 明細の形式が違う、2 使い方・読み書きの誤り、\n"
    "  3 できたが、明細が明細件数より少ない (ダウンロードが途中で切れたかもしれない)\n";

// Optional fields hold only options that were given; sort 0 means the original order. byCategory
// is kept apart from by: when it is set, the breakdown is built by category and by stays at Kind.
struct Options {
    std::u16string command;
    shell::NativePath file;
    int sort = 0;
    statement::Wording wording = statement::Wording::InOut;
    std::optional<std::u16string> month;
    std::optional<std::u16string> year;
    std::optional<std::u16string> rules;
    bool byCategory = false;
    statement::TableFormat format = statement::TableFormat::Tsv;
    std::optional<std::u16string> filter;
    statement::BreakdownBy by = statement::BreakdownBy::Kind;
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Checks only the shape: exactly seven characters, four digits, a slash and two digits; "2024/03"
// passes, and "2024/3" fails on its length.
bool isYearMonth(std::u16string_view text) {
    return text.size() == 7 && text[4] == u'/' && std::all_of(text.begin(), text.begin() + 4, isDigit) &&
           isDigit(text[5]) && isDigit(text[6]);
}

// Options follow the file; each name is accepted at most once and takes exactly one value. A known
// option that does not apply to the command, such as --sort for header, falls to the last branch
// and is reported as unknown.
Options parseOptions(const std::vector<std::u16string>& args) {
    std::size_t first = 0;
    Options o;
    o.file = fileArgument(args, first, "コマンドとファイルを指定してください");
    // args[0] exists here, since fileArgument returns only when there is a word at index 1 or
    // beyond.
    o.command = args[0];
    const bool sortable = o.command == u"detail" || o.command == u"summary";
    std::vector<std::u16string> given;
    for (std::size_t i = first; i < args.size(); ++i) {
        // "--" ends the options only when it is the last word; endOfOptions throws otherwise.
        if (endOfOptions(args, i))
            break;
        const std::u16string& name = args[i];
        static const std::u16string_view Names[] = {u"--sort", u"--wording", u"--month", u"--year",
                                                    u"--filter", u"--by", u"--format", u"--rules"};
        // Names are checked first, so that a word meant as a file gets the hint from
        // unknownOptionMessage.
        if (std::find(std::begin(Names), std::end(Names), name) == std::end(Names))
            throw UsageError{unknownOptionMessage(name)};
        if (!noteOption(given, name))
            throw UsageError{"同じオプションが二度あります: " + toUtf8(name)};
        if (i + 1 >= args.size())
            throw UsageError{"オプションに値がありません: " + toUtf8(name)};
        const std::u16string& value = args[++i];
        if (name == u"--sort" && sortable) {
            o.sort = sortOption(value);
        } else if (name == u"--wording") {
            if (value != u"1" && value != u"2")
                throw UsageError{"--wording は 1 か 2 です"};
            o.wording = value == u"1" ? statement::Wording::InOut
                                      : statement::Wording::DepositWithdrawal;
        } else if (name == u"--month" && o.command == u"totals") {
            // For totals the month is not checked here; it is compared with each record's
            // monthKey.
            o.month = value;
        } else if (name == u"--month" && o.command == u"breakdown") {
            // For breakdown the month must be yyyy/mm, since inPeriod compares it with the first
            // seven characters of each date.
            if (!isYearMonth(value))
                throw UsageError{"--month は yyyy/mm です"};
            o.month = value;
        } else if (name == u"--year" && o.command == u"breakdown") {
            if (value.size() != 4 || !std::all_of(value.begin(), value.end(), isDigit))
                throw UsageError{"--year は yyyy です"};
            o.year = value;
        } else if (name == u"--rules" && (o.command == u"detail" || o.command == u"breakdown")) {
            o.rules = value;
        } else if (name == u"--filter" && o.command != u"summary" && o.command != u"header") {
            o.filter = value;
        } else if (name == u"--by" && o.command == u"breakdown") {
            if (value != u"1" && value != u"2" && value != u"category")
                throw UsageError{"--by は 1・2・category のどれかです"};
            // "category" sets byCategory and leaves by at Kind; "2" selects Counterparty, and "1"
            // selects Kind.
            o.byCategory = value == u"category";
            o.by = value == u"2" ? statement::BreakdownBy::Counterparty : statement::BreakdownBy::Kind;
        } else if (name == u"--format") {
            if (value != u"tsv" && value != u"csv")
                throw UsageError{"--format は tsv か csv です"};
            o.format = value == u"csv" ? statement::TableFormat::Csv : statement::TableFormat::Tsv;
        } else {
            throw UsageError{"知らないオプションです: " + toUtf8(name)};
        }
    }
    return o;
}

// Whether a word that looks like an option is meant as a file.
bool namesAFile(const std::u16string& word) {
    // A word counts as a file when it has a .csv extension or when anything exists at that path.
    const shell::NativePath path = shell::NativePath::fromText(word);
    return path.hasCsvExtension() || shell::pathExists(path);
}

void writeTable(std::ostream& out, const statement::Table& table,
                std::span<const std::u16string> captions, statement::TableFormat format) {
    // Adapts the stream to the byte sink that statement::writeTable calls with each chunk of
    // encoded text.
    statement::writeTable(table, captions, format,
                          [&](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); });
}

} // namespace

int readStatement(const shell::NativePath& path, std::ostream& err, statement::LoadResult& load,
                  statement::StatementParser::RowConsumer consumer,
                  statement::MonthlySummaryBuilder* summary) {
    // With a summary builder, the file goes to openStatementSummary and the consumer goes unused;
    // otherwise openStatement receives the consumer.
    shell::StatementOutcome opened = summary ? shell::openStatementSummary(path, *summary)
                                             : shell::openStatement(path, {}, std::move(consumer));
    using Kind = shell::StatementOutcome::Kind;
    if (opened.kind != Kind::Opened) {
        // An unreadable file is named with its folder: which of the files of that name it was.
        const std::u16string name =
            opened.kind == Kind::NotCsv ? path.fileName().display() : path.display();
        err << toUtf8(opened.message(name)) << "\n";
        return 2;
    }
    // The file was read but is not in the bank's layout: the message and the reason are written,
    // and the code is 1.
    if (opened.notLayout()) {
        err << toUtf8(opened.message(path.fileName().display())) << "\n"
            << toUtf8(opened.reason()) << "\n";
        return 1;
    }
    // load is assigned only on success; every failure returns before this point.
    load = std::move(opened.load);
    return 0;
}

int finishCommand(std::ostream& out, std::ostream& err, const statement::LoadResult& load) {
    // Flushing first lets a write error still held in the stream's buffer show up in its state.
    out.flush();
    const bool written = bool(out);
    if (load.incomplete())
        err << "hoshizora-cli: " << toUtf8(statement::incompleteWarning(load)) << "\n";
    // A failed output outranks a statement cut short: with both, the warning is still written, but
    // the code is 2.
    return !written ? 2 : load.incomplete() ? 3 : 0;
}

// The file is the word at index 1, or at index 2 when index 1 is "--"; next is one past it. For
// {"detail", "--", "-x.csv", "--sort", "2"} the file is "-x.csv" and next is 3.
shell::NativePath fileArgument(const std::vector<std::u16string>& args, std::size_t& next,
                               const std::string& missing) {
    std::size_t at = 1;
    const bool marked = at < args.size() && args[at] == u"--";
    if (marked)
        ++at;
    next = at + 1;
    if (at >= args.size())
        throw UsageError{missing};
    const std::u16string& word = args[at];
    // An option where the file belongs says only that the file is missing.
    if (!marked && word.size() > 1 && word[0] == u'-')
        throw UsageError{namesAFile(word) ? unknownOptionMessage(word) : missing};
    return shell::NativePath::fromText(word);
}

bool endOfOptions(const std::vector<std::u16string>& args, std::size_t i) {
    if (args[i] != u"--")
        return false;
    // For one-file commands nothing may follow "--": the file has already been read.
    if (i + 1 < args.size())
        throw UsageError{"ファイルは一つだけ指定してください: " + toUtf8(args[i + 1])};
    return true;
}

std::string unknownOptionMessage(const std::u16string& word) {
    std::string message = "知らないオプションです: " + toUtf8(word);
    // The hint appears only when the word looks like a file, so a misspelled option gets the bare
    // message.
    if (namesAFile(word))
        message += "\nファイルなら ./" + toUtf8(word) + " と書くか、その前に -- を置いてください";
    return message;
}

int sortOption(std::u16string_view value) {
    std::string wrong;
    // The bounds come from RecordFieldCount, so 0 is accepted; for detail it takes the unsorted
    // path.
    const auto k =
        integerInRange(value, -statement::RecordFieldCount, statement::RecordFieldCount, wrong);
    if (!k)
        throw UsageError{"--sort は -7 から 7 の整数です" +
                         (wrong.empty() ? std::string() : ": " + wrong)};
    return *k;
}

// Accepts an optional sign followed by ASCII digits; any other text returns nullopt and leaves
// wrong empty.
std::optional<int> integerInRange(std::u16string_view text, int low, int high, std::string& wrong) {
    wrong.clear();
    std::u16string_view digits = text;
    const bool negative = !digits.empty() && digits[0] == u'-';
    if (!digits.empty() && (digits[0] == u'-' || digits[0] == u'+'))
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                       [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // Beyond 64 bits the value is not read, only its sign.
    const auto value = statement::parseInteger(text);
    if (value && *value >= low && *value <= high)
        return int(*value);
    // When the value cannot be read, only the sign decides: "-99999999999999999999" is too small,
    // and the same digits without a sign are too large.
    const bool tooSmall = value ? *value < low : negative;
    wrong = toUtf8(text) + (tooSmall ? " は小さすぎます" : " は大きすぎます");
    return std::nullopt;
}

bool refuseOutputOverInput(const shell::NativePath& output, const shell::NativePath& input,
                           std::ostream& err) {
    // Only the one input path is compared with the output.
    if (!shell::writesOverInput(output, {&input, 1}))
        return false;
    err << "hoshizora-cli: 読み込む明細のファイルには書き込めません\n"
        << toUtf8(output.display()) << "\n";
    return true;
}

void reportWriteFailure(std::ostream& err, std::string_view what, const shell::NativePath& path,
                        shell::WriteFailure failure) {
    err << "hoshizora-cli: " << what << ": " << toUtf8(path.display()) << "\n";
    // The reason line is written only when writeFailureText gives one.
    if (const std::u16string reason = shell::writeFailureText(failure); !reason.empty())
        err << toUtf8(reason) << "\n";
}

bool noteOption(std::vector<std::u16string>& given, const std::u16string& name) {
    // A linear search is enough for the handful of names a command accepts.
    if (std::find(given.begin(), given.end(), name) != given.end())
        return false;
    given.push_back(name);
    return true;
}

int run(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err) {
    // Asked for, the usage is the answer and no error.
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        out << Usage;
        return out ? 0 : 2;
    }
    // html, join and export have option sets of their own, so they are dispatched before
    // parseOptions.
    if (!args.empty() && args[0] == u"html")
        return runHtml(args, out, err);
    if (!args.empty() && args[0] == u"join")
        return runJoin(args, out, err);
    if (!args.empty() && args[0] == u"export")
        return runExport(args, out, err);
    Options o;
    try {
        o = parseOptions(args);
        // The command is checked after parsing, so for "foo FILE --sort 1" the option error is the
        // one reported.
        if (o.command != u"header" && o.command != u"detail" && o.command != u"summary" &&
            o.command != u"totals" && o.command != u"breakdown")
            throw UsageError{"知らないコマンドです: " + toUtf8(o.command)};
    } catch (const UsageError& e) {
        err << "hoshizora-cli: " << e.message << "\n" << Usage;
        return 2;
    }

    statement::Categorizer rules;
    // Rules are loaded only for detail and breakdown; a failure to load them has already been
    // written to err.
    if ((o.command == u"detail" || o.command == u"breakdown") && !loadRulesOption(o.rules, rules, err))
        return 2;
    // --by category cannot be followed without active rules.
    if (o.byCategory && !rules.active()) {
        err << "hoshizora-cli: 費目ルールがありません (--rules FILE で指定してください)\n";
        return 2;
    }
    // The summary and the totals need one pass over the records, not the detail table.
    statement::MonthlySummaryBuilder summary;
    statement::CheckedTotals totals;
    // Built for every command, but fed only by the breakdown consumer.
    statement::BreakdownBuilder breakdown(o.byCategory ? statement::BreakdownBy::Category : o.by);
    auto inPeriod = [&](std::u16string_view date) {
        // Compares prefixes: with --month 2024/03, a date "2024/03/15" is in the period.
        return (!o.month || date.substr(0, 7) == *o.month) && (!o.year || date.substr(0, 4) == *o.year);
    };
    // A detail row with its 費目 after the seven cells, when rules are in force.
    std::array<std::u16string_view, statement::RecordFieldCount + 1> withCategory;
    auto categorized = [&](std::span<const std::u16string_view> cells) {
        if (!rules.active())
            return cells;
        std::copy(cells.begin(), cells.end(), withCategory.begin());
        withCategory.back() = rules.categoryOf(cells);
        return std::span<const std::u16string_view>(withCategory);
    };
    statement::RowFilter filter;
    filter.text = o.filter.value_or(u"");
    const statement::RowMatcher matcher(filter);
    statement::StatementParser::RowConsumer consumer;
    TextChunks rowsText;
    std::optional<statement::TableWriter> rowsWriter;
    // Only breakdown, unsorted detail and totals get a consumer; the others leave it empty, so the
    // records go to the detail table, or to the summary builder for summary.
    if (o.command == u"breakdown") {
        consumer = [&](std::span<const std::u16string_view> cells) {
            if (!inPeriod(cellIn(cells, statement::DetailColumn::Date)) || !matcher.matches(cells))
                return;
            if (o.byCategory)
                breakdown.add(cells, rules.categoryOf(cells));
            else
                breakdown.add(cells);
        };
    } else if (o.command == u"detail" && o.sort == 0) {
        // Unsorted, the rows are written as they are read, into memory until the whole file
        // has passed its checks: UTF-8 lines take less room than the detail table.
        consumer = [&](std::span<const std::u16string_view> cells) {
            // The writer is made on the first record, so a file without records leaves it empty
            // and writes no rows.
            if (!rowsWriter)
                rowsWriter.emplace(o.format, [&](std::string_view bytes) { rowsText.append(bytes); },
                                   false);
            if (matcher.matches(cells))
                rowsWriter->line(categorized(cells));
        };
    } else if (o.command == u"totals") {
        consumer = [&](std::span<const std::u16string_view> cells) {
            // With no --month every record counts; otherwise only those whose monthKey equals the
            // value.
            if ((!o.month ||
                 statement::monthKey(cellIn(cells, statement::DetailColumn::Date)) == *o.month) &&
                matcher.matches(cells))
                statement::addToTotals(totals, cellIn(cells, statement::DetailColumn::Received),
                                       cellIn(cells, statement::DetailColumn::Paid));
        };
    }
    statement::LoadResult load;
    // A nonzero code means the message has already been written to err.
    if (const int failed = readStatement(o.file, err, load, std::move(consumer),
                                         o.command == u"summary" ? &summary : nullptr))
        return failed;

    const statement::CaptionWords words = statement::captionWords(o.wording);
    if (o.command == u"header") {
        std::vector<std::u16string> captions{u"現在高"};
        captions.insert(captions.end(), load.headerCaptions.begin(), load.headerCaptions.end());
        // The table is as wide as the captions: 現在高 followed by the file's header captions.
        statement::Table header(captions.size());
        std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
        header.appendRow(cells);
        writeTable(out, header, captions, o.format);
    } else if (o.command == u"detail") {
        std::vector<std::u16string> captions = load.detailCaptions;
        // The received and paid captions follow the chosen wording, for example words.in + "額".
        captions[cellOf(statement::DetailColumn::Received)] = words.in + u"額";
        captions[cellOf(statement::DetailColumn::Paid)] = words.out + u"額";
        if (rules.active())
            captions.emplace_back(u"費目");
        // The captions go straight to out and the buffered rows follow, so nothing reaches out
        // before the whole file has been read and checked.
        if (o.sort == 0) {
            statement::TableWriter captionsWriter(o.format, [&](std::string_view bytes) {
                out.write(bytes.data(), std::streamsize(bytes.size()));
            });
            captionsWriter.line(std::span<const std::u16string>(captions));
            captionsWriter.flush();
            if (rowsWriter)
                rowsWriter->flush();
            rowsText.writeTo(out);
            return finishCommand(out, err, load);
        }
        // The full table is sorted first; filtering and categorizing then copy rows in that order
        // into a new table.
        statement::sortDetailTable(load.detail, o.sort);
        if (o.filter || rules.active()) {
            statement::Table shown(captions.size());
            statement::RowTexts texts;
            // Reads row r's texts and appends them, with the 費目 when rules are active.
            auto show = [&](std::size_t r) { shown.appendRow(categorized(texts.read(load.detail, r))); };
            if (o.filter)
                for (const std::uint32_t r : statement::matchingRows(load.detail, filter))
                    show(r);
            else
                for (std::size_t r = 0; r < load.detail.rowCount(); ++r)
                    show(r);
            load.detail = std::move(shown);
        }
        writeTable(out, load.detail, captions, o.format);
    } else if (o.command == u"summary") {
        statement::Table monthly(statement::MonthlyColumnCount);
        summary.finish(monthly);
        statement::sortMonthlyTable(monthly, o.sort);
        const auto captions = statement::monthlyCaptions(words);
        writeTable(out, monthly, captions, o.format);
    } else if (o.command == u"breakdown") {
        statement::Table table(statement::BreakdownColumnCount);
        std::vector<std::u16string> keys;
        // keys gets one entry per row; rows beyond it get an empty account cell.
        breakdown.finish(table, &keys);
        const auto fixed = statement::breakdownCaptions(words, o.byCategory ? statement::BreakdownBy::Category : o.by);
        std::vector<std::u16string> captions(fixed.begin(), fixed.end());
        if (o.byCategory) {
            // The 勘定科目 beside each 費目, for the year's books.
            captions.emplace_back(u"勘定科目");
            statement::Table withAccounts(captions.size());
            statement::RowTexts texts;
            for (std::size_t r = 0; r < table.rowCount(); ++r) {
                const auto row = texts.read(table, r);
                std::vector<std::u16string_view> cells(row.begin(), row.end());
                const std::u16string accounts =
                    r < keys.size() ? statement::categoryAccounts(rules.rules(), keys[r]) : std::u16string();
                cells.push_back(accounts);
                withAccounts.appendRow(cells);
            }
            table = std::move(withAccounts);
        }
        writeTable(out, table, captions, o.format);
    } else {
        const auto line = statement::totalsLine(totals, words);
        // The totals are a single line, ended with CRLF for CSV and LF for TSV.
        out << toUtf8(line) << (o.format == statement::TableFormat::Csv ? "\r\n" : "\n");
    }
    return finishCommand(out, err, load);
}

} // namespace cli
