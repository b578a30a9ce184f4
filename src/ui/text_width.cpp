#include "ui/text_width.h"

#include "ui/qt_text.h"

#include <QString>

namespace ui {

TextWidths::TextWidths(const QFont& font) : m_metrics(font), m_advance(0x10000, -1.0f) {}

int TextWidths::width(statement::CellText text) {
    double sum = 0;
    for (const char16_t unit : text) {
        // A character outside the basic plane is one glyph made of two units: measured whole.
        if (QChar::isSurrogate(unit))
            return qRound(m_metrics.horizontalAdvance(toQString(text)));
        float& advance = m_advance[unit];
        if (advance < 0)
            advance = float(m_metrics.horizontalAdvance(QChar(unit)));
        sum += advance;
    }
    return qRound(sum);
}

} // namespace ui
