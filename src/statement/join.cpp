#include "statement/join.h"

#include "statement/join_steps.h"

#include "statement/text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>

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

// yyyymmdd of an ID (its first eight characters are the date, as the loader checked).
int idDay(std::u16string_view id) {
    int day = 0;
    for (char16_t c : id.substr(0, 8))
        day = day * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
    return day;
}

// Sorts items that mostly stand in order already: each run that breaks the order is merged
// into the ordered items before it, from where it belongs on. Items in many runs are sorted
// outright.
template <typename Items, typename Less>
void sortRuns(Items& items, Less less) {
    constexpr std::size_t MostRuns = 64;
    std::vector<std::size_t> starts; // of the runs after the first
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1]))
            continue;
        if (starts.size() == MostRuns) {
            std::sort(items.begin(), items.end(), less);
            return;
        }
        starts.push_back(i);
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const auto mid = items.begin() + std::ptrdiff_t(starts[k]);
        const auto end = k + 1 < starts.size() ? items.begin() + std::ptrdiff_t(starts[k + 1]) : items.end();
        std::inplace_merge(std::upper_bound(items.begin(), mid, *mid, less), mid, end, less);
    }
}

// The value of an amount cell as MoneyStrToInt reads it, quickly for the loader's "#,0" form.
std::int64_t amountOf(std::u16string_view cell) {
    if (cell.empty())
        return 0;
    std::int64_t value = 0;
    std::size_t i = cell[0] == u'-';
    if (i == cell.size() || cell.size() > 18)
        return MoneyStrToInt(cell);
    for (; i < cell.size(); ++i) {
        const unsigned digit = unsigned(cell[i]) - u'0';
        if (digit <= 9)
            value = value * 10 + std::int64_t(digit);
        else if (cell[i] != u',')
            return MoneyStrToInt(cell);
    }
    return cell[0] == u'-' ? -value : value;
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
std::pair<int, int> coveredDays(const JoinSource& source) {
    const auto& cells = source.load.headerCells;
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
    for (std::size_t r = 0; r < source.rows.size(); ++r) {
        const int day = source.rows.day(r);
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
// written twice; a field with a comma, or starting with a quote, is quoted. Writes at `out`,
// which has room for twice the text and two quotes; returns the end.
char16_t* writeField(char16_t* out, std::u16string_view text) {
    // The three characters that need care all come before the digits.
    static_assert(u' ' < u',' && u'"' < u',');
    std::size_t plain = 0;
    for (; plain < text.size(); ++plain) {
        const char16_t c = text[plain];
        if (c <= u',' && (c == u',' || c == u' ' || c == u'"'))
            break;
        out[plain] = c;
    }
    if (plain == text.size())
        return out + plain;
    const bool quoted = text.find(u',', plain) != text.npos || text.front() == u'"';
    if (quoted)
        *out++ = u'"';
    for (char16_t c : text) {
        if (c <= u'"' && (c == u' ' || (c == u'"' && quoted)))
            *out++ = c;
        *out++ = c;
    }
    if (quoted)
        *out++ = u'"';
    return out;
}

void appendField(std::u16string& out, std::u16string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2 + 2);
    out.resize(std::size_t(writeField(out.data() + start, text) - out.data()));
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
    appendSlashDay(text, day);
    return text;
}

void JoinRows::add(std::span<const std::u16string_view> cells) {
    // The loader's line limit keeps every cell within the 16-bit lengths.
    static_assert(RecordLineLimit <= std::size_t(UINT16_MAX) + RecordFieldCount - 1);
    Row row{};
    const std::u16string_view id = cells[IdCell];
    row.id = id.size() == 15 ? 0 : TextId;
    for (std::size_t i = 0; i < id.size() && row.id != TextId; ++i)
        row.id = id[i] >= u'0' && id[i] <= u'9' ? row.id * 10 + (id[i] - u'0') : TextId;
    m_numericIds = m_numericIds && row.id != TextId;
    if (m_text.size() > UINT32_MAX - std::size_t(RecordLineLimit) ||
        m_dateText.size() > UINT32_MAX - std::size_t(RecordLineLimit))
        throw std::bad_alloc();
    // The loader writes a record's date cell from the date field, which a numeric ID begins with.
    row.date = NoDate;
    if (row.id == TextId) {
        const std::size_t last = m_dateStarts.empty() ? 0 : m_dateStarts.back();
        if (m_dateStarts.empty() || std::u16string_view(m_dateText).substr(last) != cells[0]) {
            m_dateStarts.push_back(std::uint32_t(m_dateText.size()));
            m_dateText.append(cells[0]);
        }
        row.date = std::uint32_t(m_dateStarts.size() - 1);
    }
    row.text = std::uint32_t(m_text.size());
    for (std::size_t c = IdCell; c < std::size_t(RecordFieldCount); ++c) {
        if (c == IdCell && row.id != TextId)
            continue;
        if (cells[c].size() > UINT16_MAX)
            throw std::length_error("a record cell longer than a record line");
        m_text.append(cells[c]);
        row.length[c - 1] = std::uint16_t(cells[c].size());
    }
    m_rows.push_back(row);
}

void JoinRows::reserveFor(std::size_t bytes) {
    // The loader's own bound on what a file's size promises; beyond it the store grows as it fills.
    bytes = std::min(bytes, ExpectedUnitsLimit);
    // A record line is some fifty bytes, at least thirty; its cells but the date and a numeric
    // ID are some sixty per cent of it.
    m_rows.reserve(bytes / 30 + 16);
    m_text.reserve(bytes * 2 / 3 + 16);
}

std::u16string_view JoinRows::date(const Row& row, Scratch& scratch) const {
    if (row.date == NoDate) {
        const int day = int(row.id / 10'000'000);
        std::u16string text;
        appendDateText(text, day / 10000, day / 100 % 100, day % 100);
        const std::size_t n = std::min(text.size(), scratch.size() - 16);
        std::copy_n(text.begin(), n, scratch.begin() + 16);
        return {scratch.data() + 16, n};
    }
    const std::size_t start = m_dateStarts[row.date];
    const std::size_t end = row.date + 1 < m_dateStarts.size() ? m_dateStarts[row.date + 1] : m_dateText.size();
    return {m_dateText.data() + start, end - start};
}

void JoinRows::clear() {
    *this = JoinRows();
}

int JoinRows::day(std::size_t row) const {
    if (m_rows[row].id != TextId)
        return int(m_rows[row].id / 10'000'000);
    Scratch scratch;
    return idDay(cell(row, IdCell, scratch));
}

void JoinRows::recordCells(std::size_t row, std::span<std::u16string_view, RecordFieldCount> out,
                           Scratch& scratch) const {
    const Row& r = m_rows[row];
    out[0] = {};
    out[IdCell] = cell(row, IdCell, scratch);
    std::size_t start = r.text + (r.id == TextId ? r.length[0] : 0);
    for (std::size_t c = IdCell + 1; c < std::size_t(RecordFieldCount); ++c) {
        out[c] = {m_text.data() + start, r.length[c - 1]};
        start += r.length[c - 1];
    }
}

std::u16string_view JoinRows::cell(std::size_t row, std::size_t column, Scratch& scratch) const {
    const Row& r = m_rows[row];
    if (column == 0)
        return date(r, scratch);
    if (column == IdCell && r.id != TextId) {
        // Two halves of at most eight digits, each worked in 32 bits.
        std::uint32_t parts[2] = {std::uint32_t(r.id / 100'000'000), std::uint32_t(r.id % 100'000'000)};
        for (std::size_t i = 15; i-- > 7; parts[1] /= 10)
            scratch[i] = char16_t(u'0' + parts[1] % 10);
        for (std::size_t i = 7; i-- > 0; parts[0] /= 10)
            scratch[i] = char16_t(u'0' + parts[0] % 10);
        return {scratch.data(), 15};
    }
    std::size_t start = r.text;
    for (std::size_t c = 1; c < column; ++c)
        start += r.length[c - 1];
    return {m_text.data() + start, r.length[column - 1]};
}

JoinSource readJoinSourceText(std::u16string name, std::u16string_view text) {
    JoinSource source;
    source.name = std::move(name);
    StatementParser parser(text.size(), [&rows = source.rows](std::span<const std::u16string_view> cells) {
        rows.add(cells);
    });
    parser.feed(text);
    source.load = parser.finish();
    if (!source.load.ok())
        source.rows.clear();
    return source;
}

std::u16string_view JoinResult::cell(std::size_t row, std::size_t column, JoinRows::Scratch& scratch) const {
    const JoinRowRef ref = m_rows[row];
    return m_sources[ref.source].rows.cell(ref.row, column, scratch);
}

std::u16string JoinResult::cell(std::size_t row, std::size_t column) const {
    JoinRows::Scratch scratch;
    return std::u16string(cell(row, column, scratch));
}

Table JoinResult::detailTable() const {
    Table table(RecordFieldCount);
    std::array<JoinRows::Scratch, RecordFieldCount> scratch;
    std::array<std::u16string_view, RecordFieldCount> cells;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = cell(r, c, scratch[c]);
        table.appendRow(cells);
    }
    return table;
}

namespace join_steps {

std::size_t orderInputs(std::vector<JoinSource>& sources, std::vector<JoinInputReport>& reports) {
    struct Order {
        std::size_t index;
        bool used;
        std::pair<int, int> days;
    };
    std::vector<Order> order;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool used = sources[i].readOk && sources[i].load.ok();
        order.push_back({i, used, used ? coveredDays(sources[i]) : std::pair{0, 0}});
    }
    std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
        if (a.used != b.used)
            return a.used;
        return a.days < b.days;
    });
    std::vector<JoinSource> sorted;
    std::size_t usedCount = 0;
    for (const Order& o : order) {
        sorted.push_back(std::move(sources[o.index]));
        JoinInputReport report;
        report.name = sorted.back().name;
        report.used = o.used;
        if (o.used) {
            std::tie(report.firstDay, report.lastDay) = o.days;
            report.rows = sorted.back().rows.size();
            ++usedCount;
        } else {
            report.failure = failureText(sorted.back());
        }
        reports.push_back(std::move(report));
    }
    sources = std::move(sorted);
    return usedCount;
}

