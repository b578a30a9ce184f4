/*
 * Makes the main window on the command-line arguments and stands in for a person at the screen.
 * Any exception thrown while the window is built is shown in an exception box and gives nullptr
 * instead of a window. A window that did not abort its start then gets its text viewer and
 * print-column chooser, in that order. ConsolePrompter writes every message and question to the
 * error stream.
 */
#include "app/main_window_start.h"

#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/application.h"

#include <cstdio>
#include <exception>
#include <new>

namespace app {

namespace {

void print(const QString& text) {
    std::fprintf(stderr, "hoshizora: %s\n", text.toUtf8().constData());
}

} // namespace

void ConsolePrompter::showMessage(QWidget*, const QString& text) { print(text); }

QMessageBox::StandardButton ConsolePrompter::ask(QWidget*, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    print(text);
    // Takes Yes whenever Yes is among the buttons, and Ok otherwise, so each question goes ahead
    // without waiting for an answer.
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

void ConsolePrompter::showError(QWidget*, const QString& text) { print(text); }

QString ConsolePrompter::getOpenFileName(QWidget*, const QString&, const QString&,
                                         const QString&) {
    // An empty name is the cancelled open dialog.
    return {};
}

std::unique_ptr<TCsvViewerForm> makeMainWindow(std::vector<std::u16string> arguments) {
    std::unique_ptr<TCsvViewerForm> form;
    try {
        form = std::make_unique<TCsvViewerForm>(std::move(arguments));
    } catch (const std::bad_alloc&) {
        ui::showExceptionBox(QStringLiteral("メモリが足りません"));
        return nullptr;
    } catch (const std::exception& e) {
        ui::showExceptionBox(QString::fromUtf8(e.what()));
        return nullptr;
    }
    // Such a window is returned without the text viewer and the chooser, and the caller checks
    // startupAborted again.
    if (form->startupAborted())
        return form;
    // The text viewer, sized from the window as the settings have placed it; the window owns it.
    form->setForm2(new TForm2(form.get()));
    // The print-column chooser, right after it; the window owns it.
    form->setForm3(new TForm3(form.get()));
    return form;
}

} // namespace app
