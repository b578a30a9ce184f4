// Whatever the user hands the window: files that are empty, binary, huge, endless, not files at
// all, unreadable, gone or changing, and names that are no text. Each is answered with a
// Japanese message, the tables are left as a failed load leaves them, and the window goes on
// to load the next statement.
#include "shell/codec.h"
#include "shell/native_path.h"
#include "statement/text.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_ui;
namespace fs = std::filesystem;

namespace {

// What a rejected load leaves behind.
enum class Outcome {
    Unreadable,   // header table emptied; detail and monthly tables as they were
    HeaderFailed, // the same
    RecordFailed, // the new header row; no detail rows; the monthly table as it was
};

const QString LayoutMessage = QStringLiteral("CSVファイルの形式・内容が違います");
const QString ReadMessage = QStringLiteral("ファイルを読み込めません");

// Writes `bytes` as the file `name` of `dir` (a name in the file system's bytes).
fs::path writeBytes(const fs::path& dir, const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ansi(const std::string& utf8) {
    return shell::encodeAnsi(statement::fromUtf8(utf8));
}

// Appends `count` copies of `piece` without holding them all at once.
void appendRepeated(const fs::path& path, const std::string& piece, std::size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::string block;
    for (std::size_t i = 0; i < 4096; ++i)
        block += piece;
    for (std::size_t done = 0; done < count; done += 4096)
        out.write(block.data(), std::streamsize(piece.size() * std::min<std::size_t>(4096, count - done)));
}

QString pathText(const fs::path& path) {
#ifdef _WIN32
    return QString::fromStdU16String(path.u16string());
#else
    return QString::fromStdU16String(shell::NativePath::fromFilesystem(path).text());
#endif
}

int rows(TCsvViewerForm& form, int index) {
    return table(form, index)->model()->rowCount();
}

void drop(TCsvViewerForm& form, const QUrl& url) {
    QMimeData mime;
    mime.setUrls({url});
    const QPoint at(form.width() / 2, form.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &event);
    QCoreApplication::processEvents();
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = fs::path(QFile::encodeName(m_dir->path()).toStdString());
        m_good = writeStatement(*m_dir, QStringLiteral("good.csv"), fiveRecordStatement());
    }
    void cleanup() {
        // Qt cannot name files whose names are no text; they go by their bytes.
        std::error_code ec;
        fs::remove_all(m_root, ec);
        m_dir.reset();
    }

    void isAnsweredAndTheWindowGoesOn_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // the whole message, the file name as "%1"
        QTest::addColumn<int>("outcome");
        const QString layout = LayoutMessage + QStringLiteral("\n%1");
        const auto unreadable = [](const char* reason) {
            return ReadMessage + QStringLiteral("\n%1\n") + QString::fromUtf8(reason);
        };
        QTest::newRow("empty file") << "empty" << layout << int(Outcome::HeaderFailed);
        QTest::newRow("byte-order mark only") << "bom" << layout << int(Outcome::HeaderFailed);
        QTest::newRow("binary") << "binary" << layout << int(Outcome::HeaderFailed);
        QTest::newRow("invalid code page 932") << "invalid-cp932" << layout
                                               << int(Outcome::HeaderFailed);
        QTest::newRow("200 MB single line") << "long-line" << layout << int(Outcome::HeaderFailed);
        QTest::newRow("endless record line") << "endless-record" << layout
                                             << int(Outcome::RecordFailed);
        QTest::newRow("3 million lines of commas") << "commas" << layout
                                                   << int(Outcome::RecordFailed);
        QTest::newRow("sparse 100 GB")
            << "sparse" << unreadable("ファイルが大きすぎます") << int(Outcome::Unreadable);
        QTest::newRow("sparse 3 GB")
            << "sparse-within-limit" << layout << int(Outcome::HeaderFailed);
        QTest::newRow("sparse 3 GB after a header")
            << "sparse-after-header" << layout << int(Outcome::RecordFailed);
        QTest::newRow("folder named x.csv")
            << "folder" << unreadable("フォルダーは読み込めません") << int(Outcome::Unreadable);
#ifndef _WIN32
        QTest::newRow("pipe named x.csv")
            << "fifo" << unreadable("通常のファイルではありません (パイプや装置は読み込めません)")
            << int(Outcome::Unreadable);
#endif
        QTest::newRow("deleted after the dialog")
            << "deleted" << unreadable("ファイルが見つかりません") << int(Outcome::Unreadable);
    }

