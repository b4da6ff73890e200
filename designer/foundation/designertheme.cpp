#include "designertheme.h"

#include "designerfonts.h"
#include "designerpalette.h"

#include "programenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

void DesignerTheme::apply(int theme)
{
    DesignerPalette *palette = DesignerPalette::instance();
    palette->setTheme(theme);
    qApp->setStyleSheet(QString());
    QApplication::setPalette(palette->applicationPalette());
    qApp->setStyleSheet(palette->applicationStyleSheet());
}

int DesignerTheme::savedTheme()
{
    const QString path = QDir(ProgramEnvironment::configDir()).filePath(QStringLiteral("fentarn-theme.json"));
    QFile file(path);
    if (!file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("DesignerTheme: settings file %s unreadable (%s); using the light theme",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
        return 0;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("DesignerTheme: settings file %s rejected (%s); using the light theme",
                 qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(error.error != QJsonParseError::NoError ? error.errorString()
                                                                    : QStringLiteral("not a JSON object")));
        return 0;
    }
    const QJsonValue theme = doc.object().value(QStringLiteral("theme"));
    if (theme.isString())
        return theme.toString() == QLatin1String("dark") ? 1 : 0;
    return DesignerPalette::themeFromIndex(theme.toInt());
}

QFont DesignerTheme::applicationFont()
{
    QFont font;
    font.setFamilies(DesignerFonts::uiFamilies());
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void DesignerTheme::applyApplicationFont()
{
    QApplication::setFont(applicationFont());
}
