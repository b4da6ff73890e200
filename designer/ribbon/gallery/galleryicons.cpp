/*
 * Paints the gallery's icons into pixmaps. loadIconFont stores the font family that glyphIcon
 * reads, so it has to run first, once the application object exists; logoIcon does not depend on
 * it.
 */
#include "galleryicons.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

namespace gallery
{

namespace
{
// Empty until the icon font has loaded, which selects the plain circle in glyphIcon.
QString g_family;
}

void loadIconFont()
{
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"));
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
        g_family = QFontDatabase::applicationFontFamilies(id).first();
}

QIcon glyphIcon(ushort codePoint, const QColor &color)
{
    QIcon icon;
    // One pixmap per size lets QIcon pick a close match instead of scaling a single one.
    for (int size : {16, 22, 30, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(color);
        if (!g_family.isEmpty()) {
            QFont font(g_family);
            // Leaves a margin around the glyph; the cast truncates, so 16 gives 13 and 48 gives
            // 41.
            font.setPixelSize(int(size * 0.86));
            p.setFont(font);
            p.drawText(pm.rect(), Qt::AlignCenter, QString(QChar(codePoint)));
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(pm.rect()).adjusted(2, 2, -2, -2));
        }
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon logoIcon(const QColor &accent)
{
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(6, 6, 84, 84), 18, 18);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(60);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("T"));
    p.end();
    return QIcon(pm);
}

} // namespace gallery
