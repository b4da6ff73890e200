/*
 * Supplies the designer's icons as pixmaps in the theme's text colour. A widget type id is mapped
 * to an SVG file name, and the loader looks for that file in several folders, colours it, renders
 * it at the requested size and caches the result. If no folder yields a usable file, a question
 * mark icon is tried instead. The arrows of collapsible sections are painted directly and need no
 * file.
 */
#include "docks/widgeticons.h"

#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace
{

// Several types may share one file: both number displays and the label use font.svg. Ids not
// listed here get the default in widgetTypeIconName.
const QHash<QString, QString> &iconTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("lv_button_basic"), QStringLiteral("square.svg")},
        {QStringLiteral("lv_label_basic"), QStringLiteral("font.svg")},
        {QStringLiteral("lv_chart_basic"), QStringLiteral("chart-bar.svg")},
        {QStringLiteral("lv_textarea_basic"), QStringLiteral("file-lines.svg")},
        {QStringLiteral("lv_led_basic"), QStringLiteral("lightbulb.svg")},
        {QStringLiteral("lv_led_dual_state"), QStringLiteral("lightbulb.svg")},
        {QStringLiteral("lv_led_tri_state"), QStringLiteral("lightbulb.svg")},
        {QStringLiteral("lv_digit_8seg"), QStringLiteral("font.svg")},
        {QStringLiteral("lv_segment_display"), QStringLiteral("font.svg")},
        {QStringLiteral("notification_panel"), QStringLiteral("bell.svg")},
        {QStringLiteral("clock_label"), QStringLiteral("clock-four.svg")},
        {QStringLiteral("trend_chart"), QStringLiteral("chart-line.svg")},
        {QStringLiteral("valve"), QStringLiteral("faucet.svg")},
        {QStringLiteral("status_bar"), QStringLiteral("bars.svg")},
        // The shipped slider, switch, gauge and image have pictures of their own.
        {QStringLiteral("lv_slider_basic"), QStringLiteral("sliders.svg")},
        {QStringLiteral("lv_switch_basic"), QStringLiteral("toggle-on.svg")},
        {QStringLiteral("lv_scale_gauge"), QStringLiteral("gauge.svg")},
        {QStringLiteral("lv_image_basic"), QStringLiteral("image.svg")},
    };
    return table;
}

// Rendered icons by file, its size and time on disk, pixel size and text colour: a rebuild draws
// thousands of cards from a dozen files. A theme switch changes the colour, so it shows at the next
// rebuild; a changed file changes its time or size.
QHash<QString, QPixmap> &renderedIcons()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

// The first candidate that reads and parses, painted; null when none does.
QPixmap renderFirstCandidate(const QString &fileName, int size)
{
    const QString programDir = ProgramEnvironment::programDir();
    // Joined as text: the ".." parts stay, as the folders were named.
    const QStringList candidates = {
        QDir::current().absoluteFilePath(QStringLiteral("FenTarn/img/widgets/") + fileName),
        programDir + QStringLiteral("/../FenTarn/img/widgets/") + fileName,
        programDir + QStringLiteral("/../../FenTarn/img/widgets/") + fileName,
        programDir + QStringLiteral("/img/widgets/") + fileName,
    };
    const QByteArray colour =
        DesignerPalette::instance()->color(QStringLiteral("windowText")).name(QColor::HexRgb).toUtf8();
    for (const QString &path : candidates) {
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        // Looks like "<path>|<milliseconds>|<bytes>|24|#ffffff" for a 24 pixel icon in white. The
        // same file at another size or in another colour is a separate entry.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(path)
                                .arg(info.lastModified().toMSecsSinceEpoch())
                                .arg(info.size())
                                .arg(size)
                                .arg(QString::fromLatin1(colour));
        const auto hit = renderedIcons().constFind(key);
        if (hit != renderedIcons().cend())
            return *hit;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QByteArray svg = file.readAll();
        file.close();
        // Must happen before parsing, as the colour is written into the SVG text itself. Shapes
        // with a fixed colour of their own keep it.
        svg.replace("currentColor", colour);
        QSvgRenderer renderer(svg);
        // A file that does not parse is skipped like a missing one, so a good copy in a later
        // folder is still found. The failure is not cached, and the next request reads the file
        // again.
        if (!renderer.isValid())
            continue;
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // Ends painting before the pixmap is copied into the cache and returned.
        painter.end();
        // Bounds the memory: entries for old colours or changed files are never removed one by
        // one, so at 512 the whole cache is dropped and refills on demand.
        if (renderedIcons().size() >= 512)
            renderedIcons().clear();
        renderedIcons().insert(key, pixmap);
        return pixmap;
    }
    return QPixmap();
}

} // namespace

// The requested file is tried in all folders before the question mark is. The result is still null
// for a size of zero or less, or when neither file can be rendered, so callers must allow for
// that.
QPixmap loadWidgetIcon(const QString &fileName, int size)
{
    if (size <= 0)
        return QPixmap();
    QPixmap pixmap = renderFirstCandidate(fileName, size);
    if (pixmap.isNull())
        pixmap = renderFirstCandidate(QStringLiteral("question-circle.svg"), size);
    return pixmap;
}

QString widgetTypeIconName(const QString &widgetTypeId)
{
    return iconTable().value(widgetTypeId, QStringLiteral("square.svg"));
}

// Iterating the hash yields its values, the file names. Shared files are listed once, so the 18
// types give 14 names, and sorting removes the hash's arbitrary order. The fallback
// question-circle.svg is not included.
QStringList widgetTypeIconFileNames()
{
    QStringList names;
    for (const QString &name : iconTable())
        if (!names.contains(name))
            names.append(name);
    names.sort();
    return names;
}

// Any direction other than right gives the downward arrow. The colour is fixed when the icon is
// painted, so a theme change needs a new icon.
QIcon sectionArrowIcon(Qt::ArrowType direction)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignerPalette::instance()->color(QStringLiteral("windowText")));
    QPolygonF triangle;
    if (direction == Qt::RightArrow)
        triangle << QPointF(2, 2) << QPointF(18, 10) << QPointF(2, 18);
    else
        triangle << QPointF(2, 2) << QPointF(10, 18) << QPointF(18, 2);
    painter.drawPolygon(triangle, Qt::OddEvenFill);
    painter.end();
    return QIcon(pixmap);
}
