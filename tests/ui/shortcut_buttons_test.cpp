// The launch shortcut buttons of the settings page and the shell helpers as the window uses
// them, on a private home with fake desktop programs; and shortcuts handed to the window.
#include "ui_test_support.h"

#include "shell/file_version.h"
#include "shell/special_folders.h"
#include "ui/qt_path.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/shell_open_ui.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_ui;

namespace {

// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened, so a log
// that was never written reads as "nothing recorded yet" instead of failing the comparison.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent folders are made first, so fake programs and links can be written into folders that
// do not exist yet. A failed open only returns from this helper: the calling test goes on and is
// marked failed.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// The tests share one temporary home and one fake xdg-open. Each test puts back what it changed
// (links, trash, the fake's script, environment variables), because the slots run one after
// another in declaration order against the same folders.
class ShortcutButtonsTest : public QObject {
    Q_OBJECT
private:
    // Set as HOME in initTestCase. The fake programs, their logs and the trash all live under it,
    // and the folder goes away with the test object.
    QTemporaryDir m_home;
    // The running test binary with native separators; the error text for a failed save is expected
    // to name it as the program the link starts.
    QString m_target; // the program the links start

    // Finds the status panel by object name; if the form renamed it, findChild would return null.
    QString statusText(TCsvViewerForm& form) {
        return form.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text();
    }
    // Buttons are taken by position in ButtonGroup1: 0 to 3 match the SendTo, Desktop, StartMenu
    // and Startup rows of createUpdateCancelDelete_data.
    QPushButton* button(TCsvViewerForm& form, int index) {
        return form.findChild<ui::ButtonGroup*>(QStringLiteral("ButtonGroup1"))
            ->buttons()
            .at(index);
    }
    // Resolves a folder id through the same helper the window uses. Expected paths append a file
    // name directly to the result, so it is taken to end with a separator; QDir::cleanPath is used
    // where the bare folder is wanted.
    QString folder(int csidl) { return ui::GetSpecialFolder(csidl); }
    // What the fake xdg-open was asked to open, one line per call.
    QString opened() { return readText(m_home.filePath(QStringLiteral("opened.txt"))); }

private slots:
    void initTestCase() {
        isolateUserFolders();
        // HOME points at the temporary folder, so the trash under .local/share/Trash and the
        // fakes' logs land there.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // With XDG_DATA_HOME unset, the data folder falls back under HOME, which is where the
        // trash checks look.
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no file manager: the fallbacks are used
        // Fakes only: no real file manager or browser starts.
        const QString bin = m_home.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // The fake appends its first argument as one line to $HOME/opened.txt, so opened() lists
        // the paths it was given in call order.
        writeText(bin + QStringLiteral("/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$HOME/opened.txt\"\n");
        // Only the owner may run the fake; without the execute bit it could not be started by
        // name.
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH holds nothing but the fake bin folder, so every program started by name resolves
        // there. This is why the slower fake calls /bin/sleep by full path.
        qputenv("PATH", QFile::encodeName(bin));
        m_target = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    }

    // For all four buttons: enabled, pointing-hand cursor, and NoFocus, so tabbing never lands on
    // them.
    void buttonsAreHandCursorWithoutTabStop() {
        Window w = makeWindow();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(button(*w.form, i)->isEnabled());
            QCOMPARE(button(*w.form, i)->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(button(*w.form, i)->focusPolicy(), Qt::NoFocus);
        }
    }

    // One row per button: its position, its shell folder id, and the folder's label exactly as it
    // appears in prompts and the status panel.
    void createUpdateCancelDelete_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("csidl");
        QTest::addColumn<QString>("label");
        QTest::newRow("SendTo") << 0 << shell::FolderSendTo << QStringLiteral("「送る」");
        QTest::newRow("Desktop") << 1 << shell::FolderDesktop << QStringLiteral("デスクトップ");
        QTest::newRow("StartMenu")
            << 2 << shell::FolderPrograms << QStringLiteral("スタートメニュー");
        QTest::newRow("Startup") << 3 << shell::FolderStartup << QStringLiteral("スタートアップ");
    }

