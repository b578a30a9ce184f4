// The settings file through the main window: what a close writes, what the next start makes
// of it, the exit question, the session's end and the print view's temporary files.
#include "shell/codec.h"
#include "shell/settings_file.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/column_widths.h"
#include "ui/report_view.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_ui;

namespace {

// The folders the window reads and writes, private to this run.
QString g_root;
// Built on g_root, which main sets before any test runs. init points XDG_CONFIG_HOME here, so the
// window reads and writes its settings under this run's private root and nowhere else.
QString configFolder() {
    return g_root + QStringLiteral("/config");
}
// init points TMPDIR here, so the window's temporary print page and icon are expected in this
// folder. temporaryFilesAreMadePrivateAndWipedAtClose compares the page's folder against it.
QString tempFolder() {
    return g_root + QStringLiteral("/tmp");
}

// completeBaseName drops only the last suffix, so an executable named "a.b.c" gives "a.b". The
// settings path and the fallback page name both start from this base name.
QString executableBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
// The place the window is expected to keep its file: a fixed folder under the configuration
// folder, then a folder named after the executable, then that name with ".ini". Tests use this
// path both to plant a file before a start and to read what a close wrote.
QString settingsPath() {
    const QString base = executableBaseName();
    return configFolder() + QStringLiteral("/Velmora/") + base + u'/' + base +
           QStringLiteral(".ini");
}
// The file beside the executable, used when no folder can be made under the configuration folder.
// It lies outside g_root, so init and cleanup delete it by hand.
QString fallbackSettingsPath() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + u'/' + exe.completeBaseName() + QStringLiteral(".ini");
}

// A missing or unreadable file gives an empty array. To callers, a missing file and an empty one
// therefore look the same.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// The parent folders are made first, so a settings path under a fresh configuration folder can be
// written. Truncate makes shorter content replace all of the old file. A failing QVERIFY returns
// from this helper only; the calling test is marked failed but goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
// A settings file as a user would type it: UTF-8 text stored in the ANSI code page.
void writeSettings(const QString& text) {
    // The text goes through the same ANSI encoder the program uses. The byte count is passed
    // explicitly, so a zero byte in the encoding would not cut the array short.
    const std::string bytes = shell::encodeAnsi(text.toStdU16String());
    writeBytes(settingsPath(), QByteArray(bytes.data(), qsizetype(bytes.size())));
}
// Decodes with the ANSI codec, the counterpart of writeSettings. A missing file reads as empty
// text, so storedValue then finds nothing.
QString readSettingsText() {
    const QByteArray bytes = readBytes(settingsPath());
    return QString::fromStdU16String(
        shell::decodeAnsi(std::string_view(bytes.data(), bytes.size())));
}
// One value of the written file, by section and key; a null string when it is missing.
QString storedValue(const QString& text, const QString& section, const QString& key) {
    // Splits on CRLF only, so a file with bare line breaks reads as one line. Any line starting
    // with '[' switches sections. Inside the wanted section, the first line starting with "key="
    // wins. Example: the text "[OPTION]\r\nCaption1=0", the section OPTION and the key Caption1
    // give "0".
    bool inSection = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'[')) {
            // The header must match exactly, case included. A header of another section, or one
            // written in other case, ends the search inside the wanted one.
            inSection = line == u'[' + section + u']';
            continue;
        }
        // Requiring the '=' right after the key keeps Width1 from matching Width10.
        if (inSection && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}
// Section headers in file order, duplicates included. A section written twice therefore shows
// twice and fails the comparisons against the expected list.
QStringList sectionsOf(const QString& text) {
    QStringList sections;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(u'['))
            sections.append(line);
    return sections;
}

// Removing and then remaking the folder gives every test an empty folder that exists, whatever the
// previous test left in it.
void clearFolder(const QString& path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// Answers the exit question from a queue (Yes when it is empty) and keeps the buttons offered.
class AnsweringPrompter : public ScriptedPrompter {
public:
    // The question is recorded through the base class first, so questions() and prompts see it.
    // Only the buttons of the latest question are kept. An empty queue answers Yes, so a test that
    // queues nothing lets every asked close go through.
    QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons) override {
        ScriptedPrompter::ask(parent, text, buttons);
        offered = buttons;
        return answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst();
    }
    // Keeps only Question prompts, in the order they were asked. Messages and open-dialog prompts
    // are left out, so a count here counts exit or save questions alone.
    QStringList questions() const {
        QStringList texts;
        for (const Prompt& p : prompts)
            if (p.kind == Prompt::Question)
                texts.append(p.text);
        return texts;
    }
    // Consumed from the front, one answer per question. Answers still queued at the end of a test
    // show that fewer questions were asked than were prepared for.
    QList<QMessageBox::StandardButton> answers;
    // Empty until the first question; after that it holds the buttons of the last one only.
    QMessageBox::StandardButtons offered;
};

