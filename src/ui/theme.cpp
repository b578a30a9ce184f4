#include "ui/theme.h"

#include "ui/application.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

// Qt's resource initialiser of a static library lives in the global namespace.
static void initThemeResources() {
    Q_INIT_RESOURCE(themes);
}

namespace ui {

namespace {

const QColor LightStripe(0xFF, 0xE9, 0xE9);
// A neutral grey a step lighter than the dark palette's face: a tint there would read as a
// payment mark rather than a stripe, and the light text stays readable on it.
const QColor DarkStripe(0x45, 0x48, 0x4D);

struct ThemeState {
    QString name;
    QColor stripe = LightStripe;
    QPalette systemPalette;
    QString systemStyle;
    bool systemSaved = false;
};

ThemeState& state() {
    static ThemeState s;
    return s;
}

QString resourceBase(const QString& name) {
    if (name == QLatin1String("Windows11 Polar Light"))
        return QStringLiteral(":/themes/polar_light");
    if (name == QLatin1String("Windows11 Polar Dark"))
        return QStringLiteral(":/themes/polar_dark");
    if (name == QLatin1String("Windows10"))
        return QStringLiteral(":/themes/windows10");
    return {};
}

bool readFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

bool roleFromName(const QString& name, QPalette::ColorRole& role) {
    static const QHash<QString, QPalette::ColorRole> roles = {
        {"Window", QPalette::Window},
        {"WindowText", QPalette::WindowText},
        {"Base", QPalette::Base},
        {"AlternateBase", QPalette::AlternateBase},
        {"ToolTipBase", QPalette::ToolTipBase},
        {"ToolTipText", QPalette::ToolTipText},
        {"PlaceholderText", QPalette::PlaceholderText},
        {"Text", QPalette::Text},
        {"Button", QPalette::Button},
        {"ButtonText", QPalette::ButtonText},
        {"BrightText", QPalette::BrightText},
        {"Light", QPalette::Light},
        {"Midlight", QPalette::Midlight},
        {"Mid", QPalette::Mid},
        {"Dark", QPalette::Dark},
        {"Shadow", QPalette::Shadow},
        {"Highlight", QPalette::Highlight},
        {"HighlightedText", QPalette::HighlightedText},
        {"Link", QPalette::Link},
        {"LinkVisited", QPalette::LinkVisited},
    };
    const auto it = roles.find(name);
    if (it == roles.end())
        return false;
    role = *it;
    return true;
}

} // namespace

QStringList themeNames() {
    return {QStringLiteral("Windows11 Polar Light"), QStringLiteral("Windows11 Polar Dark"),
            QStringLiteral("Windows10"), QStringLiteral("Windows")};
}

bool applyTheme(const QString& name) {
    ThemeState& s = state();
    static const bool resources = (initThemeResources(), true);
    Q_UNUSED(resources);
    if (!s.systemSaved) {
        s.systemPalette = QApplication::palette();
        s.systemStyle = QApplication::style() ? QApplication::style()->name() : QString();
        s.systemSaved = true;
    }
    if (name == QLatin1String("Windows")) {
        // The platform's own style and the palette it brings.
        QStyle* style = QStyleFactory::create(s.systemStyle);
        if (!style)
            return false;
        qApp->setStyleSheet(QString());
        QApplication::setStyle(style);
        QApplication::setPalette(s.systemPalette);
        // Qt posts the change to the windows; they take it now, all at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
        // A desktop in a dark colour scheme gets the stripes of the dark style.
        s.stripe =
            s.systemPalette.color(QPalette::Base).lightness() < 128 ? DarkStripe : LightStripe;
        s.name = name;
        applyWindowFont();
        return true;
    }

    const QString base = resourceBase(name);
    QByteArray json, qss;
    if (base.isEmpty() || !readFile(base + QStringLiteral(".json"), json) ||
        !readFile(base + QStringLiteral(".qss"), qss))
        return false;
    const QJsonObject definition = QJsonDocument::fromJson(json).object();
    QStyle* style = QStyleFactory::create(definition.value(QStringLiteral("base")).toString());
    if (!style)
        return false;
    QPalette palette = style->standardPalette();
    const QJsonObject colours = definition.value(QStringLiteral("palette")).toObject();
    // A colour for all states first, the disabled state's own after it: the keys come in
    // alphabetical order, and "Text" would otherwise paint over "Disabled:Text".
    for (const bool disabled : {false, true}) {
        for (auto it = colours.begin(); it != colours.end(); ++it) {
            QString key = it.key();
            if (key.startsWith(QLatin1String("Disabled:")) != disabled)
                continue;
            if (disabled)
                key = key.mid(9);
            QPalette::ColorRole role;
            if (roleFromName(key, role))
                palette.setColor(disabled ? QPalette::Disabled : QPalette::All, role,
                                 QColor(it.value().toString()));
        }
    }
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString::fromUtf8(qss));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    s.stripe = QColor(definition.value(QStringLiteral("stripe")).toString());
    s.name = name;
    applyWindowFont();
    return true;
}

QString currentTheme() {
    return state().name;
}

QColor stripeColor() {
    return state().stripe;
}

} // namespace ui
