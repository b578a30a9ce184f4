// The help tab: its five buttons, the version box and its look, and the Ukraine clock read
// through real time zones.
#include "printview/program_info.h"
#include "support/ukraine_time.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/support_tab.h"
#include "ui/theme.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace testing_ui;

namespace {

// Creates or truncates the file and writes four bytes; true only when the open and the whole write
// succeed, so the caller's QVERIFY catches a file that could not be made.
bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("help") == 4;
}

// Milliseconds since the epoch for a UTC calendar time, with seconds and milliseconds defaulting
// to zero; utcMs(2026, 3, 29, 1, 0) is 01:00:00.000 UTC on 29 March 2026.
qint64 utcMs(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

// Each test gets a fresh window and prompter from init, and every document the form would open is
// recorded in m_opened rather than handed to the system, so tests compare the targets as strings.
class SupportTabTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. The opener is replaced after the window is built, so any help-tab
    // click that opens something only appends its target to m_opened.
    void init() {
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_window = makeWindow();
        m_opened.clear();
        form().setDocumentOpener([this](const QString& target) { m_opened << target; });
    }
    // Runs after every test: the window is dropped before the prompter, and the startup theme is
    // put back so a theme applied by versionBoxLinesAndLook does not carry into later tests.
    void cleanup() {
        m_window = {};
        m_prompter.reset();
        ui::applyTheme(ui::StartupTheme);
    }

    // The caption order fixes the indices used by click(): 0 help file, 1 version box, 3 support
    // page, 4 home site.
    void buttonsHaveCaptionsAndHandCursor() {
        const auto buttons = helpButtons();
        QCOMPARE(int(buttons.size()), 5);
        const QStringList captions = {QStringLiteral("ヘルプファイル"),
                                      QStringLiteral("バージョン情報"),
                                      QStringLiteral("プロパティ情報"), QStringLiteral("開発支援"),
                                      QStringLiteral("ホームサイト")};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(buttons[std::size_t(i)]->text(), captions[i]);
            QCOMPARE(buttons[std::size_t(i)]->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(buttons[std::size_t(i)]->isEnabled());
        }
    }

    // The guide names every entry of the tables' context menu with the menu's own words.
    void theGuideNamesEveryMenuEntry() {
        // The guide is read from the Qt resource. Each non-separator action's text, with its '&'
        // mnemonic markers removed, must appear inside 「」 in the guide; for "&Copy" the guide must
        // hold "「Copy」".
        QFile guide(QStringLiteral(":/guide/hoshizora.html"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        auto* menu = form().findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        int entries = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            const QString words = QString(action->text()).remove(u'&');
            QVERIFY2(text.contains(QStringLiteral("「") + words + QStringLiteral("」")), qPrintable(words));
        }
        // A floor of ten entries keeps a menu that was found nearly empty from passing trivially.
        QVERIFY(entries >= 10);
    }

    // Buttons 3 and 4 open the support page and then the home page, in click order, and neither
    // shows a prompt.
    void webPageButtonsOpenTheirAddresses() {
        click(3);
        click(4);
        QCOMPARE(m_opened, QStringList({QString::fromStdU16String(printview::SupportPageAddress),
                                        QString::fromStdU16String(printview::HomePageAddress)}));
        QVERIFY(m_prompter->prompts.empty());
    }

    // The program sits in a/b/c and the help file in a, two folders above the program's own
    // folder.
    void helpFileTwoFoldersUp() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b/c")));
        form().setProgramPath(dir.filePath(QStringLiteral("a/b/c/hoshizora")));
        const QString help = dir.filePath(QStringLiteral("a/hoshizora.chm"));
        QVERIFY(touch(help));
        click(0);
#ifdef _WIN32
        // The Windows shell takes the path in double quotes, in its own separators.
        QCOMPARE(m_opened, QStringList{u'"' + QDir::toNativeSeparators(help) + u'"'});
#else
        // The opener takes the path as one argument, without the Windows shell's quotes.
        QCOMPARE(m_opened, QStringList{help});
#endif
        QVERIFY(m_prompter->prompts.empty());
    }

    // With no help file written, clicking the help button opens nothing and shows one message: the
    // text, a blank line, then the file name.
    void helpFileNowhere() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b/c")));
        form().setProgramPath(dir.filePath(QStringLiteral("a/b/c/hoshizora")));
        click(0);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_prompter->messages(),
                 QStringList{QStringLiteral("HelpFile Not Found.\n\nhoshizora.chm")});
    }

    // One row keeps the startup theme, where the box has no paint handler; the "Windows" theme row
    // expects the gradient paint handler.
    void versionBoxLinesAndLook_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("gradient");
        QTest::newRow("light style keeps its background") << ui::StartupTheme << false;
        QTest::newRow("Windows paints a gradient") << QStringLiteral("Windows") << true;
    }
    // The version box is modal, so click(1) blocks in its event loop. The zero-delay single shot
    // runs inside that loop, inspects the box and closes it with Escape; a failed QVERIFY returns
    // from the lambda early, leaving closed false.
    void versionBoxLinesAndLook() {
        QFETCH(QString, theme);
        QFETCH(bool, gradient);
        QVERIFY(ui::applyTheme(theme));
        form().setProgramPath(QStringLiteral("/nowhere/hoshizora"));
        QString text;
        bool closed = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<ui::VersionDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->textLabel()->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("ミナモリ"));
            QVERIFY(box->windowFlags().testFlag(Qt::Tool));
            QVERIFY(!box->windowFlags().testFlag(Qt::WindowSystemMenuHint));
            QVERIFY(!box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(box->okButton()->text(), QStringLiteral("OK"));
            QCOMPARE(box->okButton()->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(box->hasPaintHandler(), gradient);
            QVERIFY(!box->windowIcon().isNull());
            QTest::keyClick(box, Qt::Key_Escape);
            closed = true;
        });
        click(1);
        QVERIFY(closed);
        // Nine lines end in '\n', and the Ukraine text holds its own newline, so split yields ten
        // lines plus an empty part after the last break: eleven.
        const QStringList lines = text.split(u'\n');
        // Nine lines, the last spanning two, each ended by a break.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[10], QString());
        QCOMPARE(lines[0], QStringLiteral("ミナモリ V1.7 () Release Build")); // no such file
        QCOMPARE(lines[1], QStringLiteral("/nowhere/hoshizora"));
        QVERIFY2(lines[2].startsWith(QStringLiteral("CurrentScreen ")), qPrintable(lines[2]));
        QVERIFY(lines[2].contains(QStringLiteral("dpi x ")));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QString::fromStdU16String(printview::CopyrightLine));
        QCOMPARE(lines[5], QString::fromStdU16String(printview::SupportMailAddress));
        QCOMPARE(lines[6], QString::fromStdU16String(printview::HomePageAddress));
        QCOMPARE(lines[7], QString());
        // The capital depends on the moment the test runs: the expected texts below use "For" in
        // Ukraine's standard time and "for" in daylight saving time.
        QVERIFY(lines[8] == QStringLiteral("Peace for Ukraine") ||
                lines[8] == QStringLiteral("Peace For Ukraine"));
        QVERIFY(lines[9].contains(QStringLiteral(", Ukraine Standard Time")));
    }

    void versionBoxOkCloses() {
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<ui::VersionDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = true;
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
        });
        click(1);
        QVERIFY(shown);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The colour is 0x00BBGGRR, and its parity picks the direction: 0x00FF0000 is even, so top to
    // bottom; 0x0000FF01 is odd, so left to right.
    void gradientDirectionFollowsParity_data() {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<bool>("topToBottom");
        QTest::newRow("even: blue, top to bottom") << quint32(0x00FF0000) << true;
        QTest::newRow("odd: red, left to right") << quint32(0x000000FF) << false;
        QTest::newRow("even: dark teal") << quint32(0x00605010) << true;
        QTest::newRow("odd: green") << quint32(0x0000FF01) << false;
    }
    // The gradient fills a 100 x 80 image. It starts white at the top left, reaches the colour at
    // the far edge along its direction, and stays white along the perpendicular edge.
    void gradientDirectionFollowsParity() {
        QFETCH(quint32, colour);
        QFETCH(bool, topToBottom);
        QImage image(100, 80, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), ui::versionGradient(colour, image.rect()));
        }
        // The low byte is red, the next green, the third blue; 0x00605010 gives red 0x10, green
        // 0x50, blue 0x60.
        const QColor end(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
        // A tolerance of 8 per channel allows for interpolation rounding at edge pixels.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
                   std::abs(a.blue() - b.blue()) <= 8;
        };
        QVERIFY(near(image.pixelColor(0, 0), Qt::white));
        // For a vertical gradient the far point is bottom left (0, 79) and the across point top
        // right (99, 0); for a horizontal one they swap.
        const QPoint far = topToBottom ? QPoint(0, 79) : QPoint(99, 0);
        const QPoint across = topToBottom ? QPoint(99, 0) : QPoint(0, 79);
        QVERIFY(near(image.pixelColor(far), end));
        QVERIFY(near(image.pixelColor(across), Qt::white)); // no change across the gradient
    }

    // A repaint of a part of the box (the button under the mouse) keeps the colour of the
    // whole, so that no patch of another gradient shows.
    void partialRepaintKeepsTheGradient() {
        ui::VersionDialog box(QStringLiteral("line\nline\nline"));
        box.setPaintHandler(ui::VersionDialogPaint);
        const QImage whole = box.grab().toImage();
        // A 10 x 10 square at the box's centre stands for a partial update.
        const QRect part(box.width() / 2, box.height() / 2, 10, 10);
        QImage repainted = whole.copy();
        // A black fill means any pixel the render fails to paint would differ from the whole grab.
        repainted.fill(Qt::black);
        // Only the part's region is rendered, at its own position, with the window background
        // drawn so the paint handler runs.
        box.render(&repainted, part.topLeft(), QRegion(part), QWidget::DrawWindowBackground);
        const QPoint inside = part.center();
        // A gradient laid over the small square alone would start near white at the square, so
        // matching the full grab's colour at its centre shows the whole box's extent is used.
        QCOMPARE(repainted.pixelColor(inside), whole.pixelColor(inside));
        // The whole box is white at its top left corner, where the gradient starts.
        const QColor corner = whole.pixelColor(0, 0);
        QVERIFY(corner.red() >= 0xF8 && corner.green() >= 0xF8 && corner.blue() >= 0xF8);
    }

    // The Ukraine clock through the tz database's zones: the edges give the same text whether
    // the machine is in Tokyo, New York or Kyiv.
    void ukraineTimeFromThreeZones_data() {
        // For each zone, four edges around Ukraine's 2026 changes: at exactly 01:00 UTC on 29
        // March the text reads 03:00 standard time, and one millisecond later 04:00 in daylight
        // saving time. At 01:59:59.999 UTC on 25 October it reads 04:59 in daylight saving time,
        // and at 02:00 UTC 04:00 standard time.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("utc");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* name;
            qint64 utc;
            const char* expected;
        } edges[] = {
            {"March 03:00 exactly", utcMs(2026, 3, 29, 1, 0),
             "Peace For Ukraine\n29 березень 2026 неділя 03:00, Ukraine Standard Time"},
            {"March just after 03:00", utcMs(2026, 3, 29, 1, 0, 0, 1),
             "Peace for Ukraine\n29 березень 2026 неділя 04:00, Ukraine Standard Time (in "
             "Daylight Saving Time)"},
            {"October before 04:00", utcMs(2026, 10, 25, 1, 59, 59, 999),
             "Peace for Ukraine\n25 жовтень 2026 неділя 04:59, Ukraine Standard Time (in "
             "Daylight Saving Time)"},
            {"October 04:00", utcMs(2026, 10, 25, 2, 0),
             "Peace For Ukraine\n25 жовтень 2026 неділя 04:00, Ukraine Standard Time"},
        };
        // Kyiv under its older name where the system's zone table predates the new one (Qt on
        // Windows maps the Windows zones to IANA names of 2021).
        const char* kyiv =
            QTimeZone("Europe/Kyiv").isValid() ? "Europe/Kyiv" : "Europe/Kiev";
        // Zones are the outer loop and edges the inner one, giving twelve rows named like
        // "Asia/Tokyo, March 03:00 exactly".
        for (const char* zone : {"Asia/Tokyo", "America/New_York", kyiv})
            for (const auto& edge : edges)
                QTest::addRow("%s, %s", zone, edge.name)
                    << QByteArray(zone) << edge.utc << QString::fromUtf8(edge.expected);
    }
    // The clock is built on the row's zone with a time source fixed at utc, so neither the
    // machine's clock nor its zone enters; GetUkraineTimeText must reach the same Ukraine text
    // from each zone.
    void ukraineTimeFromThreeZones() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, utc);
        QFETCH(QString, expected);
        const QTimeZone timeZone(zone);
        // The zone's name is printed when the system lacks it.
        QVERIFY2(timeZone.isValid(), zone.constData());
        const support::LocalClock clock = ui::localClock(timeZone, [utc] { return utc; });
        QCOMPARE(QString::fromStdU16String(support::GetUkraineTimeText(clock)), expected);
    }

    // In the hour that New York's clock repeats in November, the local time is read with the
    // standard offset, as Windows does: 01:30 is taken as 06:30 UTC either time.
    void repeatedLocalHourTakesTheStandardOffset() {
        const QTimeZone newYork("America/New_York");
        const qint64 first = utcMs(2026, 11, 1, 5, 30);  // 01:30 EDT
        const qint64 second = utcMs(2026, 11, 1, 6, 30); // 01:30 EST
        for (qint64 utc : {first, second}) {
            const support::LocalClock clock = ui::localClock(newYork, [utc] { return utc; });
            const support::LocalTime local = clock.now();
            // Both instants read back with an offset of -5 × 3600 = -18000 seconds, the standard
            // one.
            QCOMPARE(qint64(clock.utcOffsetAt(local).count()), qint64(-5 * 3600));
        }
    }

private:
    // Valid only between init and cleanup, while m_window holds a form.
    TCsvViewerForm& form() { return *m_window.form; }
    // Finds the help buttons' group by object name; Q_ASSERT checks this only in debug builds, and
    // the returned reference belongs to the group.
    const std::vector<QPushButton*>& helpButtons() {
        auto* group = form().findChild<ui::ButtonGroup*>(QStringLiteral("ButtonGroup2"));
        Q_ASSERT(group);
        return group->buttons();
    }
    // Switches PageControl0 to tab 2, the help tab, before clicking, so the button is shown and
    // receives the mouse event.
    void click(int index) {
        clickTab(form(), "PageControl0", 2);
        QTest::mouseClick(helpButtons()[std::size_t(index)], Qt::LeftButton);
    }

    std::unique_ptr<ScriptedPrompter> m_prompter;
    Window m_window;
    QStringList m_opened;
};

// User folders are isolated before ui::Application is constructed; qExec then runs every private
// slot, with init and cleanup around each.
int main(int argc, char** argv) {
    testing_ui::isolateUserFolders();
    ui::Application app(argc, argv);
    SupportTabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "support_tab_test.moc"
