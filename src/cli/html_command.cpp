/*
 * Runs the html subcommand: parses the options after the statement file, loads the statement, and
 * sets up a header table, the detail table and a monthly summary with the captions and alignments
 * the window uses. Either the detail or the monthly table is sorted, gets sort markers and has its
 * omitted columns tagged. Then printview::pageBytes renders the whole page in memory, and the
 * bytes go to the -o file, written atomically, or to standard output. A usage error, an output
 * clashing with the input or a statement without detail rows ends with exit code 2.
 */
#include "cli/html_command.h"

#include "cli/cli.h"
#include "printview/page_writer.h"
#include "shell/files.h"
#include "shell/system_info.h"
#include "shell/temp_files.h"
#include "shell/zen_to_han.h"
#include "statement/columns.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/text.h"
#include "statement/wording.h"

#include <ctime>
#include <optional>

namespace cli {

namespace {

using statement::toUtf8;

// Printed after the message of every usage error, just before the command returns 2.
constexpr const char* Usage =
    "使い方: hoshizora-cli html FILE [オプション]\n"
    "  印刷用表示と同じ HTML ページ (BOM つき UTF-8・CRLF) を書きます\n"
    "オプション:\n"
    "  --summary      明細ではなく月別集計のページ\n"
    "  --sort K       列 K (1 から) で昇順、-K で降順\n"
    "  --omit LIST    印刷しない列の番号 (1 から、カンマ区切り。例: 2,5)\n"
    "  --halfwidth    文字の列を半角で印刷\n"
    "  --wording 1|2  1 = 受入・払出 (既定), 2 = 入金・出金\n"
    "  -o OUT         書き込むファイル (既定は標準出力)\n";

// Each field keeps its default when its option is absent, so sort stays 0 and wording stays InOut.
struct HtmlOptions {
    shell::NativePath file;
    bool summary = false;
    int sort = 0;
    std::vector<int> omit; // column positions from 1
    bool halfWidth = false;
    statement::Wording wording = statement::Wording::InOut;
    std::optional<shell::NativePath> output;
};

// Checks one --omit part against 1..RecordFieldCount. The error quotes the reason integerInRange
// reports, or the raw part when it reports none, so a part such as "0" throws UsageError.
int columnPosition(std::u16string_view text) {
    std::string wrong;
    const auto k = integerInRange(text, 1, statement::RecordFieldCount, wrong);
    if (!k)
        throw UsageError{"--omit の列番号は 1 から 7 です: " +
                         (wrong.empty() ? toUtf8(text) : wrong)};
    return *k;
}

// fileArgument sets `first`, endOfOptions stops the scan, and each option may appear once. A value
// option always takes the next argument, even one starting with a dash, so "--sort -3" reads -3 as
// the sort key.
HtmlOptions parseOptions(const std::vector<std::u16string>& args) {
    std::size_t first = 0;
    HtmlOptions o;
    o.file = fileArgument(args, first, "ファイルを指定してください");
    std::vector<std::u16string> given;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (endOfOptions(args, i))
            break;
        const std::u16string& name = args[i];
        const bool takesValue =
            name == u"--sort" || name == u"--omit" || name == u"--wording" || name == u"-o";
        // Any other argument that does not end the options is reported as an unknown option.
        if (!takesValue && name != u"--summary" && name != u"--halfwidth")
            throw UsageError{unknownOptionMessage(name)};
        if (!noteOption(given, name))
            throw UsageError{"同じオプションが二度あります: " + toUtf8(name)};
        if (name == u"--summary") {
            o.summary = true;
            continue;
        }
        if (name == u"--halfwidth") {
            o.halfWidth = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError{"オプションに値がありません: " + toUtf8(name)};
        const std::u16string& value = args[++i];
        if (name == u"--sort") {
            o.sort = sortOption(value);
        } else if (name == u"--omit") {
            for (const std::u16string& part : statement::splitFields(value, u','))
                o.omit.push_back(columnPosition(part));
            // Reached only when the split yields no parts; a repeated --omit never gets here
            // because noteOption rejects it first.
            if (o.omit.empty())
                throw UsageError{"--omit に列番号がありません"};
        } else if (name == u"--wording") {
            if (value != u"1" && value != u"2")
                throw UsageError{"--wording は 1 か 2 です"};
            o.wording =
                value == u"1" ? statement::Wording::InOut : statement::Wording::DepositWithdrawal;
        } else {
            o.output = shell::NativePath::fromText(value);
        }
    }
    return o;
}

// Replaces every column of the table; `alignments` needs at least as many entries as `captions`,
// because both are indexed by the same k.
void setColumns(statement::Table& table, const std::vector<std::u16string>& captions,
                const std::vector<statement::Alignment>& alignments) {
    auto& columns = table.columns();
    columns.clear();
    for (std::size_t k = 0; k < captions.size(); ++k)
        columns.push_back({captions[k], 0, alignments[k], statement::ImageNone, 0});
}

// The three tables with the captions and alignments the window gives them after a load.
statement::Table headerTable(const statement::LoadResult& load) {
    using statement::Alignment;
    // The first caption 現在高 is left-aligned, and each of load.headerCaptions follows it centred;
    // the one row is load.headerCells.
    std::vector<std::u16string> captions{u"現在高"};
    captions.insert(captions.end(), load.headerCaptions.begin(), load.headerCaptions.end());
    std::vector<Alignment> alignments(captions.size(), Alignment::Center);
    alignments[0] = Alignment::Left;
    statement::Table header(captions.size());
    setColumns(header, captions, alignments);
    std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
    header.appendRow(cells);
    return header;
}

void setDetailColumns(statement::Table& detail, const statement::LoadResult& load,
                      const statement::CaptionWords& words) {
    using statement::Alignment;
    // Resizing to RecordFieldCount pads with empty captions or drops extra ones, so the Received
    // and Paid slots exist before the wording's in and out words plus 額 overwrite them.
    std::vector<std::u16string> captions = load.detailCaptions;
    captions.resize(statement::RecordFieldCount);
    captions[cellOf(statement::DetailColumn::Received)] = words.in + u"額";
    captions[cellOf(statement::DetailColumn::Paid)] = words.out + u"額";
    setColumns(detail, captions,
               {Alignment::Left, Alignment::Left, Alignment::Right, Alignment::Right,
                Alignment::Left, Alignment::Left, Alignment::Right});
}

statement::Table monthlyTable(const statement::Table& detail,
                              const statement::CaptionWords& words) {
    using statement::Alignment;
    // Built from the detail rows before either table is sorted; the first column is left-aligned
    // and the others right-aligned.
    statement::Table monthly(statement::MonthlyColumnCount);
    const auto captions = statement::monthlyCaptions(words);
    std::vector<Alignment> alignments(captions.size(), Alignment::Right);
    alignments[0] = Alignment::Left;
    setColumns(monthly, {captions.begin(), captions.end()}, alignments);
    statement::BuildMonthlySummary(detail, monthly);
    return monthly;
}

// The local time of the call, or a default DateTime when localtime fails; tm_year counts from 1900
// and tm_mon from 0, so tm_mon 0 becomes month 1.
printview::DateTime localNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    if (!t)
        return {};
    return {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec};
}

} // namespace

