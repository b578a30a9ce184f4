// Services of the desktop that only the window program uses: a file's property sheet and the
// recycle bin. The property sheet is part of the window's platform library (on Linux it needs
// Qt D-Bus).
#pragma once

#include "shell/native_path.h"

#include <string>

namespace shell {

enum class PropertiesResult {
    Shown,     // the shell (or the file manager) shows the property sheet
    Failed,    // it cannot be shown: the file is missing or the shell refused
    NotOffered // no file manager offers a property sheet; the window shows its own
};

// Windows: SHObjectProperties. Linux: org.freedesktop.FileManager1.ShowItemProperties.
PropertiesResult showFileProperties(const NativePath& path);

enum class DeleteResult {
    Deleted, // moved into the recycle bin (or there was nothing to delete)
    Failed,  // the shell or the trash refused; nothing was deleted
    Aborted  // the user declined the shell's confirmation
};

// Moves `path` into the recycle bin: Windows SHFileOperationW with FOF_ALLOWUNDO; Linux the
// freedesktop trash. A file that cannot go into a trash is never deleted for good. An empty
// name, a missing file, a folder or a link whose target is missing is "Deleted" with nothing
// done.
DeleteResult moveToRecycleBin(const NativePath& path);

} // namespace shell
