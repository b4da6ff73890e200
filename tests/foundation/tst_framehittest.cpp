/*
 * Checks two pure decisions of the frameless window: which border, corner or caption zone a point
 * falls in, and whether a text value asks for the native frame. Both table-driven checks pair a
 * slot with a "_data" slot of the same name; Qt Test runs the data slot first, then the check once
 * for each row. Hit codes travel as int, so a failure prints plain numbers.
 */
#include "foundation/framehittest.h"

#include <QtTest>

using namespace fenwindow;

class TestFrameHitTest : public QObject
{
    Q_OBJECT
  private slots:
    void classification_data()
    {
        // Each row must stream its values in this column order and with these exact types, hence
        // the int() around the hit codes.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<int>("expected");
        // Window 800 x 600, border 8.
        QTest::newRow("left edge, halfway down") << QPoint(2, 300) << false << false << int(HitLeft);
        // Same point as the row above: maximising alone switches the border off.
        QTest::newRow("left edge, maximised") << QPoint(2, 300) << true << false << int(HitNone);
        QTest::newRow("right edge") << QPoint(795, 300) << false << false << int(HitRight);
        // The right band starts at 800 - 8 = 792, so x = 791 is still inside.
        QTest::newRow("last inner pixel is no border") << QPoint(791, 300) << false << false << int(HitNone);
        QTest::newRow("bottom edge") << QPoint(400, 599) << false << false << int(HitBottom);
        QTest::newRow("top edge off the drag area") << QPoint(400, 1) << false << false << int(HitTop);
        QTest::newRow("top band over a drag area moves") << QPoint(400, 1) << false << true << int(HitCaption);
        // (3, 3) lies within 8 pixels of both edges, and a corner keeps resizing where a plain top
        // edge would give way to moving.
        QTest::newRow("top-left corner beats the drag area") << QPoint(3, 3) << false << true << int(HitTopLeft);
        QTest::newRow("top-right corner") << QPoint(796, 2) << false << false << int(HitTopRight);
        QTest::newRow("bottom-left corner") << QPoint(1, 598) << false << false << int(HitBottomLeft);
        QTest::newRow("bottom-right corner") << QPoint(799, 599) << false << true << int(HitBottomRight);
        QTest::newRow("drag area inside") << QPoint(400, 20) << false << true << int(HitCaption);
        QTest::newRow("drag area, maximised") << QPoint(400, 1) << true << true << int(HitCaption);
        QTest::newRow("plain client point") << QPoint(400, 300) << false << false << int(HitNone);
        // x = -3 is also below 8, so a test for "less than the border" alone would wrongly report
        // the left edge.
        QTest::newRow("outside the window") << QPoint(-3, 300) << false << false << int(HitNone);
        // The drag flag decides even at x = 900, beyond the 800 wide window.
        QTest::newRow("outside, over a drag area") << QPoint(900, 10) << false << true << int(HitCaption);
    }
    void classification()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, maximised);
        QFETCH(bool, drag);
        QFETCH(int, expected);
        QCOMPARE(int(classifyHit(point, QSize(800, 600), 8, maximised, drag)), expected);
    }

    void noBorderWidthMeansNoBorder()
    {
        // Even the outermost pixel is no border at width 0, while the drag flag still works.
        QCOMPARE(int(classifyHit(QPoint(0, 0), QSize(800, 600), 0, false, false)), int(HitNone));
        QCOMPARE(int(classifyHit(QPoint(0, 0), QSize(800, 600), 0, false, true)), int(HitCaption));
    }

    void nativeFrameValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("native");
        QTest::newRow("YES with blanks") << QByteArray("  YES \t") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("true") << QByteArray("True") << true;
        QTest::newRow("on") << QByteArray("on") << true;
        // Only certain words count as yes; being a non-zero number is not enough.
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("enable") << QByteArray("enable") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("unset") << QByteArray() << false;
    }
    void nativeFrameValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, native);
        QCOMPARE(nativeFrameRequested(value), native);
    }
};

QTEST_GUILESS_MAIN(TestFrameHitTest)
#include "tst_framehittest.moc"