    // One link is walked through create, cancel, update and delete. Each block depends on the
    // state the previous one leaves, so the blocks cannot be reordered.
    void createUpdateCancelDelete() {
        QFETCH(int, index);
        QFETCH(int, csidl);
        QFETCH(QString, label);
        // Clears the fake's log so the exact comparisons of opened() below count only this row's
        // calls.
        QFile::remove(m_home.filePath(QStringLiteral("opened.txt")));
        Window w = makeWindow();
        const QString file = folder(csidl) + QStringLiteral("ミナモリ.desktop");
        const QString folderQuestion =
            QStringLiteral("フォルダ ") + label + QStringLiteral(" を開きますか？");

        // Create; the folder question is answered No.
        {
            // The scripted answers go to the questions in turn, and notices take none. Here two
            // texts meet one answer, and No declines opening the folder.
            ScriptedPrompter p;
            p.answers = {QMessageBox::No};
            QTest::mouseClick(button(*w.form, index), Qt::LeftButton);
            QCOMPARE(p.texts(),
                     QStringList({QStringLiteral("フォルダ ") + label +
                                      QStringLiteral(" に\nミナモリ.desktop\nを作成しました"),
                                  folderQuestion}));
            QCOMPARE(statusText(*w.form),
                     label + QStringLiteral(" に ミナモリ.desktop を作成しました"));
            // shortCut1 holds the full path of the link just written.
            QCOMPARE(w->shortCut1(), file);
            // The written link carries an Exec= line after its first line.
            QVERIFY(readText(file).contains(QStringLiteral("\nExec=")));
        }
        const QString question =
            QStringLiteral("フォルダ ") + label +
            QStringLiteral(" に\nミナモリ.desktop\nは既に存在します。更新しますか？\n\n"
                           "[はい]: 更新する, [いいえ]: 削除する, "
                           "[キャンセル]: 取消し\n");
        // Cancel: nothing more is said, the status stays.
        {
            ScriptedPrompter p;
            // Cancel on the question about the existing link ends the click: no further text, and
            // the creation status stays.
            p.answers = {QMessageBox::Cancel};
            QTest::mouseClick(button(*w.form, index), Qt::LeftButton);
            QCOMPARE(p.texts(), QStringList{question});
            QCOMPARE(statusText(*w.form),
                     label + QStringLiteral(" に ミナモリ.desktop を作成しました"));
        }
        // Update, then open the folder with the link shown: the file manager being absent, its
        // folder opens.
        {
            // Overwriting with junk makes the later [Desktop Entry] check prove that the update
            // rewrote the file.
            writeText(file, "old\n");
            ScriptedPrompter p;
            // The first Yes picks update, the second accepts opening the folder.
            p.answers = {QMessageBox::Yes, QMessageBox::Yes};
            QTest::mouseClick(button(*w.form, index), Qt::LeftButton);
            QCOMPARE(p.texts(),
                     QStringList({question,
                                  QStringLiteral("フォルダ ") + label +
                                      QStringLiteral(" の\nミナモリ.desktop\nを更新しました"),
                                  folderQuestion}));
            QCOMPARE(statusText(*w.form),
                     label + QStringLiteral(" の ミナモリ.desktop を更新しました"));
            QVERIFY(readText(file).startsWith(QStringLiteral("[Desktop Entry]")));
            // QTRY waits because the fake runs as a separate process. With no file manager,
            // showing the link falls back to opening its folder, given cleaned and without a
            // trailing slash.
            QTRY_COMPARE(opened(), QDir::cleanPath(folder(csidl)) + u'\n');
        }
        // Delete into the trash, then open the folder itself.
        {
            ScriptedPrompter p;
            // No on the existing-link question picks delete; Yes then opens the folder.
            p.answers = {QMessageBox::No, QMessageBox::Yes};
            QTest::mouseClick(button(*w.form, index), Qt::LeftButton);
            QCOMPARE(p.texts(),
                     QStringList({question,
                                  QStringLiteral("フォルダ ") + label +
                                      QStringLiteral(" から\nミナモリ.desktop\nを削除しました"),
                                  folderQuestion}));
            QCOMPARE(statusText(*w.form),
                     label + QStringLiteral(" から ミナモリ.desktop を削除しました"));
            QVERIFY(!QFileInfo::exists(file));
            // The link went to the home trash rather than being removed outright.
            QVERIFY(QFileInfo::exists(
                m_home.filePath(QStringLiteral(".local/share/Trash/files/ミナモリ.desktop"))));
            // The second line is the folder exactly as the helper returns it, trailing separator
            // included, unlike the cleaned path logged during the update.
            QTRY_COMPARE(opened(), QDir::cleanPath(folder(csidl)) + u'\n' + folder(csidl) + u'\n');
        }
        // Emptying the trash keeps the next row's deletion from meeting a file of the same name in
        // Trash/files.
        QDir(m_home.filePath(QStringLiteral(".local/share/Trash"))).removeRecursively();
    }

