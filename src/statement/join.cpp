#include "statement/join.h"

#include "statement/text.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace statement {

namespace {

// Cells of a detail row: caption (date text), ID, received, paid, detail 1, detail 2, balance.
constexpr std::size_t IdCell = 1;
constexpr std::size_t InCell = 2;
constexpr std::size_t OutCell = 3;
constexpr std::size_t BalanceCell = 6;

// Header cells: balance, output time, account, inquiry, date range, row count.
constexpr std::size_t OutputTimeCell = 1;
constexpr std::size_t AccountCell = 2;
constexpr std::size_t InquiryCell = 3;
constexpr std::size_t DateRangeCell = 4;
constexpr std::size_t CountCell = 5;

constexpr std::u16string_view WholePeriod = u"全期間";
constexpr std::u16string_view ChosenPeriod = u"期間指定";

int civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return int(y * 10000 + m * 100 + d);
}

std::int64_t dayNumber(int day) {
    return daysFromCivil(day / 10000, unsigned(day / 100 % 100), unsigned(day % 100));
}

// yyyymmdd of an ID (its first eight characters are the date, as the loader checked).
int idDay(CellText id) {
    int day = 0;
    for (char16_t c : id.substr(0, 8))
        day = day * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
    return day;
}

// The runs of digits in a text, e.g. the six numbers of "2024年04月01日～2024年05月31日".
std::vector<int> digitRuns(std::u16string_view text) {
    std::vector<int> runs;
    bool inRun = false;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!inRun)
                runs.push_back(0);
            inRun = true;
            runs.back() = std::min(runs.back() * 10 + (c - u'0'), 100000000);
        } else {
            inRun = false;
        }
    }
    return runs;
}

// The days a statement covers: its date range, or, for the whole period (or a range that does
// not read as two dates), its own first to last row.
std::pair<int, int> coveredDays(const LoadResult& load) {
    const auto& cells = load.headerCells;
    if (cells.size() > DateRangeCell && cells[InquiryCell] != WholePeriod) {
        const auto n = digitRuns(cells[DateRangeCell]);
        if (n.size() == 6 && isValidDate(n[0], n[1], n[2]) && isValidDate(n[3], n[4], n[5])) {
            const int from = n[0] * 10000 + n[1] * 100 + n[2];
            const int to = n[3] * 10000 + n[4] * 100 + n[5];
            if (from <= to)
                return {from, to};
        }
    }
    int first = 0, last = 0;
    for (std::size_t r = 0; r < load.detail.rowCount(); ++r) {
        const int day = idDay(load.detail.subItem(r, 0));
        if (first == 0 || day < first)
            first = day;
        last = std::max(last, day);
    }
    return {first, last};
}

// The output time as one comparable number string ("2024年06月01日10時00分" -> "202406011000").
std::u16string outputTimeKey(const LoadResult& load) {
    std::u16string key;
    if (load.headerCells.size() > OutputTimeCell)
        for (char16_t c : load.headerCells[OutputTimeCell])
            if (c >= u'0' && c <= u'9')
                key.push_back(c);
    return key;
}

std::u16string failureText(const JoinSource& source) {
    if (!source.readOk)
        return u"ファイルを読み込めません（" + source.readError + u"）";
    const LoadFailure& f = *source.load.failure;
    std::u16string text = u"CSVファイルの形式・内容が違います（" + toDecimal(std::int64_t(f.line) + 1) + u"行目";
    if (!f.reason.empty())
        text += u": " + f.reason;
    return text + u"）";
}

std::u16string yen(std::int64_t amount) {
    return formatNumber(amount) + u"円";
}

std::u16string signedYen(std::int64_t amount) {
    return (amount > 0 ? u"+" : u"") + yen(amount);
}