// Returns 2 for usage, clash and page-writing errors, readStatement's own nonzero code when
// loading fails, and otherwise finishCommand's result.
int runHtml(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err) {
    HtmlOptions o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        err << "hoshizora-cli: " << e.message << "\n" << Usage;
        return 2;
    }

    if (o.output && refuseOutputOverInput(*o.output, o.file, err))
        return 2;

    statement::LoadResult load;
    if (const int failed = readStatement(o.file, err, load))
        return failed;
    const std::string name = toUtf8(o.file.fileName().display());
    // The window makes no page of a statement without transactions either.
    if (load.detail.empty()) {
        err << "明細がないので印刷用ページを作りません\n" << name << "\n";
        return 2;
    }

    const statement::CaptionWords words = statement::captionWords(o.wording);
    const statement::Table header = headerTable(load);
    // A reference, so the column setup and sorting below change load.detail itself, which
    // finishCommand later receives.
    statement::Table& detail = load.detail;
    setDetailColumns(detail, load, words);
    statement::Table monthly = monthlyTable(detail, words);

    // Only the chosen table is sorted and marked; a sort of 0 is passed on unchanged.
    statement::Table& chosen = o.summary ? monthly : detail;
    if (o.summary)
        statement::sortMonthlyTable(chosen, o.sort);
    else
        statement::sortDetailTable(chosen, o.sort);
    statement::setSortMarkers(chosen, o.sort);
    // Positions from 1 become indexes; printTag -1 makes writeChosenTable leave the column out,
    // since it prints only columns tagged 0.
    for (int position : o.omit)
        chosen.columns()[std::size_t(position - 1)].printTag = -1;

    printview::PageOptions page;
    page.halfWidth = o.halfWidth;
    // Set even without --halfwidth; the page converts text only when halfWidth is true as well.
    page.zenToHan = shell::ZenToHan;
    page.now = localNow();
    page.executableFileName = shell::executablePath().fileName().display();
    page.statementFileName = o.file.fileName().display();
    page.computerName = shell::computerName();
    page.userName = shell::userName();
    // With -o the icon link names the output path with the .ico extension; on standard output the
    // link stays empty.
    page.iconPath = o.output ? o.output->withExtension(u".ico").display() : std::u16string();
    const std::string bytes = printview::pageBytes(header, chosen, page);

    if (o.output) {
        shell::WriteFailure failure = shell::WriteFailure::None;
        // On failure the reason held in `failure` is reported and the command ends with 2.
        if (!shell::writeFileAtomically(*o.output, bytes, failure)) {
            reportWriteFailure(err, "ページを書き込めません", *o.output, failure);
            return 2;
        }
        return finishCommand(out, err, load);
    }
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return finishCommand(out, err, load);
}

} // namespace cli
