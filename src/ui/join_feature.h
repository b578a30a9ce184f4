// Several exports of one account joined into one statement: pick the files, read the report,
// save the joined statement. Reading, joining and writing run on a thread of their own behind a
// progress dialog that can stop them.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

class StatementDocument;

class JoinFeature : public QObject {
    Q_OBJECT
public:
    // Joins beside the document's statement, asking over `window`.
    JoinFeature(const StatementDocument* document, QWidget* window);

    struct Outcome {
        QString folder; // where the files were picked; empty when none were
        QString saved;  // the joined statement as saved; empty when nothing was written
    };
    // Runs a join from the choice of files to the saved statement. The files are looked for
    // beside the statement on screen, else in `lastFolder` (a file was last chosen there),
    // else on the desktop.
    Outcome run(const QString& lastFolder);

private:
    const StatementDocument* m_document;
    QWidget* m_window;
};

} // namespace ui