// A field as the loader reads it back: the loader halves runs of spaces, so each space is
// written twice; a field with a comma, or starting with a quote, is quoted.
void appendField(std::u16string& out, CellText text) {
    bool quoted = !text.empty() && text[0] == u'"';
    for (char16_t c : text)
        quoted = quoted || c == u',';
    if (quoted)
        out.push_back(u'"');
    for (char16_t c : text) {
        if (c == u' ')
            out.push_back(u' ');
        else if (c == u'"' && quoted)
            out.push_back(u'"');
        out.push_back(c);
    }
    if (quoted)
        out.push_back(u'"');
}

void appendDayJa(std::u16string& out, int day) {
    out += toDecimal(day / 10000);
    out += u'年';
    const int parts[] = {day / 100 % 100, day % 100};
    const char16_t units[] = {u'月', u'日'};
    for (int i = 0; i < 2; ++i) {
        if (parts[i] < 10)
            out += u'0';
        out += toDecimal(parts[i]);
        out += units[i];
    }
}

// The balance cell ("1,234,567円") back into the balance line's parts: amount and unit.
std::pair<std::u16string_view, std::u16string_view> balanceParts(std::u16string_view cell) {
    std::size_t n = 0;
    while (n < cell.size() && (cell[n] == u'-' || cell[n] == u',' || (cell[n] >= u'0' && cell[n] <= u'9')))
        ++n;
    return {cell.substr(0, n), cell.substr(n)};
}

} // namespace

std::u16string dayText(int day) {
    std::u16string text;
    const int parts[] = {day / 10000, day / 100 % 100, day % 100};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += u'/';
        const std::u16string digits = toDecimal(parts[i]);
        text.append(std::size_t(i == 0 ? 4 : 2) - std::min<std::size_t>(digits.size(), i == 0 ? 4 : 2), u'0');
        text += digits;
    }
    return text;
}

CellText JoinResult::cell(std::size_t row, std::size_t column) const {
    const RowRef ref = m_rows[row];
    return m_sources[ref.source].load.detail.cell(ref.row, column);
}

Table JoinResult::detailTable() const {
    Table table(RecordFieldCount);
    std::array<CellText, RecordFieldCount> cells;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = cell(r, c);
        table.appendRow(cells);
    }
    return table;
}

