// The statement in tests/data/printview and the tables the window builds from it.
#pragma once

#include "printview/page_writer.h"
#include "shell/statement_file.h"
#include "statement/sorting.h"
#include "statement/summary.h"
#include "statement/text.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pagefixture {

inline std::string dataPath(const std::string& name) {
    return std::string(HOSHIZORA_PRINTVIEW_DATA) + "/" + name;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's lines without their CR LF; the byte-order mark stays on the first line.
inline std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

inline statement::Column column(std::u16string caption, statement::Alignment alignment) {
    return {std::move(caption), 0, alignment, statement::ImageNone, 0};
}

enum class Chosen { Detail, Monthly };

// The header table and the chosen table as the window has them after loading the fixture
// statement (wording 受入・払出, detail texts left-aligned), sorted by `sort`, with the columns
// at the 1-based positions in `omit` left out.
struct WindowTables {
    statement::Table header{statement::HeaderLineCount};
    statement::Table chosen;
};

inline WindowTables windowTables(Chosen which, int sort = 0, const std::set<int>& omit = {}) {
    using statement::Alignment;
    shell::StatementOutcome file = shell::openStatement(
        shell::NativePath::fromText(statement::fromUtf8(dataPath("statement.csv"))));
    statement::LoadResult& load = file.load;

    WindowTables t;
    t.header.columns().push_back(column(u"現在高", Alignment::Left));
    for (const auto& caption : load.headerCaptions)
        t.header.columns().push_back(column(caption, Alignment::Center));
    std::vector<std::u16string_view> cells(load.headerCells.begin(), load.headerCells.end());
    t.header.appendRow(cells);

    statement::Table detail = std::move(load.detail);
    const Alignment detailAlignments[] = {Alignment::Left,  Alignment::Left, Alignment::Right,
                                          Alignment::Right, Alignment::Left, Alignment::Left,
                                          Alignment::Right};
    for (std::size_t k = 0; k < load.detailCaptions.size(); ++k)
        detail.columns().push_back(column(load.detailCaptions[k], detailAlignments[k]));
    detail.columns()[2].caption = u"受入額";
    detail.columns()[3].caption = u"払出額";

    if (which == Chosen::Detail) {
        statement::sortDetailTable(detail, sort);
        t.chosen = std::move(detail);
    } else {
        statement::Table monthly(statement::MonthlyColumnCount);
        const auto captions = statement::monthlyCaptions(statement::CaptionWords{u"受入", u"払出"});
        for (std::size_t k = 0; k < captions.size(); ++k)
            monthly.columns().push_back(
                column(captions[k], k == 0 ? Alignment::Left : Alignment::Right));
        statement::BuildMonthlySummary(detail, monthly);
        statement::sortMonthlyTable(monthly, sort);
        t.chosen = std::move(monthly);
    }
    statement::setSortMarkers(t.chosen, sort);
    for (int position : omit)
        t.chosen.columns()[std::size_t(position - 1)].printTag = -1;
    return t;
}

// Fixed identity of the page, so that pages compare byte for byte.
inline printview::PageOptions fixedOptions() {
    printview::PageOptions o;
    o.now = {2026, 4, 1, 13, 45, 30};
    o.executableFileName = u"Hoshizora.exe";
    o.statementFileName = u"statement.csv";
    o.computerName = u"MINAMO-PC";
    o.userName = u"taro";
    o.iconPath = u"C:\\Users\\taro\\AppData\\Local\\Temp\\tmp1A2B.ico";
    return o;
}

} // namespace pagefixture