    void isAnsweredAndTheWindowGoesOn() {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(int, outcome);

        const std::string name = "x.csv";
        const fs::path path = m_root / name;
        const std::string header = ansi(testing_ui::header("期間指定"));
        std::error_code ec;
        if (input == "empty") {
            writeBytes(m_root, name, "");
        } else if (input == "bom") {
            writeBytes(m_root, name, "\xEF\xBB\xBF");
        } else if (input == "binary") {
            std::mt19937 random(7);
            std::string bytes(1 << 16, '\0');
            for (char& b : bytes)
                b = static_cast<char>(random());
            writeBytes(m_root, name, bytes);
        } else if (input == "invalid-cp932") {
            std::string bytes;
            for (int i = 0; i < 2000; ++i)
                bytes.append("\x85\x40\xEB\x40\xFC\x00\x81\r\n", 9);
            writeBytes(m_root, name, bytes);
        } else if (input == "long-line") {
            writeBytes(m_root, name, "");
            appendRepeated(path, "0123456789abcdef", (std::size_t(200) << 20) / 16);
        } else if (input == "endless-record") {
            writeBytes(m_root, name, header);
            appendRepeated(path, "2024,", std::size_t(4) << 20);
        } else if (input == "commas") {
            writeBytes(m_root, name, header);
            appendRepeated(path, ",,,,,,\r\n", 3000000);
        } else if (input.startsWith("sparse")) {
            // Beyond the limit of 4 GB the size alone refuses the file; within it the reading
            // stops at the first line too long.
            writeBytes(m_root, name, input == "sparse-after-header" ? header : "");
            fs::resize_file(path, std::uintmax_t(input == "sparse" ? 100 : 3) << 30, ec);
            if (ec)
                QSKIP("no sparse file of this size on this file system");
        } else if (input == "folder") {
            fs::create_directory(path);
#ifndef _WIN32
        } else if (input == "fifo") {
            QCOMPARE(mkfifo(path.c_str(), 0600), 0);
#endif
        } else if (input == "deleted") {
            writeBytes(m_root, name, ansi(fiveRecordStatement()));
        }

        ScriptedPrompter prompter;
        Window w = makeWindow();
        TCsvViewerForm& form = *w.form;
        // A statement is on screen before the bad input comes.
        prompter.openAnswers = {m_good};
        form.btnOpenFile1Click();
        QCOMPARE(rows(form, 1), 5);
        const int monthly = rows(form, 2);
        QVERIFY(monthly > 0);

        prompter.openAnswers = {pathText(path)};
        if (input == "deleted")
            fs::remove(path); // between the dialog's answer and the load
        form.btnOpenFile1Click();
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(prompter.messages().front(), message.arg(QStringLiteral("x.csv")));
        QCOMPARE(statusFileName(form), QStringLiteral("x.csv"));
        switch (Outcome(outcome)) {
        case Outcome::Unreadable:
        case Outcome::HeaderFailed:
            QCOMPARE(rows(form, 0), 0);
            QCOMPARE(rows(form, 1), 5);
            break;
        case Outcome::RecordFailed:
            QCOMPARE(rows(form, 0), 1);
            QCOMPARE(rows(form, 1), 0);
            break;
        }
        QCOMPARE(rows(form, 2), monthly);
        // The rows left on screen, if any, can be printed.
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btnPrintView1"))->isEnabled(),
                 rows(form, 1) > 0);

        // The window takes the next statement as usual.
        prompter.openAnswers = {m_good};
        form.btnOpenFile1Click();
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(rows(form, 0), 1);
        QCOMPARE(rows(form, 1), 5);
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("btnPrintView1"))->isEnabled());
    }

    void invalidCodePage932InsideTheRecordsLoads() {
        ScriptedPrompter prompter;
        const std::string bytes = ansi(testing_ui::header()) +
                                  "20240405,202404050000001,\"50,000\",,\x85\x40\xEB\x40,\xFD\xA0,\"150,000\"\r\n";
        const fs::path path = writeBytes(m_root, "x.csv", bytes);
        Window w = makeWindow({pathText(path)});
        QVERIFY(prompter.messages().isEmpty());
        QCOMPARE(rows(*w.form, 1), 1);
        // Undecodable bytes show as the code page's default character, as on Windows.
        QCOMPARE(cellText(table(*w.form, 1), 0, 4), QStringLiteral("・・"));
        QCOMPARE(cellText(table(*w.form, 1), 0, 5), QStringLiteral("\uF8F1\uF8F0"));
    }