JoinResult joinStatements(std::vector<JoinSource> sources) {
    JoinResult result;

    // Inputs in the order of the days they cover, those that failed to load last.
    struct Order {
        std::size_t index;
        bool used;
        std::pair<int, int> days;
    };
    std::vector<Order> order;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool used = sources[i].readOk && sources[i].load.ok();
        order.push_back({i, used, used ? coveredDays(sources[i].load) : std::pair{0, 0}});
    }
    std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
        if (a.used != b.used)
            return a.used;
        return a.days < b.days;
    });
    std::vector<JoinSource> sorted;
    for (const Order& o : order) {
        sorted.push_back(std::move(sources[o.index]));
        JoinInputReport report;
        report.name = sorted.back().name;
        report.used = o.used;
        if (o.used) {
            std::tie(report.firstDay, report.lastDay) = o.days;
            report.rows = sorted.back().load.detail.rowCount();
        } else {
            report.failure = failureText(sorted.back());
        }
        result.inputs.push_back(std::move(report));
    }
    result.m_sources = std::move(sorted);
    auto& src = result.m_sources;
    const std::size_t usedCount =
        std::size_t(std::count_if(order.begin(), order.end(), [](const Order& o) { return o.used; }));
    if (usedCount == 0) {
        result.status = JoinStatus::NothingToJoin;
        result.message = u"つなげる明細がありません";
        return result;
    }

    // One account only.
    const std::u16string& account = src[0].load.headerCells[AccountCell];
    for (std::size_t s = 1; s < usedCount; ++s) {
        if (src[s].load.headerCells[AccountCell] != account) {
            result.status = JoinStatus::ForeignAccount;
            result.message = u"口座番号の違う明細はつなげません: " + src[s].name + u"（" +
                             src[s].load.headerCells[AccountCell] + u"）は " + src[0].name +
                             u"（" + account + u"）と別の口座です";
            return result;
        }
    }

    // Every row, by ID; the same ID in input order.
    using RowRef = JoinResult::RowRef;
    std::vector<RowRef> rows;
    std::size_t total = 0;
    for (std::size_t s = 0; s < usedCount; ++s)
        total += src[s].load.detail.rowCount();
    rows.reserve(total);
    for (std::size_t s = 0; s < usedCount; ++s)
        for (std::size_t r = 0; r < src[s].load.detail.rowCount(); ++r)
            rows.push_back({std::uint32_t(s), std::uint32_t(r)});
    auto cellOf = [&](RowRef ref, std::size_t column) {
        return src[ref.source].load.detail.cell(ref.row, column);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](RowRef a, RowRef b) {
        return cellOf(a, IdCell) < cellOf(b, IdCell);
    });

    // The same ID twice: the same transaction when every cell agrees, a conflict otherwise.
    std::vector<RowRef> kept;
    kept.reserve(rows.size());
    for (const RowRef ref : rows) {
        if (!kept.empty() && cellOf(kept.back(), IdCell) == cellOf(ref, IdCell)) {
            const RowRef first = kept.back();
            std::u16string differences;
            for (std::size_t c = 0; c < std::size_t(RecordFieldCount); ++c) {
                if (cellOf(first, c) == cellOf(ref, c))
                    continue;
                const auto& captions = src[first.source].load.detailCaptions;
                differences += differences.empty() ? u"" : u"、";
                differences += (c < captions.size() ? captions[c] : std::u16string()) + u"「" +
                               cellOf(first, c).str() + u"」と「" + cellOf(ref, c).str() + u"」";
            }
            if (!differences.empty()) {
                result.status = JoinStatus::Conflict;
                result.message = u"入出金明細ID " + cellOf(ref, IdCell).str() + u" の内容が " +
                                 src[first.source].name + u" と " + src[ref.source].name +
                                 u" で違います: " + differences;
                return result;
            }
            ++result.duplicates;
            continue;
        }
        kept.push_back(ref);
    }

    // A download that numbered a transaction differently: the same date, amounts, details and
    // balance in another input is the same transaction.
    std::vector<std::uint32_t> byContent(kept.size());
    std::iota(byContent.begin(), byContent.end(), 0u);
    constexpr std::array<std::size_t, 6> ContentCells{0, 2, 3, 4, 5, 6};
    auto contentLess = [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t c : ContentCells) {
            const auto x = cellOf(kept[a], c), y = cellOf(kept[b], c);
            if (const int r = x.compare(y))
                return r < 0;
        }
        return false;
    };
    std::stable_sort(byContent.begin(), byContent.end(), contentLess);
    std::vector<std::uint8_t> dropped(kept.size(), 0);
    for (std::size_t i = 0; i < byContent.size();) {
        std::size_t j = i + 1;
        while (j < byContent.size() && !contentLess(byContent[i], byContent[j]))
            ++j;
        if (j - i > 1) {
            // Rows of the earliest input stand; another input's rows match them one for one.
            std::uint32_t firstSource = UINT32_MAX;
            for (std::size_t k = i; k < j; ++k)
                firstSource = std::min(firstSource, kept[byContent[k]].source);
            std::size_t standing = 0;
            for (std::size_t k = i; k < j; ++k)
                standing += kept[byContent[k]].source == firstSource;
            std::vector<std::pair<std::uint32_t, std::size_t>> matchedPerSource;
            for (std::size_t k = i; k < j; ++k) {
                const std::uint32_t s = kept[byContent[k]].source;
                if (s == firstSource)
                    continue;
                auto it = std::find_if(matchedPerSource.begin(), matchedPerSource.end(),
                                       [&](const auto& p) { return p.first == s; });
                if (it == matchedPerSource.end())
                    it = matchedPerSource.insert(matchedPerSource.end(), {s, 0});
                if (it->second < standing) {
                    ++it->second;
                    dropped[byContent[k]] = 1;
                    ++result.contentMatches;
                }
            }
        }
        i = j;
    }
    std::vector<std::uint32_t>().swap(byContent);
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (!dropped[k])
            result.m_rows.push_back(kept[k]);
    std::vector<RowRef>().swap(kept);
    std::vector<RowRef>().swap(rows);

    for (const RowRef ref : result.m_rows)
        ++result.inputs[ref.source].newRows;

    // Continuity of the running balance.
    for (std::size_t r = 1; r < result.m_rows.size(); ++r) {
        const std::int64_t before = MoneyStrToInt(result.cell(r - 1, BalanceCell));
        const std::int64_t after = MoneyStrToInt(result.cell(r, BalanceCell));
        const std::int64_t expected =
            before + MoneyStrToInt(result.cell(r, InCell)) - MoneyStrToInt(result.cell(r, OutCell));
        if (after != expected)
            result.balanceGaps.push_back({idDay(result.cell(r - 1, IdCell)), idDay(result.cell(r, IdCell)),
                                          before, after, after - expected});
    }

    // Days no input covers.
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::size_t s = 0; s < usedCount; ++s)
        if (result.inputs[s].firstDay != 0)
            spans.push_back({dayNumber(result.inputs[s].firstDay), dayNumber(result.inputs[s].lastDay)});
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i == 0) {
            result.firstDay = civilFromDays(spans[0].first);
            result.lastDay = civilFromDays(spans[0].second);
            continue;
        }
        const std::int64_t coveredTo = dayNumber(result.lastDay);
        if (spans[i].first > coveredTo + 1)
            result.coverageGaps.push_back({civilFromDays(coveredTo + 1), civilFromDays(spans[i].first - 1)});
        if (spans[i].second > coveredTo)
            result.lastDay = civilFromDays(spans[i].second);
    }
    if (!result.m_rows.empty()) {
        const int firstRow = idDay(result.cell(0, IdCell));
        const int lastRow = idDay(result.cell(result.m_rows.size() - 1, IdCell));
        if (result.firstDay == 0 || firstRow < result.firstDay)
            result.firstDay = firstRow;
        result.lastDay = std::max(result.lastDay, lastRow);
    }

    // The header of the newest download: by output time, then by its last day.
    std::size_t newest = 0;
    for (std::size_t s = 1; s < usedCount; ++s) {
        const std::u16string a = outputTimeKey(src[s].load), b = outputTimeKey(src[newest].load);
        const auto key = [](const std::u16string& t) { return std::pair{t.size(), std::u16string_view(t)}; };
        if (key(a) > key(b) ||
            (key(a) == key(b) && result.inputs[s].lastDay >= result.inputs[newest].lastDay))
            newest = s;
    }
    const LoadResult& top = src[newest].load;
    result.headerCaptions = top.headerCaptions;
    result.detailCaptions = top.detailCaptions;
    result.headerCells = top.headerCells;
    if (result.firstDay != 0) {
        result.headerCells[InquiryCell] = std::u16string(ChosenPeriod);
        std::u16string range;
        appendDayJa(range, result.firstDay);
        range += u'～';
        appendDayJa(range, result.lastDay);
        result.headerCells[DateRangeCell] = range;
    } else {
        result.headerCells[InquiryCell] = std::u16string(WholePeriod);
        result.headerCells[DateRangeCell] = u"-";
    }
    // The count keeps the newest file's unit, if it writes one ("80" or "80件").
    const std::u16string& count = top.headerCells[CountCell];
    std::size_t digits = 0;
    while (digits < count.size() && count[digits] >= u'0' && count[digits] <= u'9')
        ++digits;
    result.headerCells[CountCell] = toDecimal(std::int64_t(result.m_rows.size())) + count.substr(digits);
    result.status = JoinStatus::Joined;
    return result;
}

