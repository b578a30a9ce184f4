// Texts cross between the core (UTF-16 std::u16string) and Qt (QString) only here.
#pragma once

#include "statement/table.h"

#include <QString>

#include <string>
#include <string_view>

namespace ui {

inline QString toQString(statement::CellText text) {
    if (text.narrow())
        return QString::fromLatin1(text.asciiText().data(), qsizetype(text.size()));
    return QString::fromUtf16(text.wideText().data(), qsizetype(text.size()));
}

inline std::u16string toU16(const QString& text) { return text.toStdU16String(); }

// A text for one line of a status bar, a panel or a message: line breaks as ↵ and tabs as ⇥
// (marks that the common fonts have), other control characters as the marks made for them
// (␀ ␛ ␡), and the line and paragraph separators as ↵ too.
inline QString oneLine(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QChar(u'\u21B5');
        else if (u == u'\t')
            c = QChar(u'\u21E5');
        else if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(u'\u2421');
        else if (u >= 0x80 && u < 0xA0)
            c = QChar(u'\uFFFD');
    }
    return text;
}

} // namespace ui
