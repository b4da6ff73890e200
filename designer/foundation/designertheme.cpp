/*
 * Pushes a theme and the font into the running application, with the colours taken from the shared
 * DesignerPalette. apply and applyApplicationFont are independent, so neither does the other's
 * work.
 */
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
    // Has to come first, since the palette and the sheet fetched below are derived from the stored
    // theme.
    palette->setTheme(theme);
    qApp->setStyleSheet(QString());
    QApplication::setPalette(palette->applicationPalette());
    qApp->setStyleSheet(palette->applicationStyleSheet());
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
