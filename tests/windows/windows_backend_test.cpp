// The window program's Windows backends, on the real system (or Wine): the placement record
// through Get/SetWindowPlacement, the session's end through WM_QUERYENDSESSION, the settings
// file under %APPDATA%, COM on the GUI thread and the launch shortcut buttons writing .lnk files
// through the shell.
#include "../ui/ui_test_support.h"

#include "shell/files.h"
#include "ui/Unit1.h"
#include "ui/gui_thread_setup.h"
#include "ui/window_placement.h"
#include "ui/shell_open_ui.h"
#include "ui/widgets.h"

#include "shell/special_folders.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <thread>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

using namespace testing_ui;

namespace {

// Drives the real Windows backends from a QTest object whose slots run in declaration order, each
// building its own window or placement. Three helpers read results back from the system rather
// than from the program: the placement Windows itself holds for a window, the target of a shell
// link loaded through the shell's link object, and the settings file path. The settings file at
// that path is shared by several slots, so each slot that checks it deletes it first and then
// shows that closing or ending the session writes it again. GetWindowPlacement requires length to
// be set before the call.
WINDOWPLACEMENT systemPlacement(QWidget& window) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(reinterpret_cast<HWND>(window.winId()), &wp);
    return wp;
}

// The target a shell link starts, read back through the shell's own link object.
QString linkTarget(const QString& linkFile) {
    // CoCreateInstance only works once COM is initialised on the calling thread; on failure a text
    // that is no path is returned, so the comparison with the program's path fails visibly.
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return QStringLiteral("(no shell link object)");
    QString target;
    IPersistFile* file = nullptr;
    // The link file is loaded through the object's IPersistFile interface, and GetPath then reads
    // the stored target from the same object. SLGP_RAWPATH returns the path as stored. Any failed
    // step leaves target empty.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(reinterpret_cast<LPCOLESTR>(linkFile.utf16()), STGM_READ))) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
                target = QString::fromWCharArray(path);
        }
        // Each interface obtained here is released exactly once, the file interface before the
        // link.
        file->Release();
    }
    link->Release();
    return target;
}

QString settingsPath() {
    return QString::fromStdU16String(shell::SettingsFilePath(u"Velmora").text());
}

} // namespace

