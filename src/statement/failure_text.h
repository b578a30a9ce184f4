// The program's words for a statement that could not be taken in, shared by the window, the
// command line and the join's report.
#pragma once

#include "statement/loader.h"
#include "statement/text.h"

#include <string>
#include <string_view>

namespace statement {

inline constexpr char16_t NotCsvText[] = u"CSVファイルではありません";
inline constexpr char16_t UnreadableText[] = u"ファイルを読み込めません";
inline constexpr char16_t NotLayoutText[] = u"CSVファイルの形式・内容が違います";

// On one line, for a report of many files: "ファイルを読み込めません（reason）".
inline std::u16string unreadableOnOneLine(std::u16string_view reason) {
    return std::u16string(UnreadableText) + u"（" + std::u16string(reason) + u"）";
}

// On one line: "CSVファイルの形式・内容が違います（N行目: reason）", N counted from 1.
inline std::u16string notLayoutOnOneLine(const LoadFailure& failure) {
    std::u16string text =
        std::u16string(NotLayoutText) + u"（" + toDecimal(std::int64_t(failure.line) + 1) + u"行目";
    if (!failure.reason.empty())
        text += u": " + failure.reason;
    return text + u"）";
}

} // namespace statement
