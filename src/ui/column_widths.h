// Column widths that fit what the statement tables hold, measured in the window's font and
// the style in use: the widths a table starts with before anything is loaded, and the width
// command of the context menu.
#pragma once

#include "ui/statement_model.h"

#include <QStringList>

#include <vector>

class QFont;

namespace ui {

class ReportView;

// What a column is made to hold when it gets its first width: the widest texts its cells
// take and the captions it may carry.
struct ColumnSamples {
    QStringList cells;
    QStringList captions;
};

// Per column of a kind of table: dates with each weekday, a 15-digit ID, the widest amount,
// and the captions in both wordings.
std::vector<ColumnSamples> columnSamples(StatementModel::Kind kind);

// The width a cell of `column` needs to show `text` whole: padding, the row image and tick
// box of the first column, and the grid line when the grid is on.
int cellWidthNeeded(const ReportView& view, int column, const QString& text);
// The width a column header needs to show `caption` whole, with room for a sort marker
// before it when `withMarker`.
int captionWidthNeeded(const ReportView& view, const QString& caption, bool withMarker);

// Shares `available` pixels out: equal shares (the remainder dropped) where every column
// fits its share; a column that needs more keeps what it needs and the others share the
// rest. When the needs add up to more than there is, each column gets what it needs.
std::vector<int> shareWidth(int available, const std::vector<int>& needs);

// Column widths that add up to more than `room`, fitted into it: the width beyond what each
// column needs gives way first, in proportion; when the needs alone are more than the room,
// every width does. Widths that fit are returned as they are.
std::vector<int> fitToRoom(const std::vector<int>& widths, const std::vector<int>& needs, int room);

// Fits every column to its caption and cell texts: the text's width plus a margin (three
// margins in the first column of the detail and monthly tables, which hold the row image),
// and never less than the style needs to show the widest text and the caption whole, with
// the sort marker a column carries.
void fitColumnWidths(ReportView& view, const QFont& font, bool headerTable);

} // namespace ui
