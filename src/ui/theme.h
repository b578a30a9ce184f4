// The four visual styles of the application.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace ui {

// In the order of the style list: "Windows11 Polar Light", "Windows11 Polar Dark",
// "Windows10", "Windows" (the platform's own look).
QStringList themeNames();
inline const QString StartupTheme = QStringLiteral("Windows11 Polar Light");

// Applies a style to the whole application, all open windows included. False, with the
// current style kept, when the name is unknown or its resources are missing.
bool applyTheme(const QString& name);
QString currentTheme();

// The background of odd stripes, payment rows and months without a surplus. The light pink
// of the light styles; the dark style uses a neutral grey under its light text.
QColor stripeColor();

} // namespace ui