#ifndef _WIN32
    // A name with blanks, quotes, Japanese and bytes that are no UTF-8 (明細 in code page 932).
    // (Names on Windows are UTF-16 and always text.)
    void aNameThatIsNoTextLoadsByEveryWay_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("link"); // a symbolic link to the file given instead, if any
        const QByteArray name("口座 \"a\" 'b' \x96\xBE\x8D\xD7.csv");
        QTest::newRow("command line") << "command line" << name << QByteArray();
        QTest::newRow("drop") << "drop" << name << QByteArray();
        // Qt's dialog reads double quotes in its name field as quoted names of several files,
        // whatever their bytes; the name chosen there has none.
        QTest::newRow("open dialog") << "open dialog"
                                     << QByteArray("口座 'b' \x96\xBE\x8D\xD7.csv") << QByteArray();
        QTest::newRow("command line, link") << "command line" << name << QByteArray("link.csv");
        QTest::newRow("drop, link") << "drop" << name << QByteArray("link.csv");
        QTest::newRow("drop, link of such a name in a folder of such a name")
            << "drop" << name << QByteArray("\x93\xFC\x97\xCD/\xFF\xFE.csv");
    }

    void aNameThatIsNoTextLoadsByEveryWay() {
        QFETCH(QString, way);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, link);
        const fs::path path = writeBytes(m_root, name.toStdString(), ansi(fiveRecordStatement()));
        const QString shown = QFile::decodeName(name);
        QCOMPARE(shown.count(QChar::ReplacementCharacter), 4);
        // The window names the file the link leads to, not the link.
        fs::path given = path;
        if (!link.isEmpty()) {
            given = m_root / link.toStdString();
            fs::create_directories(given.parent_path());
            fs::create_symlink(path, given);
        }

        ScriptedPrompter prompter;
        Window w = makeWindow(way == "command line" ? QStringList{pathText(given)} : QStringList{});
        TCsvViewerForm& form = *w.form;
        if (way == "drop") {
            drop(form, QUrl::fromEncoded("file://" + QByteArray::fromStdString(given.native())
                                                         .toPercentEncoding("/")));
        } else if (way == "open dialog") {
            // The open dialog of Qt, which shows the name with replacement characters.
            ui::Prompter* scripted = ui::setPrompter(nullptr);
            QTimer::singleShot(0, &form, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(path.native())));
                static_cast<QDialog*>(dialog)->accept(); // as the dialog's Open button does
            });
            form.btnOpenFile1Click();
            ui::setPrompter(scripted);
        }
        QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.messages().join(u'|')));
        QCOMPARE(rows(form, 1), 5);
        QCOMPARE(form.csvFileName1(), pathText(link.isEmpty() ? path : fs::canonical(path)));
        QCOMPARE(statusFileName(form), shown);
    }

    // The join's open dialog of Qt takes several such names at once.
    void theDialogForSeveralFilesGivesTheirExactNames() {
        const fs::path a = writeBytes(m_root, "\x96\xBE\x8D\xD7 1.csv", ansi(fiveRecordStatement()));
        const fs::path b = writeBytes(m_root, "\xFF.csv", ansi(fiveRecordStatement()));
        auto shown = [](const fs::path& p) {
            return u'"' + QFile::decodeName(QByteArray::fromStdString(p.filename().native())) + u'"';
        };
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(shown(a) + u' ' + shown(b));
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's Open button does
            if (dialog->isVisible()) // refused: the names were not found
                dialog->reject();
        });
        ui::DialogPrompter dialogs;
        const QStringList chosen =
            dialogs.getOpenFileNames(nullptr, QStringLiteral("つなぐ明細を選ぶ"), pathText(m_root),
                                     QStringLiteral("CSVファイル (*.csv)"));
        QCOMPARE(chosen, (QStringList{pathText(a), pathText(b)}));
    }
#endif

    void aFileChangingWhileReadEitherLoadsOrIsRejected_data() {
        QTest::addColumn<bool>("growing");
        QTest::newRow("truncated") << false;
        QTest::newRow("growing") << true;
    }

    // Read in pieces of 1 MiB while another writer truncates or extends it: whatever the
    // loader sees, it is a whole statement or a rejected one, never a part of one.
    void aFileChangingWhileReadEitherLoadsOrIsRejected() {
        QFETCH(bool, growing);
        const std::string statement = ansi(manyRecordStatement(60000));
        const fs::path path = writeBytes(m_root, "x.csv", statement);
        std::atomic<bool> stop = false;
        std::thread writer([&] {
            std::string record = ansi(manyRecordStatement(1).substr(testing_ui::header().size()));
            for (int round = 0; !stop && round < 20000; ++round) {
                if (growing) {
                    std::ofstream(path, std::ios::binary | std::ios::app) << record;
                } else {
                    std::error_code ec;
                    fs::resize_file(path, statement.size() / 2 + std::size_t(round % 97) * 13, ec);
                }
            }
        });
        ScriptedPrompter prompter;
        Window w = makeWindow({pathText(path)});
        stop = true;
        writer.join();
        const int detail = rows(*w.form, 1);
        if (prompter.messages().isEmpty()) {
            QVERIFY(detail > 0);
            QCOMPARE(w.form->findChild<QCheckBox*>(QStringLiteral("cbAllItems1"))->text(),
                     QStringLiteral("全明細 (%1)").arg(QLocale(QLocale::English).toString(detail)));
            QVERIFY(rows(*w.form, 2) >= 3); // months, total and average of the rows read
        } else {
            QCOMPARE(prompter.messages().front(), LayoutMessage + QStringLiteral("\nx.csv"));
            QCOMPARE(detail, 0);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    fs::path m_root;
    QString m_good;
};

int main(int argc, char** argv) {
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    BadInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bad_input_test.moc"
