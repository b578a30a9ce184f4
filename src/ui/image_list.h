// The window's image list: five pictures of 16 × 16 pixels, drawn in code.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

inline constexpr int ImageSize = 16;
inline constexpr int ImageCount = 5;
inline constexpr int ImageWidthAdjust = 3;  // the column-width command of the context menu
inline constexpr int ImageSelectColumn = 4; // the print-column command of the context menu

// 0 transparent (before the first cell of a row), 1 and 2 the ascending and descending
// header markers, 3 a double arrow above a grid, 4 table columns with one green.
// Index -1 or out of range gives a null pixmap.
QPixmap imageListPixmap(int index);
QIcon imageListIcon(int index);

} // namespace ui