std::vector<std::u16string> JoinResult::reportLines() const {
    std::vector<std::u16string> lines;
    for (const JoinInputReport& input : inputs) {
        if (!input.used) {
            lines.push_back(input.name + u": 除きました — " + input.failure);
            continue;
        }
        std::u16string line = input.name + u": ";
        line += input.firstDay ? dayText(input.firstDay) + u"～" + dayText(input.lastDay) : u"明細なし";
        line += u"、" + formatNumber(std::int64_t(input.rows)) + u"件（新しい明細 " +
                formatNumber(std::int64_t(input.newRows)) + u"件）";
        lines.push_back(std::move(line));
    }
    if (!joined()) {
        lines.push_back(message);
        return lines;
    }
    for (const BalanceGap& gap : balanceGaps)
        lines.push_back(dayText(gap.fromDay) + u"（残高 " + yen(gap.fromBalance) + u"）と " +
                        dayText(gap.toDay) + u"（残高 " + yen(gap.toBalance) +
                        u"）の間に明細の抜けがあります（差額 " + signedYen(gap.missing) + u"）");
    for (const CoverageGap& gap : coverageGaps)
        lines.push_back(dayText(gap.fromDay) + u"～" + dayText(gap.toDay) +
                        u" はどのファイルの期間にも入っていません");
    std::u16string summary = u"つないだ明細: " + formatNumber(std::int64_t(rowCount())) + u"件";
    if (firstDay)
        summary += u"、" + dayText(firstDay) + u"～" + dayText(lastDay);
    summary += u"（重複 " + formatNumber(std::int64_t(duplicates)) + u"件、ID違いの同じ明細 " +
               formatNumber(std::int64_t(contentMatches)) + u"件）";
    lines.push_back(std::move(summary));
    return lines;
}

