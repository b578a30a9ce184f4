// Every message box, question and file dialog of the main window goes through one Prompter,
// so that a test can read the texts and give the answers.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// The product title: the application title and the caption of every message box.
inline const QString ProductTitle = QStringLiteral("ミナモリ");

class Prompter {
public:
    virtual ~Prompter() = default;

    // A plain message: no icon, one OK button, the product title as caption.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A plain message whose details area (opened by the box's details button) holds
    // `details`: what a user who sends a picture of the box to support should show. Without a
    // details area, the details follow the text.
    virtual void showDetailedMessage(QWidget* parent, const QString& text, const QString& details) {
        showMessage(parent, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
    }
    // showDetailedMessage with a second button `other` beside OK; with `choices` the button
    // opens a menu of them. The choice taken (0 for a button without choices), or -1 for OK. A
    // prompter without dialogs shows the message and takes OK.
    virtual int showDetailedMessageOffering(QWidget* parent, const QString& text,
                                            const QString& details, const QString& other,
                                            const QStringList& choices) {
        (void)other;
        (void)choices;
        showDetailedMessage(parent, text, details);
        return -1;
    }
    // A question with the question icon; returns the button chosen.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // The error box for an exception that escaped a handler: error icon, one OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // The open dialog: `folder` is where it opens, `fileName` the name it proposes (may be
    // empty), `filter` its one file type. Empty when cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                    const QString& filter) = 0;
    // The open dialog for several files at once, captioned `caption` (what the choice is
    // for); empty when cancelled (a prompter without dialogs always cancels).
    virtual QStringList getOpenFileNames(QWidget*, const QString& /*caption*/, const QString& /*folder*/,
                                         const QString& /*filter*/) {
        return {};
    }
    // The report of a join before the joined statement is saved: its lines and the line under
    // them. True for 「保存へ進む」, false for 「中止」 or a closed dialog (a prompter without
    // dialogs stops).
    virtual bool confirmJoinReport(QWidget*, const QString& /*report*/,
                                   const QString& /*summary*/) {
        return false;
    }
    // The save dialog for a statement: where it opens, the name it proposes; it stays open until
    // the name ends in ".csv". Empty when cancelled.
    virtual QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) { return {}; }
    // The save dialog with a choice of file types: `filters` the types, `names` the name
    // proposed for each; `type` is the type shown first and, once a file is chosen, the type
    // chosen. Empty when cancelled.
    virtual QString getSaveFileNameOfType(QWidget*, const QString&, const QStringList&,
                                          const QStringList&, int&) { return {}; }
    // A line of text asked for with `label`, `text` proposed; empty when cancelled (a prompter
    // without dialogs takes the proposal).
    virtual QString getText(QWidget*, const QString& /*label*/, const QString& text) {
        return text;
    }
};

// Message boxes and the file dialog of Qt.
class DialogPrompter : public Prompter {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    void showDetailedMessage(QWidget* parent, const QString& text, const QString& details) override;
    int showDetailedMessageOffering(QWidget* parent, const QString& text, const QString& details,
                                    const QString& other, const QStringList& choices) override;
    QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    void showError(QWidget* parent, const QString& text) override;
    QString getOpenFileName(QWidget* parent, const QString& folder, const QString& fileName,
                            const QString& filter) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    bool confirmJoinReport(QWidget* parent, const QString& report, const QString& summary) override;
    QString getSaveFileName(QWidget* parent, const QString& folder, const QString& fileName,
                            const QString& filter) override;
    QString getSaveFileNameOfType(QWidget* parent, const QString& folder, const QStringList& filters,
                                  const QStringList& names, int& type) override;
    QString getText(QWidget* parent, const QString& label, const QString& text) override;
};

// The prompter in use; a DialogPrompter until another is installed.
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the dialogs) and returns the one it replaces.
Prompter* setPrompter(Prompter* p);

// The file that the open dialog shows as `shown`. Qt shows a name whose bytes are no UTF-8
// text with replacement characters, a name that opens nothing; when exactly one entry of its
// folder is shown that way, that entry's exact name. Otherwise `shown` itself.
QString fileBehindShownName(const QString& shown);

// Takes the pictures off the buttons of `dialog`'s button box, now and whenever the dialog is
// shown again (some desktops' styles put one on every standard button; the program's dialogs
// have words only).
void useWordsOnlyButtons(QWidget* dialog);

// The text of the error box: the message, with a full stop added when its last character
// comes after the full stop in code order (so "…です。" gets one, "…." or "…)" does not).
QString exceptionBoxText(const QString& message);

} // namespace ui
