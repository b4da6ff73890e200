// The shared picture table: one picture a key while anything holds it, gone with its last holder,
// and a newer picture under a key never taken away by the release of an older one.
#include "preview/previewcache.h"

#include <QTest>

class TstPreviewCache : public QObject
{
    Q_OBJECT

  private slots:
    void heldWhileHeld();
    void newerPictureSurvivesOlderRelease();
};

namespace
{
QImage filled(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}
} // namespace

void TstPreviewCache::heldWhileHeld()
{
    const int before = PreviewCache::size();
    QVERIFY(!PreviewCache::find("a"));
    PreviewCache::Picture a = PreviewCache::insert("a", filled(qRgb(255, 0, 0)));
    PreviewCache::Picture twin = PreviewCache::find("a");
    QCOMPARE(twin, a);
    QCOMPARE(PreviewCache::size(), before + 1);
    a.reset();
    QCOMPARE(PreviewCache::find("a"), twin);
    twin.reset();
    QVERIFY(!PreviewCache::find("a"));
    QCOMPARE(PreviewCache::size(), before);

    // A failed render is shared like a picture.
    PreviewCache::Picture failed = PreviewCache::insert("broken", QImage());
    QVERIFY(PreviewCache::find("broken"));
    QVERIFY(PreviewCache::find("broken")->isNull());
}

void TstPreviewCache::newerPictureSurvivesOlderRelease()
{
    PreviewCache::Picture older = PreviewCache::insert("k", filled(qRgb(255, 0, 0)));
    PreviewCache::Picture newer = PreviewCache::insert("k", filled(qRgb(0, 0, 255)));
    QCOMPARE(PreviewCache::find("k"), newer);
    QCOMPARE(older->pixel(0, 0), qRgb(255, 0, 0));
    older.reset();
    QCOMPARE(PreviewCache::find("k"), newer);
    newer.reset();
    QVERIFY(!PreviewCache::find("k"));
}

QTEST_GUILESS_MAIN(TstPreviewCache)
#include "tst_previewcache.moc"
