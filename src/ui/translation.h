// Qt's own texts (the open dialog, the buttons of message boxes and questions) in Japanese,
// like every other text of the program, whatever language the system runs in.
#pragma once

#include <QStringList>

class QCoreApplication;

namespace ui {

// Where Qt's translation is looked for, in order: a "translations" folder beside the
// executable (the Windows program ships it there), then Qt's own translations folder.
QStringList translationFolders();

// Makes Japanese the default locale and installs Qt's Japanese translation from the first
// folder that has it. False when none has it (Qt's texts then stay English).
bool installJapaneseTranslation(QCoreApplication& app);

} // namespace ui
