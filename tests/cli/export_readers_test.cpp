// The exports read back by programs nobody here wrote, as the user's bookkeeping program would:
// ofxparse (Python) and libofx's ofxdump for the OFX, hledger for the accounting CSV. They are
// installed by scripts/install-deps.sh.
#include "../common/scratch.h"

#include "cli/cli.h"
#include "shell/statement_file.h"
#include "statement/loader.h"
#include "statement/text.h"

#include <gtest/gtest.h>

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

const fs::path Samples = fs::path(HOSHIZORA_SAMPLES) / "join";

struct Output {
    int status;
    std::string text;
};

// Runs a shell command line; its standard output, and its exit status.
Output runProgram(const std::string& command) {
    Output o{-1, {}};
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return o;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        o.text.append(buffer, n);
    const int status = ::pclose(pipe);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

class ExportReaders : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeScratchFolder("hoshizora-readers");
        ASSERT_FALSE(m_dir.empty());
        for (const char* program : {"ofxdump", "hledger"})
            ASSERT_EQ(runProgram(std::string("command -v ") + program).status, 0)
                << program << " is missing: scripts/install-deps.sh installs it";
        ASSERT_EQ(runProgram(python() + " -c 'import ofxparse'").status, 0)
            << "python3-ofxparse is missing: scripts/install-deps.sh installs it";
        // Two overlapping downloads, joined into one book.
        m_first = Samples / fs::path(u"ゆうちょ明細_2024年01-02月.csv");
        m_second = Samples / fs::path(u"ゆうちょ明細_2024年02-03月.csv");
        m_book = m_dir / "book.csv";
        ASSERT_EQ(cli(std::vector<std::string>{"join", m_first.string(), m_second.string(), "-o", m_book.string()}), 0);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The system's Python, which has the Debian package's modules.
    static std::string python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

    static int cli(const std::vector<std::string>& args) {
        std::vector<std::u16string> wide;
        for (const std::string& a : args)
            wide.push_back(fromUtf8(a));
        std::ostringstream out, err;
        const int code = cli::run(wide, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code;
    }
    fs::path exported(const fs::path& statementFile, const std::string& to, const std::string& name,
                      const std::vector<std::string>& extra = {}) {
        const fs::path target = m_dir / name;
        std::vector<std::string> args{"export", statementFile.string(), "--to", to, "-o", target.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        cli(args);
        return target;
    }
    static statement::LoadResult loaded(const fs::path& file) {
        shell::StatementFile f = shell::loadStatementFile(shell::NativePath::fromFilesystem(file));
        EXPECT_TRUE(f.readOk && f.load.ok());
        return std::move(f.load);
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
        std::ofstream(m_dir / "read.py") << script;
        const Output o = runProgram(python() + " " + quoted(m_dir / "read.py") + " " + quoted(ofx));
        EXPECT_EQ(o.status, 0);
        std::vector<std::string> lines;
        std::istringstream in(o.text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path m_dir;
    fs::path m_first;
    fs::path m_second;
    fs::path m_book;
};

// An amount without separators or the yen sign: "1,234円" -> "1234".
std::string plain(const std::string& amount) {
    std::string digits;
    for (const char c : amount)
        if (c == '-' || (c >= '0' && c <= '9'))
            digits += c;
    return digits;
}
std::string plain(statement::CellText amount) {
    return plain(toUtf8(amount.str()));
}

TEST_F(ExportReaders, OfxparseAndOfxdumpReadTheBookWithItsJapaneseAndItsIdentities) {
    const statement::LoadResult book = loaded(m_book);
    const statement::Table& rows = book.detail;
    const fs::path ofx = exported(m_book, "ofx", "book.ofx");

    const std::vector<std::string> read = ofxparse(ofx);
    ASSERT_EQ(read.size(), rows.rowCount() + 1);
    EXPECT_EQ(read[0], "9900\t10180-12345671\tJPY\t" + plain(toUtf8(book.headerCells[0])) + "\t" +
                           std::to_string(rows.rowCount()));
    std::set<std::string> ids;
    std::map<std::string, std::string> bookById; // FITID -> the rest of its line
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        const std::string& line = read[r + 1];
        const std::string id = line.substr(0, line.find('\t'));
        ids.insert(id);
        bookById[id] = line.substr(id.size());
        const std::string date = toUtf8(rows.cell(r, 0).str());
        const std::string in = plain(rows.cell(r, 2));
        const std::string out = plain(rows.cell(r, 3));
        const std::string expected = (in.empty() ? "\tdebit\t" : "\tcredit\t") + date.substr(0, 4) +
                                     date.substr(5, 2) + date.substr(8, 2) + "\t" +
                                     (in.empty() ? "-" + out : in) + "\t" + toUtf8(rows.cell(r, 4).str()) +
                                     "\t" + toUtf8(rows.cell(r, 5).str());
        EXPECT_EQ(line.substr(id.size()), expected) << "row " << r;
    }
    EXPECT_EQ(ids.size(), rows.rowCount()) << "every transaction its own identity";

    // Each download exported on its own gives its transactions the book's identities.
    for (const fs::path& part : {m_first, m_second}) {
        const std::vector<std::string> partRead = ofxparse(exported(part, "ofx", "part.ofx"));
        ASSERT_GT(partRead.size(), 1u);
        for (std::size_t i = 1; i < partRead.size(); ++i) {
            const std::string id = partRead[i].substr(0, partRead[i].find('\t'));
            ASSERT_TRUE(bookById.count(id)) << part << ": " << partRead[i];
            EXPECT_EQ(bookById[id], partRead[i].substr(id.size()));
        }
    }

    const Output dump = runProgram("ofxdump " + quoted(ofx));
    EXPECT_EQ(dump.status, 0);
    std::size_t transactions = 0;
    for (std::size_t at = 0; (at = dump.text.find("ofx_proc_transaction()", at)) != std::string::npos; ++at)
        ++transactions;
    EXPECT_EQ(transactions, rows.rowCount());
    EXPECT_NE(dump.text.find("Account #: 10180-12345671"), std::string::npos) << dump.text;
    EXPECT_NE(dump.text.find("Default Currency: JPY"), std::string::npos);
    EXPECT_NE(dump.text.find("Ledger balance: " + plain(toUtf8(book.headerCells[0])) + ".00"), std::string::npos);
    EXPECT_NE(dump.text.find("Name of payee or transaction description: " + toUtf8(rows.cell(4, 4).str()) +
                             "\n    Extra transaction information (memo): " + toUtf8(rows.cell(4, 5).str())),
              std::string::npos)
        << dump.text.substr(0, 3000);
}

TEST_F(ExportReaders, HledgerTakesEachBalanceAsAnAssertionAndEndsAtTheStatementsBalance) {
    const statement::LoadResult book = loaded(m_book);
    const fs::path csv = exported(m_book, "accounting", "book.csv.out", {"--encoding", "utf-8"});
    fs::rename(csv, m_dir / "export.csv");
    std::ofstream(m_dir / "export.csv.rules")
        << "skip 1\n"
           "fields date, amount-in, amount-out, balance, description, detail1, detail2, id\n"
           "date-format %Y/%m/%d\n"
           "currency JPY \n"
           "account1 assets:yucho\n"
           "account2 expenses:unknown\n";
    const Output print = runProgram("hledger -f " + quoted(m_dir / "export.csv") + " print");
    ASSERT_EQ(print.status, 0);
    EXPECT_NE(print.text.find(toUtf8(book.detail.cell(4, 4).str()) + " " + toUtf8(book.detail.cell(4, 5).str())),
              std::string::npos)
        << print.text.substr(0, 2000);

    // The opening balance: the first row's balance before its own amount.
    const std::int64_t opening = statement::MoneyStrToInt(book.detail.cell(0, 6)) -
                                 statement::MoneyStrToInt(book.detail.cell(0, 2)) +
                                 statement::MoneyStrToInt(book.detail.cell(0, 3));
    auto balanceWith = [&](std::int64_t start) {
        std::ofstream(m_dir / "all.journal")
            << "2023-12-31 opening\n    assets:yucho  JPY " << start << "\n    equity:opening\n\n"
            << print.text;
        return runProgram("hledger -f " + quoted(m_dir / "all.journal") + " bal assets:yucho -N");
    };
    const Output right = balanceWith(opening);
    EXPECT_EQ(right.status, 0) << "every row's balance assertion holds";
    EXPECT_NE(right.text.find(" JPY " + plain(toUtf8(book.headerCells[0])) + "  assets:yucho\n"), std::string::npos)
        << right.text;
    // The assertions are checked: one yen off at the start fails the first of them.
    EXPECT_NE(balanceWith(opening + 1).status, 0);
}

} // namespace
