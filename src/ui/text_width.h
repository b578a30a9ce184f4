// Text widths for the column-width command: every character's advance is measured once and
// a text's width is the sum of its characters' advances (as the Windows text-extent call
// measures, with no kerning), so that a column of a million cells is measured in moments.
#pragma once

#include "statement/table.h"

#include <QFont>
#include <QFontMetricsF>

#include <string_view>
#include <vector>

namespace ui {

class TextWidths {
public:
    explicit TextWidths(const QFont& font);
    int width(statement::CellText text);

private:
    QFontMetricsF m_metrics;
    std::vector<float> m_advance; // per UTF-16 code unit; negative: not measured yet
};

} // namespace ui