    void aFailedSaveEndsInTheErrorBox() {
        Window w = makeWindow();
        // The autostart folder's place is taken by a file: the link cannot be written.
        const QString autostart = QDir::cleanPath(folder(shell::FolderStartup));
        // The autostart folder is replaced by a plain file, so a link cannot be written beneath
        // it.
        QDir(autostart).removeRecursively();
        writeText(autostart, "not a folder\n");
        const QString statusBefore = statusText(*w.form);
        // No answers are scripted: the single expected prompt is an error box, and no folder
        // question follows.
        ScriptedPrompter p;
        QTest::mouseClick(button(*w.form, 3), Qt::LeftButton);
        QCOMPARE(p.prompts.size(), std::size_t(1));
        QCOMPARE(p.prompts[0].kind, Prompt::Error);
        // The error names the folder label, the program the link would start and the link name,
        // followed by an HRESULT and its message.
        QCOMPARE(
            p.prompts[0].text,
            QStringLiteral("フォルダ スタートアップ に\n") + m_target +
                QStringLiteral("\n\nミナモリ.desktop\nを作成できませんでした HRESULT=-2147024893\n"
                               "指定されたパスが見つかりません."));
        // A failed save leaves the status panel as it was.
        QCOMPARE(statusText(*w.form), statusBefore);
        // Removes the file, so that nothing other than a folder stands at the autostart path for
        // later tests.
        QFile::remove(autostart);
    }

    void aFailedDeletionIsReportedTwice() {
        Window w = makeWindow();
        const QString file = folder(shell::FolderDesktop) + QStringLiteral("ミナモリ.desktop");
        writeText(file, "[Desktop Entry]\n");
        // No trash can be made where the trash should be: the link must stay, not be deleted.
        const QString data = m_home.filePath(QStringLiteral("data-file"));
        writeText(data, "x");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        ScriptedPrompter p;
        // The first No picks delete, the second declines opening the folder.
        p.answers = {QMessageBox::No, QMessageBox::No};
        QTest::mouseClick(button(*w.form, 1), Qt::LeftButton);
        // The deletion happens within the click, so the variable is cleared at once; later tests
        // then trash under HOME again.
        qunsetenv("XDG_DATA_HOME");
        // mid(1) skips the existing-link question. The failure appears twice, first from the
        // recycle-bin helper in English and then from the page, before the folder question.
        QCOMPARE(p.texts().mid(1),
                 QStringList(
                     {QStringLiteral("Delete \"ミナモリ.desktop\" Failed."),
                      QStringLiteral(
                          "フォルダ デスクトップ から\nミナモリ.desktop\nを削除できませんでした"),
                      QStringLiteral("フォルダ デスクトップ を開きますか？")}));
        QCOMPARE(statusText(*w.form),
                 QStringLiteral("デスクトップ から ミナモリ.desktop を削除できませんでした"));
        // A deletion that could not go to the trash leaves the link in place.
        QVERIFY(QFileInfo::exists(file));
        QFile::remove(file);
    }

    void helpersReportTheirFailures() {
        ScriptedPrompter p;
        // The program is not on PATH; the message repeats the parameters verbatim, quotes
        // included.
        ui::ShellOpenBy(nullptr, QStringLiteral("no-such-program"), QStringLiteral("\"a b\" c"));
        const QString missing = m_home.filePath(QStringLiteral("missing.exe"));
        ui::ShowFileProperties(nullptr, missing);
        // A path that does not exist, and an empty path, both count as success and add no message.
        QVERIFY(ui::DeleteFileToRecycleBin(nullptr, missing)); // nothing to delete
        QVERIFY(ui::DeleteFileToRecycleBin(nullptr, QString()));
        // Exactly two messages come back, in call order: the OpenBy failure with code 2, its text,
        // program and parameters, then the properties failure with the path.
        QCOMPARE(p.messages(),
                 QStringList({QStringLiteral("OpenBy Failed 2\n指定されたファイルが見つかりません\n"
                                             "no-such-program\n\"a b\" c"),
                              QStringLiteral("プロパティを表示できませんでした\n") + missing}));
    }

