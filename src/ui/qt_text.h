// Texts cross between the core (UTF-16 std::u16string) and Qt (QString) only here.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

inline QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline std::u16string toU16(const QString& text) { return text.toStdU16String(); }

} // namespace ui
