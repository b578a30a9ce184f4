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

} // namespace ui
