// The file manager over D-Bus (org.freedesktop.FileManager1), and programs started with
// separate arguments.
#include "shell/desktop_entry.h"
#include "shell/desktop_services.h"
#include "shell/shell_open.h"
#include "shell/xdg/open_posix.h"
#include "statement/text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <sys/stat.h>

namespace shell {

namespace {

// Long enough for a file manager to be started by D-Bus activation.
constexpr int FileManagerTimeoutMs = 5000;

// False when there is no session bus, or when the call ends in anything but a reply (an error, or
// no answer within the timeout); callers treat that as the file manager not offering the service.
bool askFileManager(const QString& method, const QUrl& url) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    // FileManager1's methods take a list of URIs and a startup ID; the ID is sent empty.
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    return bus.call(call, QDBus::Block, FileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// Explorer's "/select,<path>": the file manager shows the item, or at least its folder.
OpenResult showItemInFolder(const std::u16string& item) {
    const QString path = QString::fromStdU16String(item);
    if (askFileManager(QStringLiteral("ShowItems"), QUrl::fromLocalFile(path)))
        return {};
    // Without the file manager, the item's folder is opened: for /home/a/b.txt the slash at 7
    // gives /home/a, while a slash only at 0 (/b.txt) or no slash at all opens the root.
    const qsizetype slash = path.lastIndexOf(u'/');
    return openWithDesktop(slash > 0 ? path.left(slash).toStdU16String() : u"/", VerdictWaitMs);
}

} // namespace

OpenResult ShellOpenBy(const std::u16string& program, const std::u16string& parameters) {
    // Split by Windows' quoting rules, so a quoted argument with spaces stays one argument.
    std::vector<std::u16string> args = splitWindowsArguments(parameters);
    // Explorer has no counterpart here, so its calls go to the file manager or the desktop; the
    // name is compared without ASCII case.
    if (sameIgnoringAsciiCase(program, u"explorer.exe") ||
        sameIgnoringAsciiCase(program, u"explorer")) {
        constexpr std::u16string_view Select = u"/select,";
        // Only "/select," with something after it that splits into exactly one argument shows an
        // item; for /select,"/tmp/a b" that is the single item /tmp/a b.
        if (parameters.size() > Select.size() &&
            sameIgnoringAsciiCase(std::u16string_view(parameters).substr(0, Select.size()),
                                  Select)) {
            const std::vector<std::u16string> item =
                splitWindowsArguments(parameters.substr(Select.size()));
            if (item.size() == 1)
                return showItemInFolder(item.front());
        }
        // Any other Explorer call opens its first argument, or the current folder when there are
        // none.
        return openWithDesktop(args.empty() ? std::u16string(u".") : args.front(), VerdictWaitMs);
    }
    // The program's own name goes first, as argv expects, followed by each split argument in
    // UTF-8.
    std::vector<std::string> argv{statement::toUtf8(program)};
    for (const std::u16string& a : args)
        argv.push_back(statement::toUtf8(a));
    return startProgram(argv);
}

PropertiesResult showFileProperties(const NativePath& path) {
    struct stat st {};
    // An empty path, or one that cannot be stat'ed, fails without asking the file manager, so
    // Failed stays distinct from NotOffered.
    if (path.empty() || ::stat(path.native().c_str(), &st) != 0)
        return PropertiesResult::Failed;
    // The address carries the name's own bytes, percent-encoded, whatever they are.
    const QByteArray bytes = QByteArray::fromStdString(path.native()).toPercentEncoding("/");
    return askFileManager(QStringLiteral("ShowItemProperties"),
                          QUrl::fromEncoded("file://" + bytes, QUrl::StrictMode))
               ? PropertiesResult::Shown
               : PropertiesResult::NotOffered;
}

} // namespace shell
