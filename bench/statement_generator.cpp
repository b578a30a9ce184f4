/*
 * Produces the bytes of a code page 932 bank statement from a row count, a seed and a first date.
 * generateStatement passes these to a Writer, which walks the calendar one day at a time. Each day
 * it may write calendar rows, half-yearly interest, a savings transfer when the balance is high,
 * and up to three weighted random everyday rows, and every row updates the running balance it
 * writes. Texts are encoded once through cp932, which uses its own table instead of the system
 * code page. All choices come from one splitmix64 stream, so the output depends on the order of
 * draws as much as on the seed.
 */
#include "statement_generator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Code page 932 codes of the double-byte characters these statements use, sorted by character.
// A table of our own keeps the output the same on every system, whatever its ANSI code page.
struct DoubleByte {
    char16_t ch;
    std::uint16_t code;
};
// Must stay sorted by ch: cp932 finds entries by binary search, so a character out of order can be
// missed and make it throw.
constexpr DoubleByte Cp932Codes[] = {
    {u'　', 0x8140}, {u'お', 0x82A8}, {u'さ', 0x82B3}, {u'ま', 0x82DC}, {u'カ', 0x834A},
    {u'ド', 0x8368}, {u'ー', 0x815B}, {u'与', 0x975E}, {u'付', 0x9574}, {u'件', 0x8C8F},
    {u'会', 0x89EF}, {u'入', 0x93FC}, {u'全', 0x9153}, {u'円', 0x897E}, {u'出', 0x8F6F},
    {u'分', 0x95AA}, {u'利', 0x9798}, {u'力', 0x97CD}, {u'取', 0x8EE6}, {u'受', 0x8EF3},
    {u'口', 0x8CFB}, {u'号', 0x8D86}, {u'在', 0x8DDD}, {u'子', 0x8E71}, {u'客', 0x8B71},
    {u'対', 0x91CE}, {u'年', 0x944E}, {u'座', 0x8DC0}, {u'引', 0x88F8}, {u'払', 0x95A5},
    {u'振', 0x9055}, {u'数', 0x9094}, {u'料', 0x97BF}, {u'日', 0x93FA}, {u'明', 0x96BE},
    {u'時', 0x8E9E}, {u'替', 0x91D6}, {u'月', 0x8C8E}, {u'期', 0x8AFA}, {u'照', 0x8FC6},
    {u'現', 0x8CBB}, {u'番', 0x94D4}, {u'細', 0x8DD7}, {u'給', 0x8B8B}, {u'詳', 0x8FDA},
    {u'象', 0x8FDB}, {u'貸', 0x91DD}, {u'賞', 0x8FDC}, {u'込', 0x8D9E}, {u'金', 0x8BE0},
    {u'間', 0x8AD4}, {u'額', 0x8A7A}, {u'高', 0x8D82}, {u'（', 0x8169}, {u'）', 0x816A},
    {u'１', 0x8250}, {u'２', 0x8251}, {u'：', 0x8146}, {u'Ａ', 0x8260}, {u'Ｄ', 0x8263},
    {u'Ｉ', 0x8268}, {u'Ｍ', 0x826C}, {u'Ｒ', 0x8271}, {u'Ｔ', 0x8273},
};

// Encodes UTF-16 text one unit at a time: below 0x80 as one byte, half-width katakana as one byte,
// and anything else as two bytes from Cp932Codes, high byte first. A character covered by none of
// these throws logic_error, so any new text in a Kind or in the header needs its characters added
// to the table.
std::string cp932(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c >= 0xFF61 && c <= 0xFF9F) { // half-width katakana: one byte each
            // The range 0xFF61..0xFF9F maps in order onto bytes 0xA1..0xDF; for example 0xFF71
            // becomes 0xB1.
            out.push_back(static_cast<char>(c - 0xFF61 + 0xA1));
        } else {
            const auto it = std::lower_bound(
                std::begin(Cp932Codes), std::end(Cp932Codes), c,
                [](const DoubleByte& entry, char16_t key) { return entry.ch < key; });
            if (it == std::end(Cp932Codes) || it->ch != c)
                throw std::logic_error("statement generator: character missing from its table");
            out.push_back(static_cast<char>(it->code >> 8));
            out.push_back(static_cast<char>(it->code & 0xFF));
        }
    }
    return out;
}

// splitmix64: fast, and unlike the standard distributions it gives the same numbers everywhere.
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [low, high] with both ends included; for low 5 and high 30 the modulus is 26.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(next() % std::uint64_t(high - low + 1));
    }
    bool chance(unsigned percent) { return next() % 100 < percent; }

