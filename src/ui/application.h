// The application object of the window program: its look, its language and the last line of
// defence against exceptions in event handlers.
#pragma once

#include <QApplication>

namespace ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // An exception that leaves an event handler ends that handler only: it is shown in the
    // error box and the event loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error box for an exception's message (also used where no event is being handled,
// such as the window's creation).
void showExceptionBox(const QString& message);

// The window font, 9 points: "Meiryo UI" where it is installed, else "Yu Gothic UI", Noto Sans
// CJK JP or "MS UI Gothic", always a sans-serif face.
QFont windowFont();

} // namespace ui