std::optional<std::u16string> checkAccount(std::span<const JoinSource> inputs) {
    const std::u16string& account = inputs[0].load.headerCells[AccountCell];
    for (const JoinSource& input : inputs.subspan(1))
        if (input.load.headerCells[AccountCell] != account)
            return u"口座番号の違う明細はつなげません: " + input.name + u"（" + input.load.headerCells[AccountCell] +
                   u"）は " + inputs[0].name + u"（" + account + u"）と別の口座です";
    return std::nullopt;
}

} // namespace join_steps

namespace {

using join_steps::MergedRows;

std::u16string_view cellOf(std::span<const JoinSource> inputs, JoinRowRef ref, std::size_t column,
                           JoinRows::Scratch& scratch) {
    return inputs[ref.source].rows.cell(ref.row, column, scratch);
}

// Every row, ordered by ID (the same ID in input order); of rows with one ID the first stays
// when every cell agrees, and the inputs conflict otherwise.
void keepOnePerId(std::span<const JoinSource> src, bool numeric, MergedRows& merged) {
    auto& rows = merged.rows;
    JoinRows::Scratch scratchA, scratchB;
    auto idOf = [&](JoinRowRef ref) { return src[ref.source].rows.id(ref.row); };
    if (numeric) {
        // Input order breaks ties, so any sort gives the order of a stable one. The inputs
        // come in order of their days and each is in ID order: few runs to merge.
        sortRuns(rows, [&](JoinRowRef a, JoinRowRef b) {
            const std::uint64_t x = idOf(a), y = idOf(b);
            return x != y ? x < y : (a.source != b.source ? a.source < b.source : a.row < b.row);
        });
    } else {
        std::stable_sort(rows.begin(), rows.end(), [&](JoinRowRef a, JoinRowRef b) {
            return cellOf(src, a, IdCell, scratchA) < cellOf(src, b, IdCell, scratchB);
        });
    }
    auto sameId = [&](JoinRowRef a, JoinRowRef b) {
        return numeric ? idOf(a) == idOf(b) : cellOf(src, a, IdCell, scratchA) == cellOf(src, b, IdCell, scratchB);
    };
    std::size_t keptCount = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JoinRowRef ref = rows[i];
        if (keptCount == 0 || !sameId(rows[keptCount - 1], ref)) {
            rows[keptCount++] = ref;
            continue;
        }
        const JoinRowRef first = rows[keptCount - 1];
        std::u16string differences;
        // A numeric ID begins with the date, so the date cells agree.
        for (std::size_t c = numeric ? 1 : 0; c < std::size_t(RecordFieldCount); ++c) {
            const std::u16string_view a = cellOf(src, first, c, scratchA), b = cellOf(src, ref, c, scratchB);
            if (a == b)
                continue;
            const auto& captions = src[first.source].load.detailCaptions;
            differences += differences.empty() ? u"" : u"、";
            differences += (c < captions.size() ? captions[c] : std::u16string()) + u"「" + std::u16string(a) +
                           u"」と「" + std::u16string(b) + u"」";
        }
        if (!differences.empty()) {
            merged.conflict = u"入出金明細ID " + std::u16string(cellOf(src, ref, IdCell, scratchA)) + u" の内容が " +
                              src[first.source].name + u" と " + src[ref.source].name + u" で違います: " +
                              differences;
            decltype(merged.rows)().swap(rows);
            return;
        }
        ++merged.duplicates;
    }
    rows.resize(keptCount);
}