private:
    std::uint64_t m_state;
};

struct Kind {
    std::u16string_view detail1;
    std::u16string_view detail2;
    // true puts the amount in the received column, false in the paid-out column.
    bool in;
    std::int64_t low, high, step; // amount: a multiple of step in [low, high]
    unsigned weight;              // share among the day's unplanned rows
};

// Unplanned rows; the mix drains the account a little, so that the monthly income does not
// pile up faster than the savings transfer below takes it away.
constexpr Kind Everyday[] = {
    {u"カード", u"", false, 5000, 30000, 1000, 20},
    {u"ＡＴＭ", u"", true, 10000, 100000, 1000, 6},
    {u"振込", u"ﾔﾏﾀﾞ ﾀﾛｳ", true, 3000, 50000, 1, 5},
    {u"振込", u"ｽｽﾞｷ ﾊﾅｺ", true, 1000, 30000, 100, 3},
    {u"ＲＴ", u"ﾔﾏﾀﾞ ﾀﾛｳ", false, 1000, 30000, 100, 8},
    {u"振替", u"ﾐﾅﾓﾘｼﾖﾂﾋﾟﾝｸﾞ", false, 500, 20000, 1, 10},
};

// Rows of the calendar: day 0 stands for the month's last day; months is a bit set (bit 1 =
// January), 0 for every month.
struct Planned {
    Kind kind;
    int day;
    unsigned months;
};
constexpr unsigned EveryMonth = 0;
// 0b1010101010 sets bits 1, 3, 5, 7 and 9, so that row falls in January, March, May, July and
// September; 1u << 6 is June and 1u << 12 is December.
constexpr Planned Calendar[] = {
    {{u"振替", u"ｸﾚｼﾞﾂﾄｶｰﾄﾞ", false, 12000, 95000, 1, 0}, 10, EveryMonth},
    {{u"料　金", u"ｽｲﾄﾞｳﾘﾖｳｷﾝ", false, 4200, 7800, 1, 0}, 20, 0b1010101010},
    {{u"給与", u"ｶ)ﾐﾅﾓﾘｼﾖｳｼﾞ", true, 231000, 268000, 1, 0}, 25, EveryMonth},
    {{u"振込", u"ｶ)ﾔﾏﾄﾌﾄﾞｳｻﾝ", false, 68000, 68000, 1, 0}, 26, EveryMonth},
    {{u"振替", u"ｹｲﾀｲﾘﾖｳｷﾝ", false, 2980, 8800, 1, 0}, 26, EveryMonth},
    {{u"料　金", u"ﾃﾞﾝｷﾘﾖｳｷﾝ", false, 3800, 11500, 1, 0}, 27, EveryMonth},
    {{u"賞与", u"ｶ)ﾐﾅﾓﾘｼﾖｳｼﾞ", true, 480000, 720000, 1, 0}, 30, 1u << 6},
    {{u"賞与", u"ｶ)ﾐﾅﾓﾘｼﾖｳｼﾞ", true, 480000, 720000, 1, 0}, 10, 1u << 12},
};
constexpr std::u16string_view Interest = u"利子";
constexpr std::u16string_view Savings = u"ﾃｲｶﾞｸﾁﾖｷﾝ";
// Above this balance each day adds a transfer out of 1,000,000 to 2,000,000, so the balance stays
// positive.
constexpr std::int64_t SavingsThreshold = 3000000;

// The texts of a Kind already in code page 932, made once so that rows only append bytes; kind
// points into Everyday or Calendar, which last for the whole program.
struct EncodedKind {
    std::string detail1, detail2;
    const Kind* kind;
};

EncodedKind encode(const Kind& kind) {
    return {cp932(kind.detail1), cp932(kind.detail2), &kind};
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysIn(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m is 1..12; February gains a day in leap years.
    return days[m - 1] + (m == 2 && isLeap(y) ? 1 : 0);
}

// Writes value in decimal, zero-padded to at least width digits: value 0 with width 1 gives 0, and
// 42 with width 7 gives 0000042.
void appendDigits(std::string& out, std::uint64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || n < width);
    while (n > 0)
        out.push_back(digits[--n]);
}