    void withoutAFileManagerThePropertiesAreTheProgramsOwn() {
        // A style that puts a picture on every standard button, as some desktops' do.
        struct PicturedButtons : QProxyStyle {
            // Forces ButtonsHaveIcons on for every dialog, so the loop at the end shows the
            // property sheet's buttons carry no pictures anyway.
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* data) const override {
                return hint == SH_DialogButtonBox_ButtonsHaveIcons
                           ? 1
                           : QProxyStyle::styleHint(hint, option, widget, data);
            }
        };
        // The style is saved by name so the scope guard can put it back.
        const QString style = QApplication::style()->name();
        // QApplication takes ownership of the new style object.
        QApplication::setStyle(new PicturedButtons);
        // The guard restores the style when the function leaves, including the early return of a
        // failed QVERIFY.
        const auto restore = qScopeGuard([&] { QApplication::setStyle(style); });
        // The sheet is created as a child of this widget, found by its object name, and destroyed
        // with it.
        QWidget parent;
        ScriptedPrompter p;
        ui::ShowFileProperties(&parent, QCoreApplication::applicationFilePath());
        auto* sheet = parent.findChild<QDialog*>(QStringLiteral("FileProperties"));
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QStringList values;
        for (QLabel* label : sheet->findChildren<QLabel*>())
            values << label->text();
        // One label shows the file name without its folder.
        QVERIFY(values.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        // The version box's version: the stamped file version where the file carries one.
        const QString stamped = QString::fromStdU16String(
            shell::GetFileVersionText(ui::toNativePath(QCoreApplication::applicationFilePath())));
        QVERIFY(values.contains(stamped.isEmpty() ? QCoreApplication::applicationVersion()
                                                  : stamped));
        const auto buttons = sheet->findChildren<QPushButton*>();
        QVERIFY(!buttons.isEmpty());
        // QVERIFY2 prints the offending button's text on failure.
        for (const QPushButton* button : buttons)
            QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
        // Opening the sheet raised no message box.
        QVERIFY(p.prompts.empty());
    }

    // "Open With" follows the Send To entry: the applications folder's MIME cache lists it for
    // CSV files once it is created and no longer once it is deleted; nothing becomes a default.
    void sendToIsOfferedForCsvFilesWhileItExists() {
        Window w = makeWindow();
        const QString applications = QDir::cleanPath(folder(shell::FolderPrograms));
        const QString cache = applications + QStringLiteral("/mimeinfo.cache");
        // The Send To folder lies inside the applications folder, so a cache there covers its
        // entry.
        QVERIFY(folder(shell::FolderSendTo).startsWith(applications + u'/'));
        {
            ScriptedPrompter p;
            p.answers = {QMessageBox::No};
            QTest::mouseClick(button(*w.form, 0), Qt::LeftButton);
            // Two texts: the creation notice and the folder question.
            QCOMPARE(p.texts().size(), 2);
        }
        // The cache lists the entry for text/csv under its prefixed id, not under the bare file
        // name.
        QCOMPARE(readText(cache),
                 QStringLiteral("[MIME Cache]\ntext/csv=hoshizora-sendto-ミナモリ.desktop;\n"));
        // No mimeapps.list is written, so the new entry becomes no one's default.
        QVERIFY(!QFileInfo::exists(applications + QStringLiteral("/mimeapps.list")));
        {
            ScriptedPrompter p;
            // The first No deletes the link, the second declines opening the folder.
            p.answers = {QMessageBox::No, QMessageBox::No};
            QTest::mouseClick(button(*w.form, 0), Qt::LeftButton);
            QCOMPARE(p.texts().at(1),
                     QStringLiteral("フォルダ 「送る」 から\nミナモリ.desktop\nを削除しました"));
        }
        // When its only entry goes, the cache file itself is removed.
        QVERIFY(!QFileInfo::exists(cache));

        // A cache that cannot be written (a folder in its place) is said so, not passed over.
        QVERIFY(QDir().mkpath(cache + QStringLiteral("/taken")));
        {
            ScriptedPrompter p;
            p.answers = {QMessageBox::No};
            QTest::mouseClick(button(*w.form, 0), Qt::LeftButton);
            // The cache failure comes first, and the creation notice still follows: the link is
            // made even though the list could not be updated.
            QCOMPARE(p.messages(),
                     QStringList({QStringLiteral("フォルダ 「送る」 の\n"
                                                 "「このアプリケーションで開く」の一覧を更新できませんでした"),
                                  QStringLiteral("フォルダ 「送る」 に\nミナモリ.desktop\nを作成しました")}));
        }
        // Removes the blocking folder, the link and the trash, so later tests start clean.
        QDir(cache).removeRecursively();
        QFile::remove(folder(shell::FolderSendTo) + QStringLiteral("ミナモリ.desktop"));
        QDir(m_home.filePath(QStringLiteral(".local/share/Trash"))).removeRecursively();
    }