// Rows of one content in different inputs, kept[from, to) in ID order: a download that
// numbered a transaction differently. Rows of the earliest input stand; another input's rows
// match them one for one and are marked in `dropped`.
class ContentMatcher {
public:
    ContentMatcher(std::span<const JoinSource> src, bool numeric, std::span<const JoinRowRef> kept,
                   std::vector<std::uint8_t>& dropped, std::size_t& matches)
        : m_src(src), m_kept(kept), m_dropped(dropped), m_matches(matches),
          // Numeric IDs begin with the date: then the date cells of one day's rows agree.
          m_contentCells(std::span(AllContentCells).subspan(numeric ? 1 : 0)) {}

    void matchSpan(std::size_t from, std::size_t to) {
        if (to - from == 2) {
            if (sameContent(from, from + 1)) {
                const std::uint32_t pair[] = {std::uint32_t(from), std::uint32_t(from + 1)};
                matchGroup(pair);
            }
            return;
        }
        m_hashed.clear();
        for (std::size_t k = from; k < to; ++k)
            m_hashed.push_back({contentHash(k), std::uint32_t(k)});
        std::sort(m_hashed.begin(), m_hashed.end());
        for (std::size_t i = 0; i < m_hashed.size();) {
            std::size_t j = i + 1;
            while (j < m_hashed.size() && m_hashed[j].first == m_hashed[i].first)
                ++j;
            matchEqualHashes(i, j);
            i = j;
        }
    }

private:
    static constexpr std::array<std::size_t, 6> AllContentCells{0, 2, 3, 4, 5, 6};

