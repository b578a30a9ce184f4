// A read-only sheet of a file's properties, for desktops whose file manager offers none.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Shows (without waiting) the file's name, folder, size, dates, owner, permissions and, for
// the program's own executable, its version. The sheet closes itself and deletes itself.
void showOwnFileProperties(QWidget* parent, const QString& fileName);

// The version the sheet shows for the program file `fileName`: the file version stamped into it
// (the one the version box shows), or the program's release number when it carries none.
QString ownVersionText(const QString& fileName);

} // namespace ui
