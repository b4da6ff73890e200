/*
 * Turns an icon reference into a QIcon of one colour. themedIcon() expands a bare name to a path,
 * resolveIconPath() decides between resource and disk, and the SVG text is recoloured before it is
 * drawn into a pixmap.
 */
#include "mainwindow/themedicon.h"

#include "foundation/programenvironment.h"
#include "foundation/svgrecolor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QString resolveIconPath(const QString &path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return p;
    if (p.startsWith(QLatin1String("qrc:/")))
        return p.mid(3);
    if (p.startsWith(QLatin1String(":/")))
        return p;
    // Done before the absolute test and the resource fallback, since resource paths use forward
    // slashes only.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(p))
        return p;
    const QString besideProgram = QDir(ProgramEnvironment::programDir()).filePath(p);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return QStringLiteral(":/") + p;
}

QIcon themedIcon(const QString &name, const QColor &color)
{
    const QString trimmed = name.trimmed();
    // A slash, a backslash or the ending .svg marks a path. So "gear" becomes
    // "img/themes/fontawesome/gear.svg", while "gear.svg" is looked up as it stands, without that
    // folder.
    const bool isPath = trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) ||
                        trimmed.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QString path = isPath ? trimmed : QStringLiteral("img/themes/fontawesome/%1.svg").arg(trimmed);
    QFile file(resolveIconPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    QSvgRenderer renderer(recolorSvgFills(file.readAll(), color));
    if (!renderer.isValid())
        return QIcon();
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, 64, 64));
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}