    bool sameContent(std::size_t a, std::size_t b) {
        for (std::size_t c : m_contentCells)
            if (cellOf(m_src, m_kept[a], c, m_scratchA) != cellOf(m_src, m_kept[b], c, m_scratchB))
                return false;
        return true;
    }
    std::uint64_t contentHash(std::size_t k) {
        std::uint64_t h = 14695981039346656037u;
        for (std::size_t c : m_contentCells) {
            for (char16_t u : cellOf(m_src, m_kept[k], c, m_scratchA))
                h = (h ^ u) * 1099511628211u;
            h = (h ^ 0x10000u) * 1099511628211u; // the end of a cell
        }
        return h;
    }
    // Equal hashes, in order by ID; split by the texts should two contents share one.
    void matchEqualHashes(std::size_t i, std::size_t j) {
        m_grouped.assign(j - i, 0);
        for (std::size_t a = i; a < j; ++a) {
            if (m_grouped[a - i])
                continue;
            m_group.assign(1, m_hashed[a].second);
            for (std::size_t b = a + 1; b < j; ++b)
                if (!m_grouped[b - i] && sameContent(m_hashed[a].second, m_hashed[b].second)) {
                    m_grouped[b - i] = 1;
                    m_group.push_back(m_hashed[b].second);
                }
            if (m_group.size() > 1)
                matchGroup(m_group);
        }
    }
    void matchGroup(std::span<const std::uint32_t> group) {
        std::uint32_t firstSource = UINT32_MAX;
        for (std::uint32_t k : group)
            firstSource = std::min(firstSource, m_kept[k].source);
        std::size_t standing = 0;
        for (std::uint32_t k : group)
            standing += m_kept[k].source == firstSource;
        m_matchedPerSource.clear();
        for (std::uint32_t k : group) {
            const std::uint32_t s = m_kept[k].source;
            if (s == firstSource)
                continue;
            auto it = std::find_if(m_matchedPerSource.begin(), m_matchedPerSource.end(),
                                   [&](const auto& p) { return p.first == s; });
            if (it == m_matchedPerSource.end())
                it = m_matchedPerSource.insert(m_matchedPerSource.end(), {s, 0});
            if (it->second < standing) {
                ++it->second;
                m_dropped[k] = 1;
                ++m_matches;
            }
        }
    }

