// The application object of the window program: its look, its language and the last line of
// defence against exceptions in event handlers.
#pragma once

#include <QApplication>

#include <exception>

namespace ui {

// Shows the error box for an exception's message (also used where no event is being handled,
// such as the window's creation).
void showExceptionBox(const QString& message);

// Runs a handler; an exception it throws is shown in the error box and goes no further. Handlers
// that may throw run inside this, so that no exception unwinds through Qt's own frames (which
// would skip their clean-up and leak the event being delivered).
template <class Handler> bool runGuarded(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showExceptionBox(QStringLiteral("不明なエラーが発生しました"));
    }
    return false;
}

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The last line of defence: an exception that leaves an event handler ends that handler
    // only; it is shown in the error box and the event loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The window font, 9 points: "Meiryo UI" where it is installed, else "Yu Gothic UI", Noto Sans
// CJK JP or "MS UI Gothic", always a sans-serif face.
QFont windowFont();

// Makes the window font the font of every widget. A change of style or style sheet brings back
// the platform's fonts for some kinds of widget, so the themes apply it again after theirs.
void applyWindowFont();

} // namespace ui