// Decimal with a comma before every group of three digits, built backwards: for 1234567 the buffer
// holds 765,432,1 and is written out reversed as 1,234,567. A comma is added only when another
// digit follows it, so none leads.
void appendGrouped(std::string& out, std::uint64_t value) {
    char digits[32];
    int n = 0;
    do {
        if (n % 4 == 3)
            digits[n++] = ',';
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

// The bank writes some amounts plain and some quoted with separators; the loader must read both.
void appendAmount(std::string& out, std::int64_t value, Random& random) {
    // chance is drawn only for values of 1000 and up; this short-circuit is part of the random
    // sequence, so moving the test changes the output.
    if (value >= 1000 && random.chance(50)) {
        out.push_back('"');
        appendGrouped(out, std::uint64_t(value));
        out.push_back('"');
    } else {
        appendDigits(out, std::uint64_t(value), 1);
    }
}

class Writer {
public:
    // firstDate splits as yyyymmdd: /10000 gives the year, /100 % 100 the month and % 100 the day.
    // A month of 13 or a day past the month's end throws invalid_argument.
    Writer(std::size_t rows, unsigned seed, int firstDate)
        : m_random(seed), m_left(rows), m_year(firstDate / 10000), m_month(firstDate / 100 % 100),
          m_day(firstDate % 100) {
        if (m_year < 1 || m_year > 9999 || m_month < 1 || m_month > 12 || m_day < 1 ||
            m_day > daysIn(m_year, m_month))
            throw std::invalid_argument("statement generator: the first date is not a date");
        for (const Kind& kind : Everyday) {
            m_everyday.push_back(encode(kind));
            m_totalWeight += kind.weight;
        }
        for (const Planned& planned : Calendar)
            m_calendar.push_back(encode(planned.kind));
        m_interest = cp932(Interest);
        m_savings = cp932(Savings);
        m_atm = cp932(u"ＡＴＭ");
        m_transfer = cp932(u"振替");
        // The starting balance and serial are the first two draws; any draw added before them
        // shifts every later row.
        m_balance = m_random.between(150000, 450000);
        m_serial = m_random.between(0, 9999999);
        // An estimate of 80 bytes per row; the string still grows past it if needed.
        m_body.reserve(rows * 80);
    }

    // Rows come first because the header reports the final balance, the last date and the row
    // count; it is then inserted in front.
    std::string run() {
        while (m_left > 0) {
            day();
            nextDay();
        }
        std::string header = headerBlock();
        m_body.insert(0, header);
        return std::move(m_body);
    }

private:
    void day() {
        // Every check of m_left stops a day midway once the requested count is reached, so the
        // output has exactly rows records.
        for (std::size_t i = 0; i < std::size(Calendar) && m_left > 0; ++i) {
            const Planned& planned = Calendar[i];
            const int day = planned.day == 0 ? daysIn(m_year, m_month) : planned.day;
            // months >> m_month & 1 tests bit m_month; EveryMonth (0) matches all months.
            if (day == m_day && (planned.months == EveryMonth || (planned.months >> m_month & 1)))
                transaction(m_calendar[i]);
        }
        if (m_left > 0 && m_day == daysIn(m_year, m_month) && (m_month == 3 || m_month == 9))
            row(m_interest, {}, std::max<std::int64_t>(1, m_balance / 40000), 0);
        if (m_left > 0 && m_balance > SavingsThreshold)
            row(m_transfer, m_savings, 0, m_random.between(10, 20) * 100000);

        const auto roll = m_random.next() % 100;
        // Unplanned rows per day: a roll of 0–51 gives none (52%), 52–81 one (30%), 82–94 two
        // (13%) and 95–99 three (5%).
        const int count = roll < 52 ? 0 : roll < 82 ? 1 : roll < 95 ? 2 : 3;
        for (int i = 0; i < count && m_left > 0; ++i) {
            // Weighted pick: the total weight is 52, so pick is 0..51. Pick 23 passes the first
            // entry's 20, leaves 3, and stops on the second entry (weight 6). The loop ends
            // because pick is always below the total.
            auto pick = m_random.next() % m_totalWeight;
            std::size_t k = 0;
            while (pick >= Everyday[k].weight)
                pick -= Everyday[k++].weight;
            transaction(m_everyday[k]);
        }
    }

    void transaction(const EncodedKind& encoded) {
        const Kind& kind = *encoded.kind;
        const std::int64_t amount =
            m_random.between(kind.low / kind.step, kind.high / kind.step) * kind.step;
        // A payment larger than the balance is replaced by an ATM deposit of the same amount, so
        // the balance never drops below zero and the payment itself is not written.
        if (kind.in)
            row(encoded.detail1, encoded.detail2, amount, 0);
        else if (amount <= m_balance)
            row(encoded.detail1, encoded.detail2, 0, amount);
        else // not enough money: the owner tops the account up first
            row(m_atm, {}, amount, 0);
    }

    void row(std::string_view detail1, std::string_view detail2, std::int64_t in,
             std::int64_t out) {
        m_balance += in - out;
        // The serial rises by 1..40 per row and wraps below 10,000,000, so it always fits seven
        // digits.
        m_serial = (m_serial + m_random.between(1, 40)) % 10000000;
        std::string& s = m_body;
        appendDate(s);
        s.push_back(',');
        // The second date has no comma after it: together with the seven-digit serial it forms the
        // record ID of 15 digits.
        appendDate(s);
        appendDigits(s, std::uint64_t(m_serial), 7);
        s.push_back(',');
        // A zero amount leaves its column empty.
        if (in != 0)
            appendAmount(s, in, m_random);
        s.push_back(',');
        if (out != 0)
            appendAmount(s, out, m_random);
        s.push_back(',');
        s.append(detail1);
        s.push_back(',');
        s.append(detail2);
        s.push_back(',');
        appendAmount(s, m_balance, m_random);
        // Each record ends with an empty field and CR LF, like the header lines.
        s.append(",\r\n");
        --m_left;
        ++m_rows;
        // The date of the latest row, which headerBlock reads.
        m_lastDate = m_year * 10000 + m_month * 100 + m_day;
    }

    void appendDate(std::string& s) const {
        appendDigits(s, std::uint64_t(m_year), 4);
        appendDigits(s, std::uint64_t(m_month), 2);
        appendDigits(s, std::uint64_t(m_day), 2);
    }

    void nextDay() {
        if (m_day < daysIn(m_year, m_month)) {
            ++m_day;
        } else if (m_month < 12) {
            ++m_month;
            m_day = 1;
        } else if (m_year < 9999) { // past the last valid date the rows share one day
            ++m_year;
            m_month = 1;
            m_day = 1;
        }
    }

    // The export is made on the first of the month after the last row.
    std::string headerBlock() {
        // With no rows, the header uses the date the walk stands on.
        const int last = m_lastDate != 0 ? m_lastDate : m_year * 10000 + m_month * 100 + m_day;
        int year = last / 10000;
        int month = last / 100 % 100 + 1;
        // December rolls over to January of the next year, with the year held at 9999.
        if (month > 12) {
            month = 1;
            year = std::min(year + 1, 9999);
        }
        std::string s = cp932(u"入出金明細") + "\r\n";
        s += cp932(u"現在高：") + ",\"";
        appendGrouped(s, std::uint64_t(m_balance));
        s += "\"," + cp932(u"円") + ",\r\n";
        s += cp932(u"出力日時：");
        appendDigits(s, std::uint64_t(year), 4);
        s += cp932(u"年");
        appendDigits(s, std::uint64_t(month), 2);
        s += cp932(u"月") + "01" + cp932(u"日") + " ";
        // Hour and minute are drawn after every row, so they never affect the rows.
        appendDigits(s, std::uint64_t(m_random.between(8, 22)), 2);
        s += cp932(u"時");
        appendDigits(s, std::uint64_t(m_random.between(0, 59)), 2);
        s += cp932(u"分") + "\r\n";
        s += cp932(u"お客さま口座番号：10180-12345671\r\n");
        s += cp932(u"照会対象：全期間\r\n");
        s += cp932(u"明細件数：");
        // m_rows counts the records written, which equals the requested rows.
        appendDigits(s, m_rows, 1);
        s += "\r\n";
        s += cp932(u"取引日,入出金明細ＩＤ,受入金額（円）,払出金額（円）,詳細１,詳細２,"
                   u"現在（貸付）高,\r\n");
        return s;
    }

    Random m_random;
    std::size_t m_left;
    std::size_t m_rows = 0;
    int m_year, m_month, m_day;
    int m_lastDate = 0;
    std::int64_t m_balance = 0;
    std::int64_t m_serial = 0;
    std::vector<EncodedKind> m_everyday;
    std::vector<EncodedKind> m_calendar;
    // The sum of the Everyday weights, 52.
    unsigned m_totalWeight = 0;
    std::string m_interest, m_savings, m_atm, m_transfer;
    std::string m_body;
};

} // namespace

std::string generateStatement(std::size_t rows, unsigned seed, int firstDate) {
    return Writer(rows, seed, firstDate).run();
}

// Same as the three-argument form, with a fixed first date.
std::string generateStatement(std::size_t rows, unsigned seed) {
    return generateStatement(rows, seed, 20000101);
}