    std::span<const JoinSource> m_src;
    std::span<const JoinRowRef> m_kept;
    std::vector<std::uint8_t>& m_dropped;
    std::size_t& m_matches;
    std::span<const std::size_t> m_contentCells;
    JoinRows::Scratch m_scratchA, m_scratchB;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_hashed;
    std::vector<std::uint32_t> m_group;
    std::vector<std::uint8_t> m_grouped;
    std::vector<std::pair<std::uint32_t, std::size_t>> m_matchedPerSource;
};

void dropContentMatches(std::span<const JoinSource> src, bool numeric, MergedRows& merged) {
    auto& rows = merged.rows;
    std::vector<std::uint8_t> dropped(rows.size(), 0);
    ContentMatcher matcher(src, numeric, rows, dropped, merged.contentMatches);
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = rows.size();
        if (numeric) {
            const std::uint64_t day = src[rows[i].source].rows.id(rows[i].row) / 10'000'000;
            j = i + 1;
            while (j < rows.size() && src[rows[j].source].rows.id(rows[j].row) / 10'000'000 == day)
                ++j;
        }
        if (j - i > 1)
            matcher.matchSpan(i, j);
        i = j;
    }
    std::size_t standingCount = 0;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (!dropped[k])
            rows[standingCount++] = rows[k];
    rows.resize(standingCount);
}

} // namespace

namespace join_steps {

MergedRows mergeDays(std::span<const JoinSource> inputs) {
    MergedRows merged;
    bool numeric = true;
    std::size_t total = 0;
    for (const JoinSource& input : inputs) {
        numeric = numeric && input.rows.numericIds();
        total += input.rows.size();
    }
    merged.rows.reserve(total);
    for (std::size_t s = 0; s < inputs.size(); ++s)
        for (std::size_t r = 0; r < inputs[s].rows.size(); ++r)
            merged.rows.push_back({std::uint32_t(s), std::uint32_t(r)});
    keepOnePerId(inputs, numeric, merged);
    if (!merged.conflict)
        dropContentMatches(inputs, numeric, merged);
    return merged;
}

std::vector<BalanceGap> checkBalances(std::span<const JoinSource> inputs, std::span<const JoinRowRef> rows) {
    std::vector<BalanceGap> gaps;
    JoinRows::Scratch scratch;
    auto amount = [&](JoinRowRef ref, std::size_t column) { return amountOf(cellOf(inputs, ref, column, scratch)); };
    auto dayOf = [&](JoinRowRef ref) { return inputs[ref.source].rows.day(ref.row); };
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::int64_t before = amount(rows[r - 1], BalanceCell);
        const std::int64_t after = amount(rows[r], BalanceCell);
        const std::int64_t expected = before + amount(rows[r], InCell) - amount(rows[r], OutCell);
        if (after != expected)
            gaps.push_back({dayOf(rows[r - 1]), dayOf(rows[r]), before, after, after - expected});
    }
    return gaps;
}

Coverage findUncoveredStretches(std::vector<std::pair<int, int>> periods) {
    Coverage coverage;
    std::sort(periods.begin(), periods.end());
    for (const auto& [from, to] : periods) {
        if (coverage.firstDay == 0) {
            coverage.firstDay = from;
            coverage.lastDay = to;
            continue;
        }
        if (daysBetween(coverage.lastDay, from) > 1)
            coverage.gaps.push_back({addDays(coverage.lastDay, 1), addDays(from, -1)});
        coverage.lastDay = std::max(coverage.lastDay, to);
    }
    return coverage;
}

void makeHeader(std::span<const JoinSource> inputs, std::span<const JoinInputReport> reports, int firstDay,
                int lastDay, std::size_t rowCount, JoinResult& result) {
    // The newest download: by output time, then by its last day.
    std::size_t newest = 0;
    for (std::size_t s = 1; s < inputs.size(); ++s) {
        const std::u16string a = outputTimeKey(inputs[s].load), b = outputTimeKey(inputs[newest].load);
        const auto key = [](const std::u16string& t) { return std::pair{t.size(), std::u16string_view(t)}; };
        if (key(a) > key(b) || (key(a) == key(b) && reports[s].lastDay >= reports[newest].lastDay))
            newest = s;
    }
    const LoadResult& top = inputs[newest].load;
    result.headerCaptions = top.headerCaptions;
    result.detailCaptions = top.detailCaptions;
    result.headerCells = top.headerCells;
    if (firstDay != 0) {
        result.headerCells[InquiryCell] = std::u16string(ChosenPeriod);
        std::u16string range;
        appendKanjiDay(range, firstDay);
        range += u'～';
        appendKanjiDay(range, lastDay);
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
    result.headerCells[CountCell] = toDecimal(std::int64_t(rowCount)) + count.substr(digits);
}

} // namespace join_steps

