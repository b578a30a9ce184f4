// The print view: a table of the statement as an HTML page under its header block, written to
// a private file in the temporary folder and handed to the browser; and the choice of the
// columns it prints.
#pragma once

#include "shell/native_path.h"
#include "shell/shell_open.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QWidget;
class TForm3;

namespace ui {

class BreakdownPage;
class FilterBar;
class StatementDocument;
class StatementModel;

class PrintViewFeature : public QObject {
    Q_OBJECT
public:
    // Prints the document's tables, the filter bar's rows and the breakdown page's table,
    // telling of failures over `window`.
    PrintViewFeature(const StatementDocument* document, const FilterBar* filterBar,
                     const BreakdownPage* breakdown, QWidget* window);

    // The table a page shows.
    enum class Page { Detail, Monthly, Breakdown };
    // Writes the page of `page` (full-width letters made half-width when `halfWidth`) and
    // opens it. Nothing while that table cannot be printed.
    void show(Page page, bool halfWidth);

    // Lets the user choose the columns of `model` that the page prints; false when the
    // chooser was cancelled or there is none.
    bool chooseColumns(StatementModel* model);
    // The column chooser, made at start-up next to the window.
    void setColumnChooser(TForm3* form) { m_form3 = form; }

    // How the page goes to the browser; shell::ShellOpen unless replaced.
    using PageOpener = std::function<shell::OpenResult(const std::u16string&)>;
    void setPageOpener(PageOpener opener) { m_pageOpener = std::move(opener); }

    // The page's file and the icon it names: a name of their own in the temporary folder,
    // made at start-up (the fallback name when none could be made).
    void makePageFileNames();
    const QString& pageFileName() const { return m_pageFile; }
    const QString& iconFileName() const { return m_iconFile; }
    // The page's name in the temporary folder when no unique name could be made.
    static shell::NativePath fallbackPageFileName();
    // Wipes and deletes the page and deletes the icon, as the window closes; a page that could
    // not be wiped is told of unless `quiet`.
    void removePageFiles(bool quiet);

private:
    const StatementDocument* m_document;
    const FilterBar* m_filterBar;
    const BreakdownPage* m_breakdown;
    QWidget* m_window;
    TForm3* m_form3 = nullptr;
    PageOpener m_pageOpener;
    QString m_pageFile;
    QString m_iconFile;
    bool m_categoryPrinted = true; // the 費目 column, while there are rules
};

} // namespace ui