class WindowsBackendTest : public QObject {
    Q_OBJECT

private slots:
    // Several slots close their windows, and the test run must not end when the last of them
    // closes.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    void theWorkAreaIsThePrimaryScreens() {
        QWidget window;
        const ui::WindowPlacement* placement = ui::attachWindowPlacement(window);
        RECT area{};
        QVERIFY(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
        // RECT right and bottom are exclusive, while QRect's corner constructor is inclusive, so a
        // work area of 0,0,1920,1040 becomes a QRect from (0,0) to (1919,1039), still 1920 wide.
        QCOMPARE(placement->workArea(),
                 QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)));
        QVERIFY(!placement->workArea().isEmpty());
    }

    void aHiddenWindowIsMovedAndSizedButNotShown_data() {
        QTest::addColumn<int>("showCmd");
        // Each row runs the slot separately with one show command.
        QTest::newRow("normal") << SW_SHOWNORMAL;
        QTest::newRow("maximised") << SW_SHOWMAXIMIZED;
        QTest::newRow("minimised") << SW_SHOWMINIMIZED;
    }
    void aHiddenWindowIsMovedAndSizedButNotShown() {
        QFETCH(int, showCmd);
        QWidget window;
        ui::WindowPlacement* placement = ui::attachWindowPlacement(window);
        settings::Placement p;
        p.showCmd = showCmd;
        p.left = 120;
        p.top = 90;
        p.right = 760;
        p.bottom = 530;
        placement->setPlacement(p);
        // Setting a placement on a window never shown must not show it, whatever the show command.
        QVERIFY(!window.isVisible());
        // rcNormalPosition holds the restored rectangle for every show command, so all three rows
        // expect the same numbers.
        const WINDOWPLACEMENT wp = systemPlacement(window);
        QCOMPARE(int(wp.rcNormalPosition.left), 120);
        QCOMPARE(int(wp.rcNormalPosition.top), 90);
        QCOMPARE(int(wp.rcNormalPosition.right), 760);
        QCOMPARE(int(wp.rcNormalPosition.bottom), 530);
        const settings::Placement back = placement->placement();
        QCOMPARE(back.left, 120);
        QCOMPARE(back.right, 760);
        QCOMPARE(back.bottom, 530);
    }

    void aWindowOnScreenTakesTheShowCommand() {
        QWidget window;
        ui::WindowPlacement* placement = ui::attachWindowPlacement(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Starting from the current record keeps the fields not set below.
        settings::Placement p = placement->placement();
        p.left = 50;
        p.top = 40;
        p.right = 650;
        p.bottom = 440;
        p.showCmd = SW_SHOWMAXIMIZED;
        placement->setPlacement(p);
        // QTRY_COMPARE retries while events are processed, since the maximised state only appears
        // once the window reacts.
        QTRY_COMPARE(placement->state(), int(settings::StateMaximized));
        QVERIFY(IsZoomed(reinterpret_cast<HWND>(window.winId())));
        // Maximised, the record still holds the rectangle that restoring returns to.
        const settings::Placement maximised = placement->placement();
        QCOMPARE(maximised.showCmd, int(SW_SHOWMAXIMIZED));
        QCOMPARE(maximised.left, 50);
        QCOMPARE(maximised.bottom, 440);
        // Restoring returns to the normal rectangle stored before maximising, so its right edge is
        // still 650.
        window.showNormal();
        QTRY_COMPARE(placement->state(), int(settings::StateNormal));
        const WINDOWPLACEMENT wp = systemPlacement(window);
        QCOMPARE(int(wp.rcNormalPosition.right), 650);
    }

    void theSettingsFileLiesUnderAppData() {
        const QString appData = qEnvironmentVariable("APPDATA");
        QVERIFY(!appData.isEmpty());
        QCOMPARE(QDir::cleanPath(settingsPath()),
                 QDir::cleanPath(
                     appData +
                     QStringLiteral("/Velmora/windows_backend_test/windows_backend_test.ini")));
        // Deleting the file first means its existence afterwards can only come from the close.
        QFile::remove(settingsPath());
        {
            Window w = makeWindow();
            QVERIFY(w->close());
        }
        QVERIFY(QFile::exists(settingsPath()));
    }

    // Windows asks through WM_QUERYENDSESSION whether it may end the session: the settings are
    // written, the exit question is not asked, and the answer is yes.
    void theSessionsEndAsksNothingAndSaves() {
        ScriptedPrompter prompter;
        QFile::remove(settingsPath());
        Window w = makeWindow();
        // With this box checked a close asks the exit question, as the close at the end of this
        // slot shows.
        w->findChild<QCheckBox*>(QStringLiteral("cbCloseQuery1"))->setChecked(true);
        // A nonzero result tells Windows the session may end.
        const LRESULT answer = SendMessageW(reinterpret_cast<HWND>(w->winId()), WM_QUERYENDSESSION,
                                            0, ENDSESSION_LOGOFF);
        QVERIFY(answer != 0);
        QVERIFY(prompter.prompts.empty());
        QVERIFY(QFile::exists(settingsPath()));
        // The session did not end after all (another program refused): the next close asks.
        prompter.answers = {QMessageBox::Yes};
        QVERIFY(w->close());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("終了してよいですか？")});
    }

    // The desktop button writes ミナモリ.lnk that starts this program. (Deleting it goes through
    // the shell's recycle bin, which asks its own question.)
    void theDesktopButtonWritesAShellLink() {
        ScriptedPrompter prompter;
        prompter.answers = {QMessageBox::No};
        Window w = makeWindow();
        const QString desktop = QDir::toNativeSeparators(
            QDir::cleanPath(ui::GetSpecialFolder(shell::FolderDesktop)));
        const QString link = desktop + QStringLiteral("\\ミナモリ.lnk");
        QFile::remove(link);
        auto* buttons = w->findChild<ui::ButtonGroup*>(QStringLiteral("ButtonGroup1"));
        QVERIFY(buttons);
        // The second button of ButtonGroup1 is the one that makes the desktop link, as the message
        // checked next shows.
        QTest::mouseClick(buttons->buttons().at(1), Qt::LeftButton);
        QCOMPARE(prompter.texts().value(0),
                 QStringLiteral("フォルダ デスクトップ に\nミナモリ.lnk\nを作成しました"));
        QVERIFY2(QFileInfo::exists(link), qPrintable(link));
        // cleanPath on both sides keeps separator differences from failing the comparison.
        QCOMPARE(QDir::cleanPath(linkTarget(link)),
                 QDir::cleanPath(QCoreApplication::applicationFilePath()));

        // The link is removed again so the desktop is left as it was found.
        QFile::remove(link);
    }

    void comIsSingleThreadedOnTheGuiThread() {
        bool ready = false;
        HRESULT second = S_OK;
        // A fresh thread is used so COM's mode on the test's own thread plays no part. The lambda
        // captures by reference, which holds because the thread is joined before the locals are
        // read.
        std::thread([&] {
            const ui::GuiThreadSetup setup;
            ready = setup.ready();
            // A multithreaded request on a thread already single-threaded fails with
            // RPC_E_CHANGED_MODE, which is what proves the setup chose a single-threaded
            // apartment.
            second = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            // Only a successful CoInitializeEx must be balanced by CoUninitialize.
            if (SUCCEEDED(second))
                CoUninitialize();
        }).join();
        QVERIFY(ready);
        QCOMPARE(second, RPC_E_CHANGED_MODE);
    }
};

int main(int argc, char** argv) {
    // isolateUserFolders runs before QApplication is created, ahead of any slot that reads or
    // writes the settings file.
    isolateUserFolders();
    QApplication app(argc, argv);
    WindowsBackendTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "windows_backend_test.moc"