JoinResult joinStatements(std::vector<JoinSource> sources) {
    JoinResult result;
    const std::size_t usedCount = join_steps::orderInputs(sources, result.inputs);
    result.m_sources = std::move(sources);
    if (usedCount == 0) {
        result.status = JoinStatus::NothingToJoin;
        result.message = u"つなげる明細がありません";
        return result;
    }
    const std::span<const JoinSource> inputs = std::span<const JoinSource>(result.m_sources).first(usedCount);
    if (auto refusal = join_steps::checkAccount(inputs)) {
        result.status = JoinStatus::ForeignAccount;
        result.message = std::move(*refusal);
        return result;
    }

    join_steps::MergedRows merged = join_steps::mergeDays(inputs);
    if (merged.conflict) {
        result.status = JoinStatus::Conflict;
        result.message = std::move(*merged.conflict);
        return result;
    }
    result.m_rows = std::move(merged.rows);
    result.duplicates = merged.duplicates;
    result.contentMatches = merged.contentMatches;
    for (const JoinRowRef ref : result.m_rows)
        ++result.inputs[ref.source].newRows;

    result.balanceGaps = join_steps::checkBalances(inputs, result.m_rows);

    std::vector<std::pair<int, int>> periods;
    for (const JoinInputReport& input : std::span(result.inputs).first(usedCount))
        if (input.firstDay != 0)
            periods.push_back({input.firstDay, input.lastDay});
    join_steps::Coverage coverage = join_steps::findUncoveredStretches(std::move(periods));
    result.coverageGaps = std::move(coverage.gaps);
    result.firstDay = coverage.firstDay;
    result.lastDay = coverage.lastDay;
    if (!result.m_rows.empty()) {
        // Rows outside every stated period widen the span.
        const int firstRow = inputs[result.m_rows.front().source].rows.day(result.m_rows.front().row);
        const int lastRow = inputs[result.m_rows.back().source].rows.day(result.m_rows.back().row);
        if (result.firstDay == 0 || firstRow < result.firstDay)
            result.firstDay = firstRow;
        result.lastDay = std::max(result.lastDay, lastRow);
    }

    join_steps::makeHeader(inputs, std::span(result.inputs).first(usedCount), result.firstDay, result.lastDay,
                           result.m_rows.size(), result);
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
    // The rows are written at a cursor into a buffer that is passed on in pieces.
    constexpr std::size_t PieceSize = std::size_t(1) << 16;
    std::size_t capacity = std::max(PieceSize, out.size()) * 2;
    std::unique_ptr<char16_t[]> buffer(new char16_t[capacity]);
    char16_t* o = std::copy(out.begin(), out.end(), buffer.get());
    std::u16string().swap(out);
    JoinRows::Scratch scratch;
    std::array<std::u16string_view, RecordFieldCount> row;
    for (std::size_t r = 0; r < result.rowCount(); ++r) {
        result.recordCells(r, row, scratch);
        // At most: the date, then each field doubled and quoted after its comma, a comma, CR LF.
        std::size_t most = 8 + 3;
        for (std::size_t c = IdCell; c < row.size(); ++c)
            most += row[c].size() * 2 + 3;
        if (std::size_t(o - buffer.get()) + most > capacity) {
            sink(std::u16string_view(buffer.get(), std::size_t(o - buffer.get())));
            o = buffer.get();
            if (most > capacity) {
                capacity = most;
                buffer.reset(new char16_t[capacity]);
                o = buffer.get();
            }
        }
        const std::u16string_view id = row[IdCell];
        o = std::copy(id.begin(), id.begin() + std::min<std::size_t>(id.size(), 8), o);
        for (std::size_t c = IdCell; c < row.size(); ++c) {
            *o++ = u',';
            o = writeField(o, row[c]);
        }
        *o++ = u',';
        *o++ = u'\r';
        *o++ = u'\n';
        if (std::size_t(o - buffer.get()) >= PieceSize - 1024) {
            sink(std::u16string_view(buffer.get(), std::size_t(o - buffer.get())));
            o = buffer.get();
        }
    }
    if (o != buffer.get())
        sink(std::u16string_view(buffer.get(), std::size_t(o - buffer.get())));
}

std::u16string joinedFileName(const JoinResult& result) {
    return u"ゆうちょ明細_" + toDecimal(result.firstDay) + u"-" + toDecimal(result.lastDay) + u".csv";
}

} // namespace statement
