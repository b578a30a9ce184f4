// The print view's HTML page: a table and the statement's header block, laid out for the
// browser's print command.
#pragma once

#include "printview/program_info.h"
#include "statement/table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace printview {

// The local date and time at which the page is made.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using HalfWidthConversion = std::function<std::u16string(std::u16string_view)>;

// A table of only the rows a filter shows: what the filter asks for, in words, and how many
// of the statement's rows it shows.
struct FilterNote {
    std::u16string conditions;
    std::int64_t shown = 0;
    std::int64_t total = 0;
};

struct PageOptions {
    // "半角で印刷": the texts of left-aligned and centred data cells, column 0 excepted, go
    // through zenToHan. Without a conversion the texts stay as they are.
    bool halfWidth = false;
    HalfWidthConversion zenToHan;

    DateTime now;
    std::u16string executableFileName; // the program's file, without folder
    std::u16string statementFileName;  // the loaded statement, without folder
    std::u16string computerName;
    std::u16string userName;
    std::u16string iconPath; // written as it is: a plain file-system path
    // Given when the table is a filter's result: the page says so under the date it was made,
    // so that a printed part is not taken for the whole statement.
    std::optional<FilterNote> filter;

    std::u16string productTitle = ProductTitle;
    std::u16string version = VersionText;
    std::u16string copyright = CopyrightLine;
    std::u16string homePage = HomePageAddress;
    std::u16string supportPage = SupportPageAddress;
};

// Writes the page in pieces: UTF-8 with a byte-order mark, every line (the last one too)
// ended by CR LF. The header table is printed with all its columns and its one row; `table`
// with the columns whose print tag is 0, and every row in its current order.
// Texts that come from outside the program (cells, captions, file names, the computer and
// user names, the icon path) are HTML-escaped after the half-width conversion, so that a
// crafted statement cannot put markup or script into a page the browser opens from a file.
void writePage(const statement::Table& header, const statement::Table& table,
               const PageOptions& options, const std::function<void(std::string_view)>& sink);

// The whole page as bytes.
std::string pageBytes(const statement::Table& header, const statement::Table& table,
                      const PageOptions& options);

// & < > " ' as character references.
std::u16string escapeHtml(std::u16string_view text);

} // namespace printview
