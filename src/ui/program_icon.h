// The program's icon: a statement page under a star on a night-blue tile, drawn in code so
// that each size gets its own crisp picture.
#pragma once

#include <QIcon>
#include <QImage>

#include <string>

namespace ui {

// The sizes the icon comes in, smallest first.
inline constexpr int ProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The picture at `size` × `size` pixels (ARGB32, not premultiplied).
QImage programIconImage(int size);

// All sizes together: the window's and the application's icon.
QIcon programIcon();

// The icon in the Windows .ico format with the sizes Windows shows: 16, 32 and 48 as
// bitmaps, 256 as PNG. Empty if a picture could not be encoded.
std::string programIconIcoBytes();

} // namespace ui