void writeJoinedStatement(const JoinResult& result,
                          const std::function<void(std::u16string_view)>& sink) {
    constexpr std::u16string_view Eol = u"\r\n";
    std::u16string out;
    out.reserve(1 << 16);
    const auto& cells = result.headerCells;
    const auto [amount, unit] = balanceParts(cells.empty() ? std::u16string_view() : std::u16string_view(cells[0]));
    out += u"入出金明細";
    out += Eol;
    out += u"現在高：,\"";
    out += amount;
    out += u"\",";
    out += unit;
    out += u',';
    out += Eol;
    for (std::size_t i = 0; i < result.headerCaptions.size() && i + 1 < cells.size(); ++i) {
        // The whole period has no date-range line.
        if (i + 1 == DateRangeCell && cells[InquiryCell] == WholePeriod)
            continue;
        out += result.headerCaptions[i];
        out += u'：';
        const std::u16string_view value = cells[i + 1];
        if (value.find(u'：') != value.npos || (!value.empty() && value.front() == u'"')) {
            out += u'"';
            for (char16_t c : value) {
                if (c == u'"')
                    out += u'"';
                out += c;
            }
            out += u'"';
        } else {
            out += value;
        }
        out += Eol;
    }
    for (const std::u16string& caption : result.detailCaptions) {
        appendField(out, caption);
        out += u',';
    }
    out += Eol;
    for (std::size_t r = 0; r < result.rowCount(); ++r) {
        result.cell(r, IdCell).substr(0, 8).appendTo(out);
        for (std::size_t c = 1; c < std::size_t(RecordFieldCount); ++c) {
            out += u',';
            appendField(out, result.cell(r, c));
        }
        out += u',';
        out += Eol;
        if (out.size() >= (1 << 16) - 1024) {
            sink(out);
            out.clear();
        }
    }
    if (!out.empty())
        sink(out);
}

std::u16string joinedFileName(const JoinResult& result) {
    return u"ゆうちょ明細_" + toDecimal(result.firstDay) + u"-" + toDecimal(result.lastDay) + u".csv";
}

} // namespace statement
