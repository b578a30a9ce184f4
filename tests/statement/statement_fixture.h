// Small statement texts in the bank's layout, written as UTF-8 in the tests.
#pragma once

#include "statement/table.h"
#include "statement/text.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

inline std::u16string u16(std::string_view utf8) {
    return statement::fromUtf8(utf8);
}
inline std::string u8(statement::CellText text) {
    return statement::toUtf8(text.str());
}

inline const std::string RecordHeader =
    "取引日,入出金明細ID,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高";

// Whole: the inquiry covers the whole period and the file has no date-range line, so the
// record header is file line 6 and records start at file line 7. Period: a date-range line is
// present, the record header is line 7 and records start at line 8.
enum class Period { Whole, Range };

inline std::vector<std::string> headerLines(Period period) {
    std::vector<std::string> lines{
        "入出金明細",
        "現在高：,\"1,234,567\",円,",
        "出力日時：2024年05月10日 12時34分",
        "お客さま口座番号：10000-12345671",
    };
    if (period == Period::Whole) {
        lines.push_back("照会対象：全期間");
    } else {
        lines.push_back("照会対象：期間指定");
        lines.push_back("日付指定：2024年04月01日～2024年05月31日");
    }
    lines.push_back("明細件数：3件");
    lines.push_back(RecordHeader);
    return lines;
}

// The first file line that holds a record.
inline std::size_t firstRecordLine(Period period) {
    return period == Period::Whole ? 7 : 8;
}

inline std::string joinLines(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += eol;
    }
    return text;
}

// A statement file's text: header block, record header, then the record lines; its 明細件数
// counts them, as the bank's does.
inline std::string statementText(const std::vector<std::string>& records,
                                 Period period = Period::Range, std::string_view eol = "\r\n") {
    auto lines = headerLines(period);
    lines[lines.size() - 2] = "明細件数：" + std::to_string(records.size()) + "件";
    lines.insert(lines.end(), records.begin(), records.end());
    return joinLines(lines, eol);
}

// One record line; the ID is the date followed by a seven-digit number.
inline std::string record(std::string_view date, std::string_view seq, std::string_view in,
                          std::string_view out, std::string_view detail1, std::string_view detail2,
                          std::string_view balance) {
    const std::string id = std::string(date) + std::string(seq);
    std::string line(date);
    for (std::string_view field : {std::string_view(id), in, out, detail1, detail2, balance}) {
        line += ',';
        line += field;
    }
    return line;
}

// Three good records over two months.
inline std::vector<std::string> threeRecords() {
    return {
        "20240401,202404010000001,50000,,振込,ヤマダ　タロウ,1284567",
        "20240415,202404150000002,,1500,カード,スーパー  ミナモ,1283067",
        "20240501,202405010000003,\"1,000\",,利息,,1284067",
    };
}

// A detail table built by hand: caption date, ID, in, out, detail 1, detail 2, balance.
inline void appendDetail(statement::Table& table, std::initializer_list<std::string_view> cells) {
    std::vector<std::u16string> texts;
    for (std::string_view cell : cells)
        texts.push_back(u16(cell));
    std::vector<std::u16string_view> views(texts.begin(), texts.end());
    table.appendRow(views);
}

inline std::vector<std::string> rowTexts(const statement::Table& table, std::size_t row) {
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < table.cellCount(); ++c)
        cells.push_back(u8(table.cell(row, c)));
    return cells;
}

inline std::vector<std::vector<std::string>> tableTexts(const statement::Table& table) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < table.rowCount(); ++r)
        rows.push_back(rowTexts(table, r));
    return rows;
}

} // namespace fixture