    // With a spreadsheet for CSV files on the system and nothing chosen by the user, 「送る」
    // keeps it what a double-click opens; a file the window refuses can go on to it.
    void sendToKeepsWhatOpensCsvFilesAndARefusedFileGoesToIt() {
        QTemporaryDir system;
        const QString apps = system.filePath(QStringLiteral("applications"));
        // A system-wide program claiming text/csv, under a folder that becomes XDG_DATA_DIRS, with
        // the cache naming it for CSV.
        writeText(apps + QStringLiteral("/calc.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Calc\nName[ja]=表計算\n"
                  "Exec=fake-calc --view %f\nMimeType=text/csv;\n");
        writeText(apps + QStringLiteral("/mimeinfo.cache"),
                  "[MIME Cache]\ntext/csv=calc.desktop;\n");
        const QString bin = m_home.filePath(QStringLiteral("bin"));
        // The fake spreadsheet logs its first two arguments joined by "|" to $HOME/calc.txt.
        writeText(bin + QStringLiteral("/fake-calc"),
                  "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> \"$HOME/calc.txt\"\n");
        QFile::setPermissions(bin + QStringLiteral("/fake-calc"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        // The user's list lives in whatever XDG_CONFIG_HOME the environment already holds.
        const QString list =
            QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/mimeapps.list");
        // The test starts with no choice made by the user.
        QFile::remove(list);
        // Undoes the environment change and every file this test writes when the function leaves,
        // whether it passes or fails.
        const auto restore = qScopeGuard([&] {
            qunsetenv("XDG_DATA_DIRS");
            QFile::remove(list);
            QFile::remove(folder(shell::FolderSendTo) + QStringLiteral("ミナモリ.desktop"));
            QFile::remove(QDir::cleanPath(folder(shell::FolderPrograms)) +
                          QStringLiteral("/mimeinfo.cache"));
        });

        Window w = makeWindow();
        {
            ScriptedPrompter p;
            p.answers = {QMessageBox::No};
            QTest::mouseClick(button(*w.form, 0), Qt::LeftButton);
        }
        // Creating the Send To entry writes the existing spreadsheet into the user's list as the
        // default for CSV, so a double-click keeps opening it.
        QCOMPARE(readText(list),
                 QStringLiteral("[Default Applications]\ntext/csv=calc.desktop;\n"));

        const QString bad = m_home.filePath(QStringLiteral("export 1.csv"));
        writeText(bad, "date,amount\n2024-05-01,100\n");
        ScriptedPrompter p;
        // The calc log expected below shows that this answer leads to fake-calc.
        p.offerAnswer = 0;
        // The header and row do not match what the window accepts, so loading is refused and the
        // program offer appears.
        w.form->LoadCsvFile(bad);
        QCOMPARE(p.messages(),
                 QStringList{QStringLiteral("CSVファイルの形式・内容が違います\nexport 1.csv")});
        // Our own Send To entry is not offered.
        QCOMPARE(p.offered,
                 (QStringList{QStringLiteral("ほかのアプリで開く…"), QStringLiteral("表計算")}));
        // The path, space included, arrives as one argument in place of %f, after --view.
        QTRY_COMPARE(readText(m_home.filePath(QStringLiteral("calc.txt"))),
                     QStringLiteral("--view|") + bad + u'\n');
    }

    // No file manager and no program for folders: xdg-open ends with 3, at once or after the
    // wait for its verdict, and the folder question's はい is answered with the failure.
    void openingTheFolderWithoutAFileManagerIsReported_data() {
        // Both fakes end with status 3: one at once, one after a three-second sleep.
        QTest::addColumn<QByteArray>("fake");
        QTest::newRow("at once") << QByteArray("#!/bin/sh\nexit 3\n");
        QTest::newRow("after the wait") << QByteArray("#!/bin/sh\n/bin/sleep 3\nexit 3\n");
    }
    void openingTheFolderWithoutAFileManagerIsReported() {
        QFETCH(QByteArray, fake);
        const QString xdgOpen = m_home.filePath(QStringLiteral("bin/xdg-open"));
        // Keeps the recording fake so it can be written back at the end.
        const QString recorder = readText(xdgOpen);
        writeText(xdgOpen, fake);
        Window w = makeWindow();
        const QString file = folder(shell::FolderDesktop) + QStringLiteral("ミナモリ.desktop");
        ScriptedPrompter p;
        p.answers = {QMessageBox::Yes};
        QTest::mouseClick(button(*w.form, 1), Qt::LeftButton);
        // The expected failure names explorer.exe with /select, and the link path in quotes.
        const QString failed = QStringLiteral("OpenBy Failed 3\n必要なツールが見つかりません\n"
                                              "explorer.exe\n/select,\"") +
                               file + u'"';
        // The ten-second timeout leaves room for the three-second variant.
        QTRY_COMPARE_WITH_TIMEOUT(
            p.messages(),
            QStringList({QStringLiteral("フォルダ デスクトップ に\nミナモリ.desktop\nを作成しました"),
                         failed}),
            10000);
        // The link deleted, the folder itself is opened: the same failure in its own words.
        p.answers = {QMessageBox::No, QMessageBox::Yes};
        QTest::mouseClick(button(*w.form, 1), Qt::LeftButton);
        // Four messages by now: creation, the first failure, the deletion notice, then the
        // folder-open failure.
        QTRY_COMPARE_WITH_TIMEOUT(p.messages().size(), 4, 10000);
        QCOMPARE(p.messages().at(3), QStringLiteral("Open Failed 3\n必要なツールが見つかりません\n") +
                                         folder(shell::FolderDesktop));
        // Puts the recording fake back for the tests that follow.
        writeText(xdgOpen, recorder.toUtf8());
        QDir(m_home.filePath(QStringLiteral(".local/share/Trash"))).removeRecursively();
    }

    void shortcutsHandedToTheWindowLoadTheirTarget() {
        QTemporaryDir dir;
        const QString target =
            writeStatement(dir, QStringLiteral("明細.csv"), fiveRecordStatement());
        const QString link = dir.filePath(QStringLiteral("link-to-statement"));
        // A symbolic link to the statement, handed over as a start-up argument.
        QVERIFY(QFile::link(target, link));
        const QString entry = dir.filePath(QStringLiteral("明細.desktop"));
        // A Link-type desktop entry whose URL is the statement's encoded file URL.
        writeText(entry, "[Desktop Entry]\nType=Link\nName=x\nURL=" +
                             QUrl::fromLocalFile(target).toEncoded() + "\n");

        ScriptedPrompter p;
        Window fromCommandLine = makeWindow({link}, false);
        // The window follows the symbolic link to its target and loads all five records.
        QCOMPARE(fromCommandLine->csvFileName1(), target);
        QCOMPARE(fromCommandLine->detailTable().rowCount(), std::size_t(5));

        Window w = makeWindow();
        // Dropping the desktop entry loads the file named by its URL, not the entry itself.
        w->WMDropFiles({entry});
        QCOMPARE(w->csvFileName1(), target);
        QCOMPARE(statusFileName(*w.form), QStringLiteral("明細.csv"));
        QCOMPARE(w->detailTable().rowCount(), std::size_t(5));
        // Neither load raised a message.
        QVERIFY(p.messages().isEmpty());
    }
};

// The program's own application object, so that an exception escaping a handler ends in the
// error box as it does for the user.
int main(int argc, char** argv) {
    // The program's own application object, as the comment above it gives the reason for.
    ui::Application app(argc, argv);
    ShortcutButtonsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "shortcut_buttons_test.moc"