// findChild searches every descendant by object name. qFatal aborts the whole run rather than
// failing one test, so a renamed control stops every later test too.
template <typename T> T* control(TCsvViewerForm& form, const char* name) {
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// A window as the program opens it: made, then shown at the place and in the state the
// settings gave it.
Window openWindow() {
    // Opens with no command-line file. The window applies the settings file while being made, so
    // place and state are already set before show.
    Window w = makeWindow({}, false);
    w->show();
    // A minimised window is never exposed, so the wait is skipped for it. For other windows, a
    // failed exposure only warns; the assertions that follow decide the test.
    if (!(w->windowState() & Qt::WindowMinimized) && !QTest::qWaitForWindowExposed(w.form.get()))
        qWarning("the window was not exposed");
    // Lets pending show, move and layout events run, so the geometry read next is the settled one.
    QCoreApplication::processEvents();
    return w;
}

// The primary screen's available geometry leaves out panels and docks. Stored positions are
// relative to its top-left corner.
QRect workArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The restored frame rectangle as the file keeps it: relative to the work area.
QRect frameInWorkspace(const QRect& frame) {
    // Moves by minus the work area's corner. Example: a work area starting at (0,27) and a frame
    // at (37,72) give (37,45), the numbers the file holds.
    return frame.translated(-workArea().topLeft());
}

// The defaults match a first start, since aFirstCloseWritesEveryKeyWithItsDefault compares against
// OptionSet{}. The _data rows fill it by brace order: caption1, leftJustify1, zenToHan1,
// colouring, showTop, closeQuery, styleIndex.
struct OptionSet {
    bool caption1 = true;
    bool leftJustify1 = true;
    bool zenToHan1 = false;
    int colouring = -1; // index into colouringBoxes, -1 none
    bool showTop = true;
    bool closeQuery = false;
    int styleIndex = 0;
};

// The order gives each box its index for OptionSet::colouring. Index 1 is the alternating-column
// box, for example.
const char* const ColouringBoxes[] = {"cbAlterItem1", "cbAlterColumn1", "cbInOutItem1",
                                      "cbGridLine1"};

// Each radio pair is set by checking the one button wanted. A styleIndex of -1 clears the list's
// selection instead of choosing a row.
void setOptions(TCsvViewerForm& form, const OptionSet& o) {
    control<QRadioButton>(form, o.caption1 ? "rbCaption1" : "rbCaption2")->setChecked(true);
    control<QRadioButton>(form, o.leftJustify1 ? "rbalLeft1" : "rbalCenter1")->setChecked(true);
    control<QCheckBox>(form, "cbZenToHan1")->setChecked(o.zenToHan1);
    for (int i = 0; i < 4; ++i)
        control<QCheckBox>(form, ColouringBoxes[i])->setChecked(i == o.colouring);
    control<QRadioButton>(form, o.showTop ? "rbShowTop1" : "rbShowBottom1")->setChecked(true);
    control<QCheckBox>(form, "cbCloseQuery1")->setChecked(o.closeQuery);
    auto* styles = control<QListWidget>(form, "ListBox1");
    if (o.styleIndex < 0)
        styles->clearSelection();
    else
        styles->setCurrentRow(o.styleIndex);
}

// Both buttons of every radio pair are checked, so a pair with neither button on fails as well.
void compareOptions(TCsvViewerForm& form, const OptionSet& o) {
    QCOMPARE(control<QRadioButton>(form, "rbCaption1")->isChecked(), o.caption1);
    QCOMPARE(control<QRadioButton>(form, "rbCaption2")->isChecked(), !o.caption1);
    QCOMPARE(control<QRadioButton>(form, "rbalLeft1")->isChecked(), o.leftJustify1);
    QCOMPARE(control<QRadioButton>(form, "rbalCenter1")->isChecked(), !o.leftJustify1);
    QCOMPARE(control<QCheckBox>(form, "cbZenToHan1")->isChecked(), o.zenToHan1);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(control<QCheckBox>(form, ColouringBoxes[i])->isChecked(), i == o.colouring);
    QCOMPARE(control<QRadioButton>(form, "rbShowTop1")->isChecked(), o.showTop);
    QCOMPARE(control<QRadioButton>(form, "rbShowBottom1")->isChecked(), !o.showTop);
    QCOMPARE(control<QCheckBox>(form, "cbCloseQuery1")->isChecked(), o.closeQuery);
    // Every caller expects saving to be on. The only test that turns it off checks the next start
    // against the defaults, where saving is on again.
    QCOMPARE(control<QCheckBox>(form, "cbSaveStatus1")->isChecked(), true);
    // No selection stands for -1, matching the styleIndex that setOptions uses to clear the list.
    const QList<QListWidgetItem*> selected =
        control<QListWidget>(form, "ListBox1")->selectedItems();
    QCOMPARE(selected.isEmpty() ? -1
                                : control<QListWidget>(form, "ListBox1")->row(selected.front()),
             o.styleIndex);
}

// The open dialog's folder when the stored last file gives no usable folder.
QString desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

// Registers OptionSet with the meta-type system, so QTest can hold it in a data column and QFETCH
// can take it out.
Q_DECLARE_METATYPE(OptionSet)

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Without this, closing the only window would quit the application and end the run in the
    // middle of a test.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    // Runs before every test function and every data row. TMPDIR is set again here because
    // temporaryPageWhenNoNewFileCanBeMade points it at a missing folder.
    void init() {
        qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
        qputenv("TMPDIR", tempFolder().toUtf8());
        clearFolder(configFolder());
        clearFolder(tempFolder());
        // The fallback file lies beside the executable, outside the cleared folders, so it is
        // deleted on its own.
        QFile::remove(fallbackSettingsPath());
    }
    // Removes the fallback file again, so a file written beside the executable by one test cannot
    // reach the next test or outlive the run.
    void cleanup() { QFile::remove(fallbackSettingsPath()); }

    void aFirstCloseWritesEveryKeyWithItsDefault() {
        AnsweringPrompter prompter;
        Window w = openWindow();
        TCsvViewerForm& form = *w.form;

        // Without a file: the middle three fifths of the work area, grown where that is less
        // than the tables need (as on this test's small screen) but not beyond the work area;
        // every option at its default.
        const QRect area = workArea();
        // frameGeometry includes the window decorations, the same rectangle the file's Left, Top,
        // Right and Bottom describe.
        const QRect frame = form.frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        // Integer fifths. Example: a work area 1000 wide needs a frame at least 600 wide. The
        // window may be wider than this, but never wider than the work area, as the check above
        // shows.
        QVERIFY(frame.width() >= area.width() * 3 / 5 && frame.height() >= area.height() * 3 / 5);
        // A tolerance of one pixel allows for halving an odd difference in width.
        QVERIFY(std::abs(frame.center().x() - area.center().x()) <= 1);
        // The first two tables hold their starting widths within the visible width, so neither
        // starts with a horizontal scroll bar.
        for (int t = 0; t < 2; ++t) {
            const auto* shown = static_cast<ui::ReportView*>(table(form, t));
            int total = 0;
            for (int c = 0; c < shown->model()->columnCount(); ++c)
                total += shown->columnWidth(c);
            QVERIFY2(total <= shown->viewport()->width(), qPrintable(QString::number(t)));
        }
        compareOptions(form, OptionSet{});
        QCOMPARE(form.csvFileName1(), QString());
        QCOMPARE(form.openDialogFolder(), desktopFolder());

        // LastClose keeps whole seconds, so the lower bound is moved a second back and then cut to
        // its second. Example: 10:00:05.400 becomes 10:00:04.400 and then 10:00:04.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        QVERIFY(form.close());
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(prompter.questions().isEmpty());

        const QByteArray bytes = readBytes(settingsPath());
        // Neither a UTF-8 nor a UTF-16 little-endian mark: a new file is written in the ANSI code
        // page.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE"));
        // Latin-1 maps each byte to one character, so the ASCII keys and values compare byte for
        // byte.
        const QString text = QString::fromLatin1(bytes);

        // PROGRAM depends on the machine: key by key.
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        // The PROGRAM section is everything before the first POSITION header, its blank line
        // included.
        const QString program = text.left(text.indexOf(QStringLiteral("[POSITION]")));
        const QStringList lines = program.split(QStringLiteral("\r\n"));
        // Splitting gives eight pieces: the header, five keys, the blank line, and the empty piece
        // after the last CRLF.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], QStringLiteral("[PROGRAM]"));
        QCOMPARE(lines[1], QStringLiteral("Name=") + exe.fileName());
        QCOMPARE(lines[2], QStringLiteral("Path=") + exe.absolutePath());
        QCOMPARE(lines[3], QStringLiteral("Version=V1.7"));
        QCOMPARE(lines[4], QStringLiteral("IniFile=") + settingsPath());
        // The hour may have one digit, matching the "H" in the format used to parse it below.
        const QRegularExpressionMatch lastClose =
            QRegularExpression(
                QStringLiteral("^LastClose=(\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}:\\d{2})$"))
                .match(lines[5]);
        QVERIFY2(lastClose.hasMatch(), qPrintable(lines[5]));
        const QDateTime closed =
            QDateTime::fromString(lastClose.captured(1), QStringLiteral("yyyy/MM/dd H:mm:ss"));
        // The close must fall between the moments taken before and after it, at the file's
        // one-second resolution.
        QVERIFY2(closed >= before.addMSecs(-before.time().msec()) && closed <= after,
                 qPrintable(lastClose.captured(1)));
        QCOMPARE(lines[6], QString());

        // The rest, byte for byte, from the key table.
        const int left = frame.left() - area.left(), top = frame.top() - area.top();
        const int right = frame.right() + 1 - area.left(), bottom = frame.bottom() + 1 - area.top();
        // Builds "WidthN=value" lines, one per column, numbered from zero.
        auto widths = [](const std::vector<int>& values) {
            QString keys;
            for (std::size_t c = 0; c < values.size(); ++c)
                keys += QStringLiteral("Width%1=%2\r\n").arg(c).arg(values[c]);
            return keys;
        };
        // The widths the tables start with; the monthly table, never on screen, fills the same
        // page as the detail table.
        auto view = [&form](int index) { return static_cast<ui::ReportView*>(table(form, index)); };
        const std::vector<int> headerWidths =
            view(0)->defaultColumnWidths(view(0)->viewport()->width());
        const std::vector<int> detailWidths =
            view(1)->defaultColumnWidths(view(1)->viewport()->width());
        const std::vector<int> monthlyWidths =
            view(2)->defaultColumnWidths(view(1)->viewport()->width());
        // The detail table has seven columns and the header table six. Both must still hold their
        // default widths at the moment of closing.
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(view(1)->columnWidth(c), detailWidths[std::size_t(c)]);
            if (c < 6)
                QCOMPARE(view(0)->columnWidth(c), headerWidths[std::size_t(c)]);
        }
        // Dpi is 96 times the device pixel ratio, rounded. Example: a ratio of 1.25 gives Dpi=120.
        // Every section ends with a blank line, the last one included, and ExportType and
        // LastOpenFileName are written empty.
        const QString expected =
            QStringLiteral("[POSITION]\r\n"
                           "Flags=0\r\nShowCmd=1\r\nMaxX=-1\r\nMaxY=-1\r\n"
                           "Left=%1\r\nTop=%2\r\nRight=%3\r\nBottom=%4\r\nState=0\r\n"
                           "Dpi=%5\r\n"
                           "\r\n"
                           "[OPTION]\r\n"
                           "Caption1=1\r\nLeftJustify1=1\r\nZenToHan1=0\r\nColorAlterItem=0\r\n"
                           "ColorAlterColumn=0\r\nColorOutInItem=0\r\nColorGridLine=0\r\n"
                           "ShowTop=1\r\nCloseQuery=0\r\nSaveStatus=1\r\nStyleIndex=0\r\n"
                           "LastOpenFileName=\r\nExportType=\r\n"
                           "\r\n")
                .arg(left)
                .arg(top)
                .arg(right)
                .arg(bottom)
                .arg(std::lround(96 * form.devicePixelRatioF())) +
            QStringLiteral("[LISTVIEW0]\r\n") + widths(headerWidths) + QStringLiteral("\r\n") +
            QStringLiteral("[LISTVIEW1]\r\n") + widths(detailWidths) + QStringLiteral("\r\n") +
            QStringLiteral("[LISTVIEW2]\r\n") + widths(monthlyWidths) + QStringLiteral("\r\n");
        // Everything after PROGRAM must match exactly, the CRLFs and the trailing blank line
        // included.
        QCOMPARE(text.mid(program.size()), expected);
        // Every default width is positive, so a narrow viewport yielding zero widths would be
        // caught here.
        for (const auto* list : {&headerWidths, &detailWidths, &monthlyWidths})
            for (const int width : *list)
                QVERIFY(width > 0);
    }

    // The rows fill OptionSet by brace order. The first row turns every flag away from its
    // default, picks the alternating-column colouring and the fourth style.
    void everyOptionSurvivesARestart_data() {
        QTest::addColumn<OptionSet>("options");
        QTest::newRow("every option turned") << OptionSet{false, false, true, 1, false, true, 3};
        QTest::newRow("row stripes, style 1") << OptionSet{true, false, false, 0, true, false, 1};
        QTest::newRow("in-out rows, style 2") << OptionSet{false, true, true, 2, true, true, 2};
        QTest::newRow("grid lines, no style") << OptionSet{true, true, false, 3, false, false, -1};
    }
    void everyOptionSurvivesARestart() {
        QFETCH(OptionSet, options);
        QTemporaryDir statements;
        // The statement's name holds non-ASCII characters and a space, so LastOpenFileName has to
        // survive the settings file's encoding.
        const QString statement =
            writeStatement(statements, QStringLiteral("明細 2024.csv"), fiveRecordStatement());
        AnsweringPrompter prompter;
        // The scripted open dialog returns this path when btnOpenFile1 is clicked.
        prompter.openAnswers << statement;
        const QRect frame(workArea().topLeft() + QPoint(37, 45), QSize(640, 480));
        const QList<int> detailWidths = {90, 150, 80, 80, 120, 60, 100};
        {
            Window w = openWindow();
            TCsvViewerForm& form = *w.form;
            QTest::mouseClick(control<QPushButton>(form, "btnOpenFile1"), Qt::LeftButton);
            QCOMPARE(form.csvFileName1(), statement);
            setOptions(form, options);
            form.move(frame.topLeft());
            // resize sets the client size, so the frame margins are taken off first to make the
            // frame exactly 640 by 480.
            form.resize(frame.size().shrunkBy(form.windowHandle()->frameMargins()));
            QCoreApplication::processEvents();
            // The window has to take this place before the close. Otherwise the comparison after
            // the restart would prove nothing.
            QCOMPARE(form.frameGeometry(), frame);
            for (int c = 0; c < detailWidths.size(); ++c)
                table(form, 1)->setColumnWidth(c, detailWidths[c]);
            // 0x50 is 80. The header table's third column and the monthly table's seventh are set
            // to odd widths, so every LISTVIEW section is checked.
            table(form, 0)->setColumnWidth(2, 0x50);
            table(form, 2)->setColumnWidth(6, 33);
            QVERIFY(form.close());
            // The exit question comes only with closeQuery set, and the empty answer queue lets it
            // pass with Yes.
            QCOMPARE(prompter.questions().size(), options.closeQuery ? 1 : 0);
        }
        // The first window was destroyed at the end of the block, so this is a fresh start that
        // reads the file the first close wrote.
        Window w = openWindow();
        TCsvViewerForm& form = *w.form;
        compareOptions(form, options);
        QCOMPARE(form.frameGeometry(), frame);
        QCOMPARE(form.csvFileName1(), statement);
        // The open dialog's folder follows the folder of the last file.
        QCOMPARE(form.openDialogFolder(), QFileInfo(statement).absolutePath());
        for (int c = 0; c < detailWidths.size(); ++c)
            QCOMPARE(table(form, 1)->columnWidth(c), detailWidths[c]);
        QCOMPARE(table(form, 0)->columnWidth(2), 0x50);
        QCOMPARE(table(form, 2)->columnWidth(6), 33);

        // Closing again without a change writes the same file, the moment of closing aside.
        const QString first = readSettingsText();
        QVERIFY(form.close());
        const QString second = readSettingsText();
        // The regular expression stops at the CR, so only the time of closing is removed and the
        // line break stays.
        auto withoutLastClose = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("LastClose=[^\r]*")));
        };
        QCOMPARE(withoutLastClose(second), withoutLastClose(first));
    }

    void windowStateSurvivesARestart_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("showCmd");
        // State and the matching ShowCmd value expected in the file: 2 and 3 for maximised, 1 and
        // 2 for minimised, 0 and 1 for normal.
        QTest::newRow("maximised") << 2 << 3;
        QTest::newRow("minimised") << 1 << 2;
        QTest::newRow("normal") << 0 << 1;
    }
    void windowStateSurvivesARestart() {
        QFETCH(int, state);
        QFETCH(int, showCmd);
        AnsweringPrompter prompter;
        const QRect frame(workArea().topLeft() + QPoint(60, 70), QSize(500, 400));
        {
            // The first run only stores the normal place.
            Window w = openWindow();
            w->move(frame.topLeft());
            w->resize(frame.size().shrunkBy(w->windowHandle()->frameMargins()));
            QCoreApplication::processEvents();
            QVERIFY(w->close());
        }
        {
            // A window opened at its place and maximised or minimised straight away.
            Window w = openWindow();
            // The second run starts at that place before its state is changed, so the normal
            // rectangle the close stores is known.
            QCOMPARE(w->frameGeometry(), frame);
            if (state == 2)
                w->showMaximized();
            else if (state == 1)
                w->showMinimized();
            QCoreApplication::processEvents();
            QVERIFY(w->close());
        }
        // The file from the second close, written in the maximised, minimised or normal state.
        const QString text = readSettingsText();
        QCOMPARE(storedValue(text, "POSITION", "State"), QString::number(state));
        QCOMPARE(storedValue(text, "POSITION", "ShowCmd"), QString::number(showCmd));
        // Whatever the state, the rectangle is the one the window returns to.
        const QRect stored = frameInWorkspace(frame);
        QCOMPARE(storedValue(text, "POSITION", "Left"), QString::number(stored.left()));
        QCOMPARE(storedValue(text, "POSITION", "Top"), QString::number(stored.top()));
        // Right and Bottom are exclusive, hence the plus one on QRect's inclusive edges.
        QCOMPARE(storedValue(text, "POSITION", "Right"), QString::number(stored.right() + 1));
        QCOMPARE(storedValue(text, "POSITION", "Bottom"), QString::number(stored.bottom() + 1));

        // A third start must restore the state itself, not only the rectangle.
        Window w = openWindow();
        QCOMPARE(bool(w->windowState() & Qt::WindowMaximized), state == 2);
        QCOMPARE(bool(w->windowState() & Qt::WindowMinimized), state == 1);
        if (state == 2)
            QVERIFY(w->geometry().width() > frame.width());
        // Leaving the stored state must return the window to the rectangle kept under it.
        w->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(w->frameGeometry(), frame);
    }

    void placementAsTheUserMayHaveEditedIt_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRect>("frame"); // in workspace coordinates; empty: the default place
        // Right is missing here; Bottom=500 is exclusive, so the expected rectangle's inclusive
        // bottom is 499.
        QTest::newRow("Left without Right") << QStringLiteral("Left=170\r\nTop=90\r\nBottom=500")
                                            << QRect(QPoint(170, 90), QPoint(679, 499));
        // Hexadecimal values are read as numbers: Left 0x20 and Right 0x220 give a width of 0x200;
        // Top 0x10 and Bottom 0x190 give a height of 0x180.
        QTest::newRow("hexadecimal") << QStringLiteral("Left=0x20\r\nTop=0x10\r\nRight=0x220\r\n"
                                                       "Bottom=0x190")
                                     << QRect(0x20, 0x10, 0x200, 0x180);
        // An empty rectangle with its corner at (0,0) selects the default-place branch in the
        // test.
        QTest::newRow("not a number")
            << QStringLiteral("Left=left\r\nTop=\r\nRight=1e3") << QRect();
        // The stored size is 600 by 400, from -30000 to -29400 and from -20000 to -19600. The
        // corner (-1,-1) marks that only the size is checked, and that the window lies in the work
        // area.
        QTest::newRow("off every screen")
            << QStringLiteral("Left=-30000\r\nTop=-20000\r\nRight=-29400\r\nBottom=-19600")
            << QRect(-1, -1, 600, 400); // size kept, placed on the primary screen
        // A width and height of -1 make the size empty, so only the containment in the work area
        // is checked.
        QTest::newRow("absurd numbers")
            << QStringLiteral("Left=-2147483648\r\nTop=2147483647\r\nRight=2147483647\r\n"
                              "Bottom=-2147483648")
            << QRect(-1, -1, -1, -1); // somewhere on the primary screen
        // Larger than the screen: as large as its work area, whose memory a window can hold.
        const QRect whole(QPoint(), workArea().size());
        // A size this large is cut down to the work area's size.
        QTest::newRow("a thousand million pixels")
            << QStringLiteral("Left=0\r\nTop=0\r\nRight=1000000000\r\nBottom=1000000000") << whole;
        QTest::newRow("20000 x 12000")
            << QStringLiteral("Left=30\r\nTop=40\r\nRight=20030\r\nBottom=12040") << whole;
        // The width is 600 (from W-200 to W+400) and the height 500 (from H-100 to H+400). The
        // window is moved back, so it ends at the work area's right and bottom edges, at W-600 and
        // H-500.
        QTest::newRow("past the right and bottom edges")
            << QStringLiteral("Left=%1\r\nTop=%2\r\nRight=%3\r\nBottom=%4")
                   .arg(whole.width() - 200)
                   .arg(whole.height() - 100)
                   .arg(whole.width() + 400)
                   .arg(whole.height() + 400)
            << QRect(whole.width() - 600, whole.height() - 500, 600, 500);
    }
    void placementAsTheUserMayHaveEditedIt() {
        QFETCH(QString, position);
        QFETCH(QRect, frame);
        AnsweringPrompter prompter;
        // Every row shares these lines. Flags, ShowCmd=3 and the odd MaxX and MaxY are there to
        // show what a close does with them.
        writeSettings(
            QStringLiteral("[POSITION]\r\nFlags=2\r\nShowCmd=3\r\nMaxX=-8\r\nMaxY=-9\r\n") +
            position + QStringLiteral("\r\n"));
        Window w = openWindow();
        const QRect area = workArea();
        const QRect shown = frameInWorkspace(w->frameGeometry());
        // The default place uses integer fifths. Example: a work area of 1000 by 750 gives
        // (200,150) to (799,599), inclusive.
        if (frame.isEmpty() && frame.topLeft() != QPoint(-1, -1)) {
            QCOMPARE(shown, QRect(QPoint(area.width() / 5, area.height() / 5),
                                  QPoint(4 * (area.width() / 5) - 1, 4 * (area.height() / 5) - 1)));
        } else if (frame.topLeft() == QPoint(-1, -1)) {
            // Rows marked with the corner (-1,-1) only require the window to lie in the work area,
            // and to keep the size where the row gives one.
            QVERIFY2(QRect(QPoint(), area.size()).contains(shown),
                     qPrintable(QDebug::toString(shown)));
            if (!frame.size().isEmpty())
                QCOMPARE(shown.size(), frame.size());
        } else {
            QCOMPARE(shown, frame);
        }
        // A stored show command has no effect at start-up.
        QCOMPARE(w->windowState() & Qt::WindowMaximized, Qt::WindowStates());

        QVERIFY(w->close());
        const QString text = readSettingsText();
        // Flags and the maximised position have no counterpart here: kept as they were read.
        QCOMPARE(storedValue(text, "POSITION", "Flags"), QStringLiteral("2"));
        QCOMPARE(storedValue(text, "POSITION", "MaxX"), QStringLiteral("-8"));
        QCOMPARE(storedValue(text, "POSITION", "MaxY"), QStringLiteral("-9"));
        // ShowCmd is written from the window's own state at the close, here normal, not from the
        // file.
        QCOMPARE(storedValue(text, "POSITION", "ShowCmd"), QStringLiteral("1"));
        // The written rectangle is the one shown, not the one read; for the adjusted rows these
        // differ.
        QCOMPARE(storedValue(text, "POSITION", "Left"), QString::number(shown.left()));
        QCOMPARE(storedValue(text, "POSITION", "Bottom"), QString::number(shown.bottom() + 1));
    }

    // A placement written at another display scaling keeps its share of the screen: half the
    // work area at twice this scaling is all of it here, all of it at three quarters of this
    // scaling three quarters here.
    void placementFromAnotherScalingKeepsItsShare_data() {
        QTest::addColumn<int>("writtenDpi");
        QTest::addColumn<QRect>("stored"); // in workspace coordinates
        QTest::addColumn<QRect>("expected");
        // The same rounding of 96 times the device pixel ratio as the Dpi the window writes.
        const int here =
            int(std::lround(96 * QGuiApplication::primaryScreen()->devicePixelRatio()));
        const QSize area = workArea().size();
        const QRect whole(QPoint(), area);
        // Half the work area, written at twice this scaling, opens as the whole work area.
        QTest::newRow("twice this scaling") << 2 * here << QRect(QPoint(), area / 2) << whole;
        // Integer arithmetic: a scaling of 144 gives 108 here. The whole area stored at that
        // scaling opens as three quarters of it.
        QTest::newRow("three quarters of this scaling")
            << here * 3 / 4 << whole << QRect(QPoint(), area * 3 / 4);
        // At the same scaling the rectangle is used as stored, its offset included.
        QTest::newRow("this scaling")
            << here << QRect(QPoint(40, 30), area * 3 / 4) << QRect(QPoint(40, 30), area * 3 / 4);
    }
    void placementFromAnotherScalingKeepsItsShare() {
        QFETCH(int, writtenDpi);
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        AnsweringPrompter prompter;
        // Right and Bottom are written exclusive, as left plus width and top plus height.
        writeSettings(QStringLiteral("[POSITION]\r\nLeft=%1\r\nTop=%2\r\nRight=%3\r\nBottom=%4\r\n"
                                     "Dpi=%5\r\n")
                          .arg(stored.left())
                          .arg(stored.top())
                          .arg(stored.left() + stored.width())
                          .arg(stored.top() + stored.height())
                          .arg(writtenDpi));
        Window w = openWindow();
        QCOMPARE(frameInWorkspace(w->frameGeometry()), expected);
    }

    // A file larger than the program ever writes is not read (it would hold up the start and
    // the memory): it is set aside beside the new one, the user hears of it once, and the
    // window starts as on a first start.
    void aSettingsFileTooLargeIsSetAsideAndTheUserToldOnce() {
        // If the file were read, Caption1=0 would select the second caption and the huge Right
        // would widen the window. The checks below show that neither happens.
        QByteArray bytes = "[OPTION]\r\nCaption1=0\r\n[POSITION]\r\nLeft=0\r\nRight=1000000000\r\n";
        // Numbered junk keys are added until the file is strictly larger than the limit, since the
        // loop runs while the size is at or below it.
        while (bytes.size() <= qsizetype(shell::SettingsFileLimit))
            bytes += "junk" + QByteArray::number(bytes.size()) + "=x\r\n";
        writeBytes(settingsPath(), bytes);
        const QString setAside = settingsPath() + QStringLiteral(".bad");
        // An older set-aside file exists already and has to be replaced by the new one.
        writeBytes(setAside, "an older one");
        {
            AnsweringPrompter prompter;
            Window w = openWindow();
            // One message: it starts with the fixed text and ends with the set-aside path on a
            // line of its own.
            QCOMPARE(prompter.messages().size(), 1);
            QVERIFY2(prompter.messages().front().startsWith(
                         QStringLiteral("設定ファイルが大きすぎるので")) &&
                         prompter.messages().front().endsWith(u'\n' + setAside),
                     qPrintable(prompter.messages().front()));
            // The first caption is still on, so nothing of the file was applied.
            QVERIFY(control<QRadioButton>(*w.form, "rbCaption1")->isChecked());
            QVERIFY(w->frameGeometry().width() <= workArea().width());
            QVERIFY(w->close());
        }
        // The set-aside file holds exactly the oversized bytes; the older one is overwritten.
        QCOMPARE(readBytes(setAside), bytes);
        // The close writes a fresh file of ordinary size in the usual place.
        QVERIFY(readBytes(settingsPath()).size() < 4096);
        AnsweringPrompter prompter;
        Window w = openWindow();
        // The user is told only once: the oversized file is gone, so the second start reads the
        // new file silently.
        QCOMPARE(prompter.messages(), QStringList());
    }

    void optionsAsTheUserMayHaveEditedThem() {
        AnsweringPrompter prompter;
        // The section and two keys are in lower or upper case, the values are hexadecimal, out of
        // range or words, and the ListView1 widths include negative, non-numeric and zero values.
        writeSettings(QStringLiteral("[option]\r\n"
                                     "colorAlterItem=1\r\nCOLORGRIDLINE=1\r\nStyleIndex=9\r\n"
                                     "Caption1=0x0\r\nShowTop=7\r\nSaveStatus=yes\r\n"
                                     "[ListView1]\r\nWidth0=0x50\r\nWidth1=-3\r\nWidth2=abc\r\n"
                                     "Width3=0\r\n"));
        Window w = openWindow();
        TCsvViewerForm& form = *w.form;
        // The colouring options exclude each other: the later key wins.
        QVERIFY(control<QCheckBox>(form, "cbGridLine1")->isChecked());
        QVERIFY(!control<QCheckBox>(form, "cbAlterItem1")->isChecked());
        // "0x0" is a number, zero; any other number is true; a word is no number.
        QVERIFY(control<QRadioButton>(form, "rbCaption2")->isChecked());
        QVERIFY(control<QRadioButton>(form, "rbShowTop1")->isChecked());
        QVERIFY(control<QCheckBox>(form, "cbSaveStatus1")->isChecked());
        // An index without an entry selects none.
        QVERIFY(control<QListWidget>(form, "ListBox1")->selectedItems().isEmpty());

        // Width0=0x50 gives 80. A negative width and a word fall back to the defaults. Zero is
        // kept and hides the column, and Width4, which is missing, takes its default.
        auto* detail = static_cast<ui::ReportView*>(table(form, 1));
        const std::vector<int> defaults = detail->defaultColumnWidths(detail->viewport()->width());
        QCOMPARE(detail->columnWidth(0), 80);
        QCOMPARE(detail->columnWidth(1), defaults[1]); // no width is negative
        QCOMPARE(detail->columnWidth(2), defaults[2]);
        QCOMPARE(detail->columnWidth(3), 0);
        QCOMPARE(detail->columnWidth(4), defaults[4]);
        // The default width is kept, so it can be compared with what the close writes.
        const int share = defaults[1];

        QVERIFY(form.close());
        const QString text = readSettingsText();
        // The close writes every value in normal form: StyleIndex -1 for no selection, 0 for the
        // colouring that lost, and keys in their usual case.
        QCOMPARE(storedValue(text, "OPTION", "StyleIndex"), QStringLiteral("-1"));
        QCOMPARE(storedValue(text, "OPTION", "ColorAlterItem"), QStringLiteral("0"));
        QCOMPARE(storedValue(text, "OPTION", "ColorGridLine"), QStringLiteral("1"));
        QCOMPARE(storedValue(text, "OPTION", "Caption1"), QStringLiteral("0"));
        QCOMPARE(storedValue(text, "LISTVIEW1", "Width0"), QStringLiteral("80"));
        QCOMPARE(storedValue(text, "LISTVIEW1", "Width1"), QString::number(share));
        // The lower-case sections are not kept apart: only the six usual sections, in their usual
        // order.
        QCOMPARE(sectionsOf(text), (QStringList{"[PROGRAM]", "[POSITION]", "[OPTION]",
                                                "[LISTVIEW0]", "[LISTVIEW1]", "[LISTVIEW2]"}));
    }

    void anExistingFileKeepsItsEncoding_data() {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("codec"); // how the rest of the file is stored
        // The mark that begins the file; the codec names how the rest is stored.
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") << "utf-8";
        QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFE") << "utf-16le";
        QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF") << "utf-16be";
        // No mark means the ANSI code page.
        QTest::newRow("ANSI code page") << QByteArray() << "cp932";
    }
    void anExistingFileKeepsItsEncoding() {
        QFETCH(QByteArray, mark);
        QFETCH(QString, codec);
        // UTF-8 and the ANSI code page use existing encoders. For UTF-16, each code unit is split
        // into its high and low byte and written in the row's byte order.
        auto encode = [&](const QString& text) {
            if (codec == QLatin1String("utf-8"))
                return text.toUtf8();
            if (codec == QLatin1String("cp932")) {
                const std::string bytes = shell::encodeAnsi(text.toStdU16String());
                return QByteArray(bytes.data(), qsizetype(bytes.size()));
            }
            QByteArray bytes;
            for (const QChar c : text) {
                // The high byte is the unit shifted right by eight; the low byte is the unit
                // masked with 0xFF.
                const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
                bytes += codec == QLatin1String("utf-16le")
                             ? QByteArray{&lo, 1} + QByteArray{&hi, 1}
                             : QByteArray{&hi, 1} + QByteArray{&lo, 1};
            }
            return bytes;
        };
        // A path with non-ASCII characters and full-width brackets, which only a correct round
        // trip keeps.
        const QString name = QStringLiteral("/home/利用者/明細表（2024年）.csv");
        writeBytes(settingsPath(), mark + encode(QStringLiteral("[OPTION]\r\nLastOpenFileName=") +
                                                 name + QStringLiteral("\r\n")));
        AnsweringPrompter prompter;
        Window w = openWindow();
        QCOMPARE(w->csvFileName1(), name);
        // The open dialog's folder is the stored file's folder.
        QCOMPARE(w->openDialogFolder(), QStringLiteral("/home/利用者"));
        // The encoding is the one read at the start: the close does not read the file again,
        // whatever it has become meanwhile.
        writeBytes(settingsPath(), QByteArray(int(shell::SettingsFileLimit) * 2, 'x'));
        QVERIFY(w->close());
        // No set-aside file: the close did not look at what the file had become.
        QVERIFY(!QFile::exists(settingsPath() + QStringLiteral(".bad")));

        const QByteArray bytes = readBytes(settingsPath());
        // The mark read at the start is written again, and the text after it uses the same
        // encoding.
        QVERIFY(bytes.startsWith(mark));
        QVERIFY(bytes.contains(
            encode(QStringLiteral("\r\nLastOpenFileName=") + name + QStringLiteral("\r\n"))));
        QVERIFY(bytes.contains(encode(QStringLiteral("[LISTVIEW2]\r\n"))));
    }

    void withoutSavingTheStateOnlyProgramIsWritten() {
        AnsweringPrompter prompter;
        writeSettings(
            QStringLiteral("[OPTION]\r\nCaption1=0\r\nStyleIndex=2\r\n[EXTRA]\r\nKey=1\r\n"));
        {
            Window w = openWindow();
            auto* save = control<QCheckBox>(*w.form, "cbSaveStatus1");
            // Page 0 is made current, so the checkbox is visible and takes the click, which lands
            // 8 pixels from its left edge, halfway down.
            control<QTabWidget>(*w.form, "PageControl0")->setCurrentIndex(0);
            QVERIFY(save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
            QVERIFY(!save->isChecked());
            QVERIFY(w->close());
        }
        const QString text = readSettingsText();
        // Only PROGRAM is written. OPTION and the unknown EXTRA section from the old file are
        // dropped.
        QCOMPARE(sectionsOf(text), QStringList{"[PROGRAM]"});
        // Seven CRLFs: the header, five keys and the blank line that ends the section.
        QCOMPARE(text.count(QStringLiteral("\r\n")), 7);

        Window w = openWindow();
        // With no OPTION section left, the next start shows every default and the desktop as the
        // dialog's folder.
        compareOptions(*w.form, OptionSet{});
        QCOMPARE(w->openDialogFolder(), desktopFolder());
    }

    void theExitQuestion_data() {
        QTest::addColumn<bool>("asking");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("closes");
        // The No queued here is never used, because no question is asked.
        QTest::newRow("not asked") << false << QMessageBox::No << true;
        QTest::newRow("yes") << true << QMessageBox::Yes << true;
        QTest::newRow("no") << true << QMessageBox::No << false;
    }
    void theExitQuestion() {
        QFETCH(bool, asking);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, closes);
        AnsweringPrompter prompter;
        // One answer per row. The no row consumes it, and the second close then gets Yes from the
        // empty queue.
        prompter.answers << answer;
        Window w = openWindow();
        auto* ask = control<QCheckBox>(*w.form, "cbCloseQuery1");
        control<QTabWidget>(*w.form, "PageControl0")->setCurrentIndex(0);
        QVERIFY(ask->isEnabled());
        if (asking)
            QTest::mouseClick(ask, Qt::LeftButton, {}, QPoint(8, ask->height() / 2));
        QCOMPARE(ask->isChecked(), asking);
        // The temporary page exists while the window is open. Whether it survives shows whether
        // the close went through.
        const QString page = w->tempHtmlFileName1();
        QVERIFY(QFile::exists(page));

        QCOMPARE(w->close(), closes);
        QCOMPARE(prompter.questions(),
                 asking ? QStringList{QStringLiteral("終了してよいですか？")} : QStringList{});
        // The question offers just Yes and No.
        if (asking)
            QCOMPARE(prompter.offered, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(w->isVisible(), !closes);
        // Settings are written only when the close goes through; a refused close writes nothing.
        QCOMPARE(QFile::exists(settingsPath()), closes);
        QCOMPARE(QFile::exists(page), !closes);
        // After a refusal, a second close asks again, and the empty queue answers Yes.
        if (!closes) {
            // Asked again at the next close.
            QVERIFY(w->close());
            QCOMPARE(prompter.questions().size(), 2);
            QVERIFY(QFile::exists(settingsPath()));
        }
    }

    void theSessionsEndSkipsTheQuestion() {
        AnsweringPrompter prompter;
        // Two No answers are queued; if either were used, the window would stay open when it
        // should not.
        prompter.answers << QMessageBox::No << QMessageBox::No;
        writeSettings(QStringLiteral("[OPTION]\r\nCloseQuery=1\r\n"));
        Window w = openWindow();
        QVERIFY(control<QCheckBox>(*w.form, "cbCloseQuery1")->isChecked());
        const QString page = w->tempHtmlFileName1();

        // The query agrees without asking. It still writes the settings with CloseQuery kept at 1
        // and wipes the page, yet it leaves the window open.
        QVERIFY(w->WMQueryEndSession());
        QVERIFY(prompter.questions().isEmpty());
        QVERIFY(w->isVisible()); // the session manager ends the program, not the query
        QCOMPARE(storedValue(readSettingsText(), "OPTION", "CloseQuery"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(page));
        // The session's end asks the application to quit; the window closes asking nothing.
        QFile::remove(settingsPath());
        // sendEvent delivers Quit at once to the application object, so the window is closed
        // before the next line runs.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QVERIFY(!w->isVisible());
        QVERIFY(prompter.questions().isEmpty());
        QCOMPARE(storedValue(readSettingsText(), "OPTION", "CloseQuery"), QStringLiteral("1"));
    }

    void aCancelledLogoutLeavesTheQuestionInPlace() {
        AnsweringPrompter prompter;
        // The first close gets No and stays open; the second gets Yes.
        prompter.answers << QMessageBox::No << QMessageBox::Yes;
        writeSettings(QStringLiteral("[OPTION]\r\nCloseQuery=1\r\n"));
        Window w = openWindow();

        QVERIFY(w->WMQueryEndSession());
        QVERIFY(prompter.questions().isEmpty());
        // The user cancels the logout and goes on; a later close asks as any other does.
        QVERIFY(!w->close());
        QCOMPARE(prompter.questions(), QStringList{QStringLiteral("終了してよいですか？")});
        QVERIFY(w->isVisible());
        QVERIFY(w->close());
        QCOMPARE(prompter.questions().size(), 2);
    }

    void theSystemsEndClosesWithoutQuestionsOrMessages() {
        // Even a settings file that cannot be written holds nothing up.
        AnsweringPrompter prompter;
        writeSettings(QStringLiteral("[OPTION]\r\nCloseQuery=1\r\n"));
        Window w = openWindow();
        QVERIFY(control<QCheckBox>(*w.form, "cbCloseQuery1")->isChecked());
        const QString page = w->tempHtmlFileName1();
        // A folder where the file should be: the save cannot replace it.
        QVERIFY(QFile::remove(settingsPath()));
        QVERIFY(QDir().mkpath(settingsPath()));

        // Closes without the exit question and without reporting the failed save.
        w->closeForSystemEnd();
        // The folder has to be removed before the checks, since a later failure would otherwise
        // leave it behind.
        QVERIFY(QDir(settingsPath()).removeRecursively());
        QVERIFY(!w->isVisible());
        QVERIFY(prompter.questions().isEmpty());
        QVERIFY(prompter.messages().isEmpty());
        QVERIFY(!QFile::exists(page));
    }

    void temporaryFilesAreMadePrivateAndWipedAtClose() {
        AnsweringPrompter prompter;
        Window w = openWindow();
        const QString page = w->tempHtmlFileName1();
        const QString icon = w->tempIconFileName1();
        const QFileInfo info(page);
        QCOMPARE(info.absolutePath(), tempFolder());
        // The page takes a name of the form tmp, some characters, .html, in the temporary folder.
        QVERIFY2(QRegularExpression(QStringLiteral("^tmp[^/]+\\.html$"))
                     .match(info.fileName())
                     .hasMatch(),
                 qPrintable(page));
        // The icon shares the page's name with ".ico" in place of ".html".
        QCOMPARE(icon, page.chopped(5) + QStringLiteral(".ico"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(page).constData(), &st), 0);
        // Only the owner may read and write the page, and it starts empty.
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(st.st_size, 0);
        // The new file took the page's name: no .tmp is left.
        QCOMPARE(QDir(tempFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files),
                 QStringList());

        // What the print view leaves; a second name for the page shows what became of its bytes.
        // The page is UTF-8 with a byte-order mark.
        writeBytes(page, QByteArray("\xEF\xBB\xBF"
                                    "ab\r\n") +
                             QStringLiteral("漢字").toUtf8() + "\r\n\r\nxyz");
        // The size is given, so the zero bytes are kept in the icon.
        writeBytes(icon, QByteArray("\0\0\1\0", 4));
        // A hard link shares the page's data. After the page's name is deleted, the link still
        // shows what the close wrote into those bytes.
        const QString witness = tempFolder() + QStringLiteral("/witness");
        QCOMPARE(
            ::link(QFile::encodeName(page).constData(), QFile::encodeName(witness).constData()), 0);

        QVERIFY(w->close());
        QCOMPARE(prompter.messages(), QStringList{});
        QVERIFY(!QFile::exists(page));
        QVERIFY(!QFile::exists(icon));
        // The close overwrote every character with '?' and kept the mark and the line breaks. "ab"
        // gives two, the two kanji give two, and "xyz" three; a CRLF is added after the last line.
        QCOMPARE(readBytes(witness), QByteArray("\xEF\xBB\xBF??\r\n??\r\n\r\n???\r\n"));
    }

    // The window never stays open over it, but the user hears once that the page's text
    // could not be overwritten.
    void aPageThatCannotBeWipedIsReportedAsTheWindowCloses() {
        AnsweringPrompter prompter;
        Window w = openWindow();
        const QString page = w->tempHtmlFileName1();
        // A folder in the page's place can be neither overwritten nor deleted as a file.
        QVERIFY(QFile::remove(page));
        QVERIFY(QDir().mkdir(page));
        // The close still goes through.
        QVERIFY(w->close());
        // A single message: the fixed text, then the page's path on its own line.
        QCOMPARE(
            prompter.messages(),
            QStringList{QStringLiteral("印刷用表示の一時ファイルを上書き・削除できませんでした\n") +
                        page});
        // The folder is left where it was, and is removed here so later tests do not meet it.
        QVERIFY(QFileInfo(page).isDir());
        QDir(page).removeRecursively();
    }

    // Fitting widths into a table: the room beyond each column's need gives way first.
    void fittingWidthsGivesUpTheRoomBeyondTheNeedsFirst_data() {
        QTest::addColumn<std::vector<int>>("widths");
        QTest::addColumn<std::vector<int>>("needs");
        QTest::addColumn<int>("room");
        QTest::addColumn<std::vector<int>>("expected");
        // The total of 200 fits into 300, so nothing changes.
        QTest::newRow("they fit") << std::vector<int>{100, 100} << std::vector<int>{50, 50} << 300
                                  << std::vector<int>{100, 100};
        // 600 into 450: 300 is needed, the 300 beyond it becomes 150.
        QTest::newRow("the needs fit") << std::vector<int>{200, 100, 300} << std::vector<int>{150, 100, 50}
                                       << 450 << std::vector<int>{175, 100, 175};
        // A column narrower than its need keeps what it has.
        QTest::newRow("one already short") << std::vector<int>{40, 400} << std::vector<int>{80, 100} << 240
                                           << std::vector<int>{40, 200};
        // The needs alone, 300, exceed the room of 200, so each column shrinks to 100 and the
        // total equals the room.
        QTest::newRow("the needs do not fit") << std::vector<int>{200, 200} << std::vector<int>{150, 150}
                                              << 200 << std::vector<int>{100, 100};
    }
    // The second row traced: the needs total 300 and the room beyond them is 50, 0 and 250, also
    // 300. Halving that room to 150 gives 25, 0 and 125, so the widths become 175, 100 and 175.
    void fittingWidthsGivesUpTheRoomBeyondTheNeedsFirst() {
        QFETCH(std::vector<int>, widths);
        QFETCH(std::vector<int>, needs);
        QFETCH(int, room);
        QFETCH(std::vector<int>, expected);
        QCOMPARE(ui::fitToRoom(widths, needs, room), expected);
    }

    // Widths written at another display scaling keep their shares and fit the table, which
    // the window may not have grown with; written at this one, they stay as they were.
    void widthsFromAnotherScalingFitTheTable_data() {
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<bool>("fitted");
        // The same rounding of the scaling as the Dpi key the window writes.
        const int here = int(std::lround(96 * QGuiApplication::primaryScreen()->devicePixelRatio()));
        QTest::newRow("written at twice this scaling") << QString::number(2 * here) << true;
        QTest::newRow("written at this scaling") << QString::number(here) << false;
        // An empty string writes no POSITION section, as in a file from before Dpi was stored.
        QTest::newRow("an older file, no scaling") << QString() << false;
    }
    void widthsFromAnotherScalingFitTheTable() {
        QFETCH(QString, dpi);
        QFETCH(bool, fitted);
        // A Dpi key is written only when the row gives one.
        QString stored = dpi.isEmpty() ? QString() : QStringLiteral("[POSITION]\r\nDpi=%1\r\n").arg(dpi);
        // Seven columns of 800 pixels: wider than any window at either scaling.
        for (const char* section : {"[LISTVIEW1]", "[LISTVIEW2]"}) {
            // The same seven widths go to the detail table and the monthly table.
            stored += QLatin1String(section) + QStringLiteral("\r\n");
            for (int c = 0; c < 7; ++c)
                stored += QStringLiteral("Width%1=800\r\n").arg(c);
        }
        writeSettings(stored);
        Window w = openWindow();
        // Each table's tab is made current, so the table is shown and its fitted widths can be
        // measured.
        auto* pages = control<QTabWidget>(*w.form, "PageControl1");
        for (const int t : {1, 2}) {
            pages->setCurrentIndex(t - 1);
            QCoreApplication::processEvents();
            auto* view = static_cast<ui::ReportView*>(table(*w.form, t));
            // Waits until the table is visible, within QTRY's timeout.
            QTRY_VERIFY(view->isVisible());
            int total = 0;
            for (int c = 0; c < 7; ++c)
                total += view->columnWidth(c);
            if (fitted) {
                QVERIFY2(total <= view->viewport()->width(),
                         qPrintable(QStringLiteral("table %1: %2 in %3").arg(t).arg(total).arg(view->viewport()->width())));
                // A horizontal scroll bar can disappear after a delay, so the check is retried.
                QTRY_VERIFY(!view->horizontalScrollBar()->isVisible());
            } else {
                for (int c = 0; c < 7; ++c)
                    QCOMPARE(view->columnWidth(c), int(std::lround(800 / w.form->devicePixelRatioF())));
            }
        }
    }

    // "最新行↓を表示": the newest row is wholly in view once the window is on screen, however
    // the statement came in, and whatever size the table takes before it is first painted.
    void theNewestRowIsInViewAfterEveryKindOfLoad_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("commandLine");
        const QString showBottom = QStringLiteral("[OPTION]\r\nShowTop=0\r\n");
        // Columns wider than the window bring a horizontal scroll bar along.
        QString wide = QStringLiteral("[LISTVIEW1]\r\n");
        for (int c = 0; c < 7; ++c)
            wide += QStringLiteral("Width%1=400\r\n").arg(c);
        // State=2 makes the window start maximised.
        const QString maximised = QStringLiteral("[POSITION]\r\nState=2\r\n");
        // Four rows for each way of loading: command line and open dialog.
        for (const bool commandLine : {true, false}) {
            const char* how = commandLine ? "command line" : "open dialog";
            QTest::addRow("%s", how) << showBottom << commandLine;
            QTest::addRow("%s, wide columns", how) << showBottom + wide << commandLine;
            QTest::addRow("%s, maximised", how) << showBottom + maximised << commandLine;
            // Columns that just fill the empty table: the rows' scroll bar brings a horizontal
            // one along once the window is on screen.
            QTest::addRow("%s, columns filling the table", how)
                << showBottom + QStringLiteral("%FILL%") << commandLine;
        }
    }
    void theNewestRowIsInViewAfterEveryKindOfLoad() {
        QFETCH(QString, stored);
        QFETCH(bool, commandLine);
        if (stored.contains(QStringLiteral("%FILL%"))) {
            int client = 0;
            {
                // The probe window is opened and closed only to measure the detail table's width.
                // Its close writes a settings file, which writeSettings then replaces.
                Window probe = openWindow();
                client = table(*probe.form, 1)->viewport()->width();
            }
            QString keys = QStringLiteral("[LISTVIEW1]\r\n");
            // The first six columns get a seventh of the width each and the last gets the rest, so
            // the widths add up exactly. Example: 703 gives six of 100 and one of 103.
            for (int c = 0; c < 7; ++c)
                keys += QStringLiteral("Width%1=%2\r\n")
                            .arg(c)
                            .arg(c < 6 ? client / 7 : client - 6 * (client / 7));
            stored.replace(QStringLiteral("%FILL%"), keys);
        }
        writeSettings(stored);
        AnsweringPrompter prompter;
        QTemporaryDir dir;
        // Three hundred records, more than the table can show at once.
        const QString path = writeStatement(dir, "many.csv", manyRecordStatement(300));
        if (!commandLine)
            prompter.openAnswers.append(path);

        // On the command line the statement is loaded while the window is made; through the
        // dialog, only after the window is on screen.
        Window w = makeWindow(commandLine ? QStringList{path} : QStringList{}, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        if (!commandLine)
            w->btnOpenFile1Click();
        QCoreApplication::processEvents();

        QTableView* detail = table(*w.form, 1);
        const int last = detail->model()->rowCount() - 1;
        QCOMPARE(last, 299);
        // The last record is the current row.
        QCOMPARE(detail->currentIndex().row(), last);
        const QRect row = detail->visualRect(detail->model()->index(last, 0));
        // The row's full height must lie in the viewport. The one-pixel-wide strip at x 0 leaves
        // any horizontal scroll out of the check.
        QVERIFY2(detail->viewport()->rect().contains(QRect(0, row.top(), 1, row.height())),
                 qPrintable(QStringLiteral("row %1..%2, viewport height %3")
                                .arg(row.top())
                                .arg(row.bottom())
                                .arg(detail->viewport()->height())));
        QCOMPARE(prompter.messages(), QStringList{});
        // The close's result is not checked here.
        w->close();
    }

    void temporaryPageWhenNoNewFileCanBeMade() {
        AnsweringPrompter prompter;
        // TMPDIR names a folder that does not exist; init sets it back before the next test.
        qputenv("TMPDIR", (tempFolder() + QStringLiteral("/missing")).toUtf8());
        Window w = openWindow();
        // With no new file possible, the page takes the executable's base name in that folder, and
        // the icon takes the same name with ".ico".
        const QString fallback = tempFolder() + QStringLiteral("/missing/") + executableBaseName() +
                                 QStringLiteral(".html");
        QCOMPARE(w->tempHtmlFileName1(), fallback);
        QCOMPARE(w->tempIconFileName1(), fallback.chopped(5) + QStringLiteral(".ico"));
        QVERIFY(w->close());
    }

    void theLastFileAndTheDialogsFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("folder"); // empty: the desktop
        QTest::newRow("a file") << QStringLiteral("/data/明細/2024.csv")
                                << QStringLiteral("/data/明細");
        // A file at the root gives "/" as its folder.
        QTest::newRow("at the root") << QStringLiteral("/2024.csv") << QStringLiteral("/");
        // A bare file name gives no folder, so the desktop is used.
        QTest::newRow("no folder") << QStringLiteral("2024.csv") << QString();
        QTest::newRow("empty") << QString() << QString();
        // A control character or tab in the path leaves no usable folder, though the name itself
        // is kept.
        QTest::newRow("control character")
            << QStringLiteral("/data/a\u0001b/2024.csv") << QString();
        QTest::newRow("tab") << QStringLiteral("/data/a\tb/2024.csv") << QString();
        // A name of 5000 characters leaves no usable folder either.
        QTest::newRow("longer than any path")
            << QStringLiteral("/data/") + QString(5000, u'x') + QStringLiteral(".csv") << QString();
    }
    void theLastFileAndTheDialogsFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, folder);
        AnsweringPrompter prompter;
        writeSettings(QStringLiteral("[OPTION]\r\nLastOpenFileName=") + stored +
                      QStringLiteral("\r\n"));
        Window w = openWindow();
        TCsvViewerForm& form = *w.form;
        // Start-up went through: the columns are there and the last file is as stored.
        QCOMPARE(table(form, 1)->model()->columnCount(), 7);
        QVERIFY(!form.tempHtmlFileName1().isEmpty());
        QCOMPARE(form.csvFileName1(), stored);
        const QString expectedFolder = folder.isEmpty() ? desktopFolder() : folder;
        QCOMPARE(form.openDialogFolder(), expectedFolder);
        // The scripted open dialog records the folder it was given as the prompt's text.
        QTest::mouseClick(control<QPushButton>(form, "btnOpenFile1"), Qt::LeftButton);
        // One prompt only, the open dialog: no question or message came before it.
        QCOMPARE(prompter.prompts.size(), std::size_t(1));
        QCOMPARE(prompter.prompts.front().text, expectedFolder);
        QVERIFY(form.close());
        // The stored name is written back as it was read, even where it gave no folder.
        QCOMPARE(storedValue(readSettingsText(), "OPTION", "LastOpenFileName"), stored);
    }

    // A file name may hold line breaks; written raw, the rest of it would read as keys and
    // sections of their own at the next start.
    void aFileNameWithLineBreaksCannotAddKeysOrSections_data() {
        QTest::addColumn<QString>("name");
        // Each name tries to smuggle in a section or key after a line break of one kind.
        QTest::newRow("CR LF") << QStringLiteral("a\r\n[OPTION]\r\nSaveStatus=0\r\nb.csv");
        QTest::newRow("LF") << QStringLiteral("a\n[LISTVIEW1]\nWidth0=1\n.csv");
        QTest::newRow("CR") << QStringLiteral("a\rShowTop=0\r.csv");
    }
    void aFileNameWithLineBreaksCannotAddKeysOrSections() {
        QFETCH(QString, name);
        AnsweringPrompter prompter;
        const QTemporaryDir dir;
        const QString path = writeStatement(dir, name, fiveRecordStatement());
        // writeStatement returns an empty path when the name cannot be made, which would make the
        // test meaningless.
        QVERIFY(!path.isEmpty());
        {
            Window w = openWindow();
            // Set after the window is made, so only the click consumes it.
            prompter.openAnswers = {path};
            QTest::mouseClick(control<QPushButton>(*w.form, "btnOpenFile1"), Qt::LeftButton);
            // The statement loads normally in spite of its name.
            QCOMPARE(table(*w.form, 1)->model()->rowCount(), 5);
            QVERIFY(w->close());
        }
        const QString text = readSettingsText();
        QCOMPARE(sectionsOf(text),
                 QStringList({"[PROGRAM]", "[POSITION]", "[OPTION]", "[LISTVIEW0]", "[LISTVIEW1]",
                              "[LISTVIEW2]"}));
        // A name with a line break is written as an empty value.
        QCOMPARE(storedValue(text, "OPTION", "LastOpenFileName"), QString(""));
        QCOMPARE(storedValue(text, "OPTION", "SaveStatus"), QStringLiteral("1"));
        QCOMPARE(storedValue(text, "OPTION", "ShowTop"), QStringLiteral("1"));
        // One SaveStatus and three Width0 keys, one per LISTVIEW section: the name added none of
        // its own.
        QCOMPARE(text.count(QStringLiteral("SaveStatus=")), 1);
        QCOMPARE(text.count(QStringLiteral("Width0=")), 3);

        // The next start reads every option as it was saved, and no last file.
        Window again = openWindow();
        QVERIFY(control<QCheckBox>(*again.form, "cbSaveStatus1")->isChecked());
        QVERIFY(control<QRadioButton>(*again.form, "rbShowTop1")->isChecked());
        QCOMPARE(again->csvFileName1(), QString());
        QVERIFY(again->close());
    }

    void aSettingsFileThatCannotBeWrittenLetsTheUserChoose() {
        AnsweringPrompter prompter;
        // No keeps the window open; Yes then closes it without saving.
        prompter.answers << QMessageBox::No << QMessageBox::Yes;
        // A folder where the file should be: the save cannot replace it.
        QDir().mkpath(settingsPath());
        Window w = openWindow();
        const QString page = w->tempHtmlFileName1();
        // The question names the settings path and the reason, and asks whether to close without
        // saving. No leaves the window and its page in place.
        QVERIFY(!w->close());
        QCOMPARE(prompter.questions().size(), 1);
        QVERIFY(prompter.questions().first().contains(settingsPath()));
        QVERIFY(prompter.questions().first().contains(
            QStringLiteral("\n同じ名前のフォルダーがあるので書き込めません")));
        QVERIFY(prompter.questions().first().endsWith(
            QStringLiteral("設定を保存せずに終了しますか？")));
        QVERIFY(w->isVisible());
        QVERIFY(QFile::exists(page));
        // After the Yes, the page is wiped and the folder stays untouched.
        QVERIFY(w->close());
        QCOMPARE(prompter.questions().size(), 2);
        QVERIFY(!QFile::exists(page));
        QVERIFY(QFileInfo(settingsPath()).isDir());
        QDir(settingsPath()).removeRecursively();
    }

    void whenTheFolderCannotBeMadeTheFileGoesBesideTheProgram() {
        AnsweringPrompter prompter;
        // A file where the configuration folder should be: no folder can be made in it.
        QDir(configFolder()).removeRecursively();
        // A plain file takes the configuration folder's place, so no folder can be made under it.
        writeBytes(configFolder(), "not a folder");
        {
            Window w = openWindow();
            // The second caption marks the written file: Caption1=0.
            control<QRadioButton>(*w.form, "rbCaption2")->setChecked(true);
            QVERIFY(w->close());
        }
        const QByteArray bytes = readBytes(fallbackSettingsPath());
        QVERIFY(!bytes.isEmpty());
        const QString text = QString::fromLatin1(bytes);
        // The file beside the program names itself as IniFile.
        QCOMPARE(storedValue(text, "PROGRAM", "IniFile"), fallbackSettingsPath());
        QCOMPARE(storedValue(text, "OPTION", "Caption1"), QStringLiteral("0"));
        // It is never read.
        Window w = openWindow();
        // The next start ignores the file beside the program and shows the first caption again.
        QVERIFY(control<QRadioButton>(*w.form, "rbCaption1")->isChecked());
        QVERIFY(w->close());
    }
};

int main(int argc, char** argv) {
    // Nothing of the user's own configuration or temporary folder is touched.
    QByteArray root = QByteArray("/tmp/hoshizora-settings-window-XXXXXX");
    // mkdtemp fills in the X characters in place and makes the folder. If it fails, the run ends
    // with 2 before any test.
    if (!::mkdtemp(root.data()))
        return 2;
    g_root = QString::fromLocal8Bit(root);
    // Set before the application object exists, so the window sees these folders from its first
    // start; init sets them again before each test.
    qputenv("XDG_CONFIG_HOME", (g_root + QStringLiteral("/config")).toUtf8());
    qputenv("TMPDIR", (g_root + QStringLiteral("/tmp")).toUtf8());
    QDir().mkpath(g_root + QStringLiteral("/tmp"));
    int result = 0;
    {
        // The application and the test object are destroyed at the end of the block, before their
        // folder is removed.
        ui::Application app(argc, argv);
        SettingsWindowTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    // Removes every folder and file the run made under its root.
    QDir(g_root).removeRecursively();
    return result;
}

#include "settings_window_test.moc"
