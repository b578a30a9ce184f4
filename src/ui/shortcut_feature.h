// The program's own launch shortcut in the user's Send To, desktop, programs menu and startup
// folders: created, updated or deleted on request, and the folder opened if the user wishes.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

class ShortcutFeature : public QObject {
    Q_OBJECT
public:
    // Asks its questions over `window`.
    explicit ShortcutFeature(QWidget* window);

    // The shortcut to `target` with `arguments` in shell folder `folder` (shell::FolderSendTo,
    // ...), called `label` in the messages: made when there is none, else updated or deleted
    // as the user answers. A link that cannot be written or a folder that cannot be known
    // throws shell::ShellError for the error box.
    void registerShortcut(int folder, const QString& target, const QString& arguments,
                          const QString& label);
    // The shortcut's full name, as last registered.
    const QString& shortcutPath() const { return m_shortcutPath; }

signals:
    // What was done, for the status bar.
    void reported(const QString& text);

private:
    QWidget* m_window;
    QString m_shortcutPath;
};

} // namespace ui
