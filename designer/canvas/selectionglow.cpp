#include "canvas/selectionglow.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace selectionglow
{

namespace
{

// The glow reaches 6 pixels beyond the widget; one more keeps every touched pixel inside.
constexpr int kPad = 7;
constexpr int kLayers = 4;
// A few megabytes: the sizes of a page's widgets; larger widgets are drawn as shapes.
constexpr qsizetype kCacheBytes = 24 * 1024 * 1024;
constexpr qsizetype kLookBytesMost = kCacheBytes / 8;

// One of the four shapes, in the order they are painted: the glow from outside in, then the frame.
void paintLayer(QPainter *painter, int layer, const QRectF &r, const QColor &glow, const QColor &frame)
{
    if (layer < 3) {
        const int n = 3 - layer;
        QColor c = glow;
        c.setAlpha(50 / n);
        painter->setPen(Qt::NoPen);
        painter->setBrush(c);
        painter->drawRoundedRect(r.adjusted(-2 * n, -2 * n, 2 * n, 2 * n), 3, 3);
        return;
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frame, 1.5, Qt::SolidLine));
    painter->drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 3, 3);
}

struct LookKey
{
    QSize size;
    quint64 glow;
    quint64 frame;
    bool operator==(const LookKey &o) const { return size == o.size && glow == o.glow && frame == o.frame; }
};

size_t qHash(const LookKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.glow, k.frame);
}

// Each shape alone on a transparent picture. Source-over of such a picture gives each pixel the
// colour-times-coverage a fill of the shape blends in, with the same arithmetic, so drawing the
// four in order repeats the four fills exactly.
struct Look
{
    std::array<QImage, kLayers> layers;
};

QCache<LookKey, Look> &cache()
{
    static QCache<LookKey, Look> looks(kCacheBytes);
    return looks;
}

// True when a picture drawn by this painter lands on the device's pixels as the shapes would:
// the raster engine on a 32-bit image, whole-pixel translation only, plain source-over.
bool drawsPicturesExactly(const QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter->hasClipping())
        return false;
    const QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage *>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
        return false;
    const QTransform t = painter->deviceTransform();
    return t.type() <= QTransform::TxTranslate && std::floor(t.dx()) == t.dx() && std::floor(t.dy()) == t.dy();
}

} // namespace

void paintShapes(QPainter *painter, const QSize &size, const QColor &glow, const QColor &frame)
{
    const QRectF r(QPointF(0, 0), QSizeF(size));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The raster engine hands a fill of 96 spans or more to worker threads, which for a shape this
    // small costs many times the fill itself (off whole pixels a row of the glow is three spans).
    // Clipped to bands of whole device rows each fill stays below that, with the same pixels.
    const QTransform t = painter->deviceTransform();
    const bool banded = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
                        !painter->hasClipping() && t.type() <= QTransform::TxTranslate;
    const int band = std::floor(t.dx()) == t.dx() ? 84 : 28;
    const int top = -kPad, bottom = size.height() + kPad;
    for (int layer = 0; layer < kLayers; ++layer) {
        // The frame's ring is rasterised in short runs of rows anyway.
        if (!banded || layer == 3 || bottom - top <= band) {
            paintLayer(painter, layer, r, glow, frame);
            continue;
        }
        for (int y = top; y < bottom; y += band) {
            painter->save();
            painter->setClipRect(QRect(-kPad - 2, y, size.width() + 2 * kPad + 4, std::min(band, bottom - y)));
            paintLayer(painter, layer, r, glow, frame);
            painter->restore();
        }
    }
    painter->restore();
}

void paint(QPainter *painter, const QSize &size, const QColor &glow, const QColor &frame)
{
    const qsizetype bytes = qsizetype(kLayers) * (size.width() + 2 * kPad) * (size.height() + 2 * kPad) * 4;
    if (size.isEmpty() || bytes > kLookBytesMost || !drawsPicturesExactly(painter)) {
        paintShapes(painter, size, glow, frame);
        return;
    }
    const LookKey key{size, glow.rgba64(), frame.rgba64()};
    Look *look = cache().object(key);
    if (!look) {
        look = new Look;
        const QRectF r(QPointF(0, 0), QSizeF(size));
        for (int layer = 0; layer < kLayers; ++layer) {
            QImage &image = look->layers[layer];
            image = QImage(size.width() + 2 * kPad, size.height() + 2 * kPad, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.translate(kPad, kPad);
            paintLayer(&p, layer, r, glow, frame);
        }
        cache().insert(key, look, bytes);
    }
    for (const QImage &image : std::as_const(look->layers))
        painter->drawImage(QPointF(-kPad, -kPad), image);
}

int cachedLooks()
{
    return int(cache().size());
}

} // namespace selectionglow
