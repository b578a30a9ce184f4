// Every message box, question and file dialog of the main window goes through one Prompter,
// so that a test can read the texts and give the answers.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace ui {

// The product title: the application title and the caption of every message box.
inline const QString ProductTitle = QStringLiteral("ミナモリ");

class Prompter {
public:
    virtual ~Prompter() = default;

    // A plain message: no icon, one OK button, the product title as caption.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A question with the question icon; returns the button chosen.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // The error box for an exception that escaped a handler: error icon, one OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // The open dialog: `folder` is where it opens, `fileName` the name it proposes (may be
    // empty), `filter` its one file type. Empty when cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                    const QString& filter) = 0;
};

// Message boxes and the file dialog of Qt.
class DialogPrompter : public Prompter {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    void showError(QWidget* parent, const QString& text) override;
    QString getOpenFileName(QWidget* parent, const QString& folder, const QString& fileName,
                            const QString& filter) override;
};

// The prompter in use; a DialogPrompter until another is installed.
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the dialogs) and returns the one it replaces.
Prompter* setPrompter(Prompter* p);

// The file that the open dialog shows as `shown`. Qt shows a name whose bytes are no UTF-8
// text with replacement characters, a name that opens nothing; when exactly one entry of its
// folder is shown that way, that entry's exact name. Otherwise `shown` itself.
QString fileBehindShownName(const QString& shown);

// The text of the error box: the message, with a full stop added when its last character
// comes after the full stop in code order (so "…です。" gets one, "…." or "…)" does not).
QString exceptionBoxText(const QString& message);

} // namespace ui
