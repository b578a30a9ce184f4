// The exports read back by programs nobody here wrote, as the user's bookkeeping program would:
// ofxparse (Python) and libofx's ofxdump for the OFX, hledger for the accounting CSV. They are
// installed by scripts/install-deps.sh.
#include "../common/scratch.h"

#include "cli/cli.h"
#include "shell/codec.h"
#include "shell/statement_file.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using statement::fromUtf8;
using statement::toUtf8;

namespace {

// Every test starts from the two sample downloads in this folder, joined into one book in SetUp,
// and reads its expected rows and balances back from that book.
const fs::path Samples = fs::path(HOSHIZORA_SAMPLES) / "join";

// The status is -1 when the pipe could not be opened or the child did not exit normally, and the
// text holds standard output only.
struct Output {
    int status;
    std::string text;
};

// Runs a shell command line; its standard output, and its exit status.
Output runProgram(const std::string& command) {
    // Starts as a failure, so a popen that fails returns this unchanged.
    Output o{-1, {}};
    // Standard error goes to /dev/null so that warnings from the tools never mix into the text the
    // tests parse. The line runs through the shell, so callers quote paths with quoted().
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return o;
    char buffer[4096];
    // Reads 4096-byte chunks until fread returns 0 at end of stream, appending exactly n bytes
    // each time, so multi-byte UTF-8 split across chunks is rejoined intact.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        o.text.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status. Only a normal exit gives its code; a child killed by a signal
    // counts as -1, which fails every check for 0.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// Single quotes keep a path with spaces as one shell word and stop the shell from expanding
// characters such as $ or *.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Each test gets a fresh scratch folder and a joined book. SetUp fails before any export when
// ofxdump, hledger or the ofxparse module is absent.
class ExportReaders : public testing::Test {
protected:
    void SetUp() override {
        // makeScratchFolder returns an empty path on failure, and the assert turns that into a
        // setup failure instead of writing beside the test.
        m_dir = testsupport::makeScratchFolder("hoshizora-readers");
        ASSERT_FALSE(m_dir.empty());
        // `command -v` exits 0 only when the shell finds the program on PATH.
        for (const char* program : {"ofxdump", "hledger"})
            ASSERT_EQ(runProgram(std::string("command -v ") + program).status, 0)
                << program << " is missing: scripts/install-deps.sh installs it";
        // Imports the module with the same interpreter that python() later runs the scripts with.
        ASSERT_EQ(runProgram(python() + " -c 'import ofxparse'").status, 0)
            << "python3-ofxparse is missing: scripts/install-deps.sh installs it";
        // Two overlapping downloads, joined into one book.
        m_first = Samples / fs::path(u"ゆうちょ明細_2024年01-02月.csv");
        // The u"" literals build the Japanese file names from UTF-16, so the paths do not depend
        // on the narrow character set.
        m_second = Samples / fs::path(u"ゆうちょ明細_2024年02-03月.csv");
        m_book = m_dir / "book.csv";
        // The joined book is the input of every test. A nonzero exit stops the test here, before
        // anything is exported.
        ASSERT_EQ(cli(std::vector<std::string>{"join", m_first.string(), m_second.string(), "-o", m_book.string()}), 0);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The system's Python, which has the Debian package's modules.
    static std::string python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

    // Runs the command in-process, converting each argument to UTF-16 for cli::run. A nonzero exit
    // is recorded as a failure that shows the error stream. The code is still returned, so SetUp
    // can assert on it.
    static int cli(const std::vector<std::string>& args) {
        std::vector<std::u16string> wide;
        for (const std::string& a : args)
            wide.push_back(fromUtf8(a));
        std::ostringstream out, err;
        const int code = cli::run(wide, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code;
    }
    // Exports into the scratch folder and returns the target path. The extra arguments come after
    // -o. A failed export shows up only through the EXPECT inside cli() and the checks on the
    // file.
    fs::path exported(const fs::path& statementFile, const std::string& to, const std::string& name,
                      const std::vector<std::string>& extra = {}) {
        const fs::path target = m_dir / name;
        std::vector<std::string> args{"export", statementFile.string(), "--to", to, "-o", target.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        cli(args);
        return target;
    }
    // Loads a statement file the way the shell does. A failed open is recorded as a failure, and
    // the load result is still moved out.
    static statement::LoadResult loaded(const fs::path& file) {
        shell::StatementOutcome f = shell::openStatement(shell::NativePath::fromFilesystem(file));
        EXPECT_TRUE(f.ok());
        return std::move(f.load);
    }

    // A Python script run on `file`: what it prints.
    Output runScript(const std::string& script, const fs::path& file) {
        // Overwrites read.py on each call. The temporary ofstream is flushed and closed at the end
        // of this statement, before Python runs.
        std::ofstream(m_dir / "read.py") << script;
        return runProgram(python() + " " + quoted(m_dir / "read.py") + " " + quoted(file));
    }

    // What ofxparse reads: the account line, then one line per transaction.
    std::vector<std::string> ofxparse(const fs::path& ofx) {
        const std::string script =
            "import sys, ofxparse\n"
            "a = ofxparse.OfxParser.parse(open(sys.argv[1], 'rb')).account\n"
            "s = a.statement\n"
            "print(a.routing_number, a.account_id, a.curdef, s.balance, len(s.transactions), sep='\\t')\n"
            "for t in s.transactions:\n"
            "    print(t.id, t.type, t.date.strftime('%Y%m%d'), t.amount, t.payee, t.memo, sep='\\t')\n";
        const Output o = runScript(script, ofx);
        EXPECT_EQ(o.status, 0);
        std::vector<std::string> lines;
        std::istringstream in(o.text);
        // getline drops each newline. The lines keep ofxparse's order, which is the order of the
        // transactions in the file.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Holds every file a test writes, and TearDown removes it.
    fs::path m_dir;
    fs::path m_first;
    fs::path m_second;
    // The joined book made from m_first and m_second.
    fs::path m_book;
};

// An amount without separators or the yen sign: "1,234円" -> "1234".
std::string plain(const std::string& amount) {
    // Keeps only the minus sign and digits, so "-500" stays "-500". An empty cell gives "", which
    // the tests use to tell a payment row from a deposit.
    std::string digits;
    for (const char c : amount)
        if (c == '-' || (c >= '0' && c <= '9'))
            digits += c;
    return digits;
}
// Converts the table cell to UTF-8 first, then strips it the same way.
std::string plain(statement::CellText amount) {
    return plain(toUtf8(amount.str()));
}

TEST_F(ExportReaders, OfxparseAndOfxdumpReadTheBookWithItsJapaneseAndItsIdentities) {
    const statement::LoadResult book = loaded(m_book);
    const statement::Table& rows = book.detail;
    const fs::path ofx = exported(m_book, "ofx", "book.ofx");

    const std::vector<std::string> read = ofxparse(ofx);
    // Expects one account line plus one line per book row, so ofxparse must see every transaction
    // and no more.
    ASSERT_EQ(read.size(), rows.rowCount() + 1);
    // The balance is the header's first cell with its separators stripped, for example "9,500"
    // becomes "9500". The transaction count follows it.
    EXPECT_EQ(read[0], "9900\t10180-12345671\tJPY\t" + plain(toUtf8(book.headerCells[0])) + "\t" +
                           std::to_string(rows.rowCount()));
    std::set<std::string> ids;
    std::map<std::string, std::string> bookById; // FITID -> the rest of its line
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        const std::string& line = read[r + 1];
        // The FITID is everything before the first tab. The rest of the line, leading tab
        // included, is kept to compare against the downloads' own exports.
        const std::string id = line.substr(0, line.find('\t'));
        ids.insert(id);
        bookById[id] = line.substr(id.size());
        const std::string date = toUtf8(rows.cell(r, 0).str());
        const std::string in = plain(rows.cell(r, 2));
        const std::string out = plain(rows.cell(r, 3));
        // The counterparty names the transaction; the memo holds the whole 摘要.
        const std::string detail1 = toUtf8(rows.cell(r, 4).str());
        const std::string detail2 = toUtf8(rows.cell(r, 5).str());
        // Builds what should follow the FITID. For example, a date "2024/01/05" with an empty
        // deposit and a withdrawal of "1,200" gives "debit", "20240105" and "-1200". The payee is
        // 詳細２, or 詳細１ when 詳細２ is empty. The memo is 詳細１, followed by a space and 詳細２ when 詳細２ is
        // present.
        const std::string expected = (in.empty() ? "\tdebit\t" : "\tcredit\t") + date.substr(0, 4) +
                                     date.substr(5, 2) + date.substr(8, 2) + "\t" +
                                     (in.empty() ? "-" + out : in) + "\t" +
                                     (detail2.empty() ? detail1 : detail2) + "\t" + detail1 +
                                     (detail2.empty() ? "" : " " + detail2);
        EXPECT_EQ(line.substr(id.size()), expected) << "row " << r;
    }
    // A set of FITIDs as large as the row count means no two transactions share an identity.
    EXPECT_EQ(ids.size(), rows.rowCount()) << "every transaction its own identity";

    // Each download exported on its own gives its transactions the book's identities.
    for (const fs::path& part : {m_first, m_second}) {
        // Both downloads export to part.ofx, so the second export overwrites the first.
        const std::vector<std::string> partRead = ofxparse(exported(part, "ofx", "part.ofx"));
        ASSERT_GT(partRead.size(), 1u);
        for (std::size_t i = 1; i < partRead.size(); ++i) {
            const std::string id = partRead[i].substr(0, partRead[i].find('\t'));
            // Each transaction of a download must carry an identity the book already has, and the
            // rest of its line must match too: the same type, date, amount, payee and memo.
            ASSERT_TRUE(bookById.count(id)) << part << ": " << partRead[i];
            EXPECT_EQ(bookById[id], partRead[i].substr(id.size()));
        }
    }

    // Counting the occurrences of "ofx_proc_transaction()" in ofxdump's output, stepping one past
    // each hit, gives the number of transactions it parsed.
    const Output dump = runProgram("ofxdump " + quoted(ofx));
    EXPECT_EQ(dump.status, 0);
    std::size_t transactions = 0;
    for (std::size_t at = 0; (at = dump.text.find("ofx_proc_transaction()", at)) != std::string::npos; ++at)
        ++transactions;
    EXPECT_EQ(transactions, rows.rowCount());
    EXPECT_NE(dump.text.find("Account #: 10180-12345671"), std::string::npos) << dump.text;
    EXPECT_NE(dump.text.find("Default Currency: JPY"), std::string::npos);
    // ofxdump prints the ledger balance with two decimals, so "9500" is expected as "9500.00".
    EXPECT_NE(dump.text.find("Ledger balance: " + plain(toUtf8(book.headerCells[0])) + ".00"), std::string::npos);
    // Expects row 4's 詳細２ as the payee and both details, joined by a space, as the memo. This is
    // the form used for rows that have a 詳細２.
    EXPECT_NE(dump.text.find(
                  "Name of payee or transaction description: " + toUtf8(rows.cell(4, 5).str()) +
                  "\n    Extra transaction information (memo): " + toUtf8(rows.cell(4, 4).str()) +
                  " " + toUtf8(rows.cell(4, 5).str())),
              std::string::npos)
        << dump.text.substr(0, 3000);
}

// Whether `bytes` is well-formed UTF-8.
bool validUtf8(const std::string& bytes) {
    // Treats the bytes as well-formed when they come back unchanged from a round trip through
    // UTF-16 and hold no U+FFFD replacement character, whose UTF-8 form is EF BF BD.
    return toUtf8(fromUtf8(bytes)) == bytes && bytes.find("\xEF\xBF\xBD") == std::string::npos;
}

TEST_F(ExportReaders, OfxparseAndOfxdumpReadAnEraOutputTimeAndALongCounterparty) {
    // The bank's header in the Japanese era, and a counterparty of 100 characters.
    std::string counterparty;
    // Puts a half-width sound mark at every index i with i % 11 == 10, that is 10, 21, 32 and so
    // on. Index 32, the 33rd character, is therefore a sound mark.
    for (int i = 0; i < 100; ++i)
        counterparty += i % 11 == 10 ? "ﾞ" : "ア";
    // A whole statement in the bank's layout: a deposit of 10,000 whose 詳細２ is the long
    // counterparty, then a 500 card payment that leaves 9,500.
    const std::string text =
        "入出金明細\r\n現在高：,\"9,500\",円,\r\n"
        "出力日時：令和 6 年 05 月 01 日 13 時 45 分\r\n"
        "お客さま口座番号：10180-12345671\r\n照会対象：全期間\r\n明細件数：2件\r\n"
        "取引日,入出金明細ID,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高\r\n"
        "20240401,202404010000001,\"10,000\",,振込," +
        counterparty +
        ",10000\r\n"
        "20240415,202404150000002,,500,カード,,9500\r\n";
    const fs::path statementFile = m_dir / "era.csv";
    // Binary mode keeps the CR LF pairs exactly as encoded.
    std::ofstream(statementFile, std::ios::binary) << shell::encodeAnsi(fromUtf8(text));
    const fs::path ofx = exported(statementFile, "ofx", "era.ofx");

    // The name: at most 32 characters, and the 33rd is a sound mark, which goes with the
    // kana before it: 31 characters, 93 bytes.
    const std::string name = toUtf8(fromUtf8(counterparty).substr(0, 31));
    const std::vector<std::string> read = ofxparse(ofx);
    ASSERT_EQ(read.size(), 3u);
    // 9500 comes from the 現在高 line "9,500", and 2 is the number of transactions.
    EXPECT_EQ(read[0], "9900\t10180-12345671\tJPY\t9500\t2");
    // Only the payee is shortened. The memo keeps 振込, a space and all 100 characters of the
    // counterparty.
    EXPECT_NE(read[1].find("\tcredit\t20240401\t10000\t" + name + "\t振込 " + counterparty),
              std::string::npos)
        << read[1];
    // With 詳細２ empty, both the payee and the memo are 詳細１.
    EXPECT_NE(read[2].find("\tdebit\t20240415\t-500\tカード\tカード"), std::string::npos)
        << read[2];
    const Output end =
        runScript("import sys, ofxparse\n"
                  "s = ofxparse.OfxParser.parse(open(sys.argv[1], 'rb')).account.statement\n"
                  "print(s.end_date.isoformat(), s.balance_date.isoformat())\n",
                  ofx);
    EXPECT_EQ(end.status, 0);
    // Both dates come from the 出力日時 line. 令和 6 年 is 2024, and 13:45 at UTC+9 minus nine hours is
    // 04:45 UTC.
    EXPECT_EQ(end.text, "2024-05-01T04:45:00 2024-05-01T04:45:00\n") << "13:45 in Japan, in UTC";

    const Output dump = runProgram("ofxdump " + quoted(ofx));
    EXPECT_EQ(dump.status, 0);
    // A name cut in the middle of a character would leave a broken UTF-8 sequence in ofxdump's
    // output.
    EXPECT_TRUE(validUtf8(dump.text)) << "no character cut in half";
    // The newline right after the name shows that the payee ends at the 31 characters.
    EXPECT_NE(dump.text.find("Name of payee or transaction description: " + name + "\n"),
              std::string::npos)
        << dump.text;
    EXPECT_NE(dump.text.find("Extra transaction information (memo): 振込 " + counterparty + "\n"),
              std::string::npos);
}

// A CSV line's fields (RFC 4180 quoting), `separator` between them.
std::vector<std::string> csvFields(const std::string& line, char separator) {
    // splitFields works on UTF-16 with a 16-bit separator, and each field is converted back to
    // UTF-8.
    std::vector<std::string> fields;
    for (const std::u16string& f : statement::splitFields(fromUtf8(line), char16_t(separator)))
        fields.push_back(toUtf8(f));
    return fields;
}

TEST_F(ExportReaders, YayoiFormDecodesAsCodePage932WithItsFieldsAndSides) {
    const statement::LoadResult book = loaded(m_book);
    const statement::Table& rows = book.detail;
    const fs::path yayoi = exported(m_book, "yayoi", "book.txt");
    // Decoded by iconv, as code page 932 and nothing else.
    const Output decoded = runProgram("iconv -f CP932 -t UTF-8 " + quoted(yayoi));
    ASSERT_EQ(decoded.status, 0);
    std::vector<std::string> lines;
    // Only text followed by CR LF becomes a line. A last line ending in a bare LF, or in nothing,
    // would make the count below come up short.
    for (std::size_t start = 0, end; (end = decoded.text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(decoded.text.substr(start, end - start));
    ASSERT_EQ(lines.size(), rows.rowCount()) << "no caption line, every line ends in CR LF";
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        SCOPED_TRACE(lines[r]);
        const std::vector<std::string> f = csvFields(lines[r], ',');
        ASSERT_EQ(f.size(), 25u);
        EXPECT_EQ(f[0], "2000");
        // Compares the first 10 characters of the date cell, so any text after the date is left
        // out.
        EXPECT_EQ(f[3], toUtf8(rows.cell(r, 0).str()).substr(0, 10));
        const std::string in = plain(rows.cell(r, 2));
        const std::string out = plain(rows.cell(r, 3));
        // Exactly one of deposit and withdrawal is filled, and that one amount is expected in both
        // field 8 and field 14.
        const std::string amount = in.empty() ? out : in;
        EXPECT_EQ(f[8], amount);
        EXPECT_EQ(f[14], amount);
        // A deposit puts 普通預金 in field 4 and 未確定勘定 in field 10. A payment swaps the two.
        EXPECT_EQ(f[4], in.empty() ? "未確定勘定" : "普通預金")
            << "a payment debits the other side";
        EXPECT_EQ(f[10], in.empty() ? "普通預金" : "未確定勘定");
        // Measures field 16 in bytes of the ANSI code page, not in characters.
        EXPECT_LE(shell::encodeAnsi(fromUtf8(f[16])).size(), 64u);
        EXPECT_EQ(f[19], "0");
        EXPECT_EQ(f[24], "no");
    }
}

TEST_F(ExportReaders, HomeBankCsvAddsUpToTheStatementsBalance) {
    const statement::LoadResult book = loaded(m_book);
    const statement::Table& rows = book.detail;
    const fs::path csv = exported(m_book, "homebank", "book_homebank.csv");
    // Prints the caption row, then the row count, the set of field counts and the sum of column 5,
    // then the first and last dates.
    const std::string script =
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter=';'))\n"
        "print(';'.join(rows[0]))\n"
        "print(len(rows) - 1, {len(r) for r in rows}, sum(int(r[5]) for r in rows[1:]))\n"
        "print(rows[1][0], rows[-1][0])\n";
    const Output o = runScript(script, csv);
    ASSERT_EQ(o.status, 0);
    // The balance before the first row is its balance minus its deposit plus its withdrawal. For
    // example, 10,000 after a deposit of 10,000 gives 0.
    const std::int64_t first = statement::MoneyStrToInt(rows.cell(0, 6)) -
                               statement::MoneyStrToInt(rows.cell(0, 2)) +
                               statement::MoneyStrToInt(rows.cell(0, 3));
    const std::int64_t last = statement::MoneyStrToInt(rows.cell(rows.rowCount() - 1, 6));
    const std::string firstDay = toUtf8(rows.cell(0, 0).str()).substr(0, 10);
    const std::string lastDay = toUtf8(rows.cell(rows.rowCount() - 1, 0).str()).substr(0, 10);
    auto dashed = [](std::string day) {
        std::replace(day.begin(), day.end(), '/', '-');
        return day;
    };
    // "{8}" is how Python prints a set with one member, so every row has 8 fields. The sum of the
    // amounts must equal the last balance minus the opening balance. Dates have their slashes
    // turned into dashes.
    EXPECT_EQ(o.text, "date;payment;number;payee;memo;amount;category;tags\n" +
                          std::to_string(rows.rowCount()) + " {8} " + std::to_string(last - first) +
                          "\n" + dashed(firstDay) + " " + dashed(lastDay) + "\n");
}

TEST_F(ExportReaders, HledgerTakesEachBalanceAsAnAssertionAndEndsAtTheStatementsBalance) {
    const statement::LoadResult book = loaded(m_book);
    // Written as UTF-8 for hledger, then renamed to export.csv so that hledger picks up
    // export.csv.rules beside it as its CSV rules.
    const fs::path csv = exported(m_book, "accounting", "book.csv.out", {"--encoding", "utf-8"});
    fs::rename(csv, m_dir / "export.csv");
    // The rules skip the caption line, name the eight columns and parse dates like 2024/01/05. The
    // balance field turns each row into a balance assertion.
    std::ofstream(m_dir / "export.csv.rules")
        << "skip 1\n"
           "fields date, amount-in, amount-out, balance, description, detail1, detail2, id\n"
           "date-format %Y/%m/%d\n"
           "currency JPY \n"
           "account1 assets:yucho\n"
           "account2 expenses:unknown\n";
    // print converts the CSV into journal entries, with the balance assertions included.
    const Output print = runProgram("hledger -f " + quoted(m_dir / "export.csv") + " print");
    ASSERT_EQ(print.status, 0);
    // Row 4's two details, joined by a space, must appear in the printed entries.
    EXPECT_NE(print.text.find(toUtf8(book.detail.cell(4, 4).str()) + " " + toUtf8(book.detail.cell(4, 5).str())),
              std::string::npos)
        << print.text.substr(0, 2000);

    // The opening balance: the first row's balance before its own amount.
    const std::int64_t opening = statement::MoneyStrToInt(book.detail.cell(0, 6)) -
                                 statement::MoneyStrToInt(book.detail.cell(0, 2)) +
                                 statement::MoneyStrToInt(book.detail.cell(0, 3));
    // Puts an opening entry dated before the statement, balanced by equity:opening, ahead of the
    // printed entries. hledger checks every assertion while reading, so a wrong start makes it
    // exit nonzero.
    auto balanceWith = [&](std::int64_t start) {
        std::ofstream(m_dir / "all.journal")
            << "2023-12-31 opening\n    assets:yucho  JPY " << start << "\n    equity:opening\n\n"
            << print.text;
        return runProgram("hledger -f " + quoted(m_dir / "all.journal") + " bal assets:yucho -N");
    };
    const Output right = balanceWith(opening);
    EXPECT_EQ(right.status, 0) << "every row's balance assertion holds";
    // -N drops the total line, so the account line itself must show the header's balance.
    EXPECT_NE(right.text.find(" JPY " + plain(toUtf8(book.headerCells[0])) + "  assets:yucho\n"), std::string::npos)
        << right.text;
    // The assertions are checked: one yen off at the start fails the first of them.
    EXPECT_NE(balanceWith(opening + 1).status, 0);
}

} // namespace
