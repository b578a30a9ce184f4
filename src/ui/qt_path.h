// File names cross between Qt (QString) and the platform layer (shell::NativePath) only here.
// A QString holding a name keeps NativePath::text(), so that it leads back to the same file even
// where the name is no text; Qt's own file classes would replace such bytes, so file operations
// go through the platform layer with the NativePath.
#pragma once

#include "shell/native_path.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace ui {

inline shell::NativePath toNativePath(const QString& path) {
    return shell::NativePath::fromText(path.toStdU16String());
}

inline QString toQString(const shell::NativePath& path) {
    return QString::fromStdU16String(path.text());
}

// The name for a message or a label: what is no text shows as U+FFFD.
inline QString displayText(const shell::NativePath& path) {
    return QString::fromStdU16String(path.display());
}

// The folder that holds `path`, made absolute, in the system's separators: where a dialog about
// the file opens.
inline QString absoluteFolderOf(const shell::NativePath& path) {
    return QDir::toNativeSeparators(QFileInfo(toQString(path)).absolutePath());
}

} // namespace ui
