// Writing the statement on screen for a bookkeeping program: an accounting CSV in code page 932
// or UTF-8, 弥生's entries, HomeBank's CSV or an OFX; only the filtered rows if the user says so.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

class FilterBar;
class StatementDocument;

class ExportFeature : public QObject {
    Q_OBJECT
public:
    // Exports the document's statement, asking over `window`; the filter bar says which rows
    // are in view.
    ExportFeature(const StatementDocument* document, const FilterBar* filterBar, QWidget* window);

    // Asks what to write and where, and writes it. Nothing while the statement cannot be
    // exported (no header block for its rows).
    void run();

    // The type the save dialog shows first, by its name in the settings file; the last one
    // chosen.
    const QString& typeKey() const { return m_typeKey; }
    void setTypeKey(const QString& key) { m_typeKey = key; }

signals:
    // A file was written: the line for the status bar and the file's full name.
    void written(const QString& text, const QString& file);

private:
    const StatementDocument* m_document;
    const FilterBar* m_filterBar;
    QWidget* m_window;
    QString m_typeKey;
    QString m_yayoiAccount; // the bank account's 勘定科目 in 弥生's entries, as last given
};

} // namespace ui
