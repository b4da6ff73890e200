/*
 * Checks helpers that edit project data: picking a free name for a copied screen, scaling widget
 * geometry, and giving variables their default values and normalized names. Scaling is tested
 * twice, since a widget holds its geometry in fields and may repeat it in its property map, and
 * the two follow different rules for negative positions. The name and field tests run over data
 * rows, the others call the helpers directly.
 */
#include "model/projectcommandutils.h"

#include <QtTest>

class TestProjectCommandUtils : public QObject
{
    Q_OBJECT

  private slots:
    void screenCopyNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first copy") << "Main" << QStringList{"Main"} << "Main_copy";
        QTest::newRow("copy taken starts at 2") << "Main" << QStringList{"Main", "Main_copy"} << "Main_copy_2";
        // The number counts up from 2 until a name is free: 2 and 3 are taken, so the copy gets 4.
        QTest::newRow("next free") << "Main" << QStringList{"Main_copy", "Main_copy_2", "Main_copy_3"} << "Main_copy_4";
        QTest::newRow("blank name") << "  " << QStringList() << "Screen_copy";
        QTest::newRow("trimmed") << " Main " << QStringList() << "Main_copy";
    }
    void screenCopyNames()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QCOMPARE(uniqueScreenName(source, QSet<QString>(taken.begin(), taken.end())), expected);
    }

    void scale_data()
    {
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<QList<int>>("in");  // x, y, w, h
        QTest::addColumn<QList<int>>("out"); // x, y, w, h
        // Halves round away from zero: y is 5 * 0.5 = 2.5 and becomes 3, height 0.5 becomes 1.
        QTest::newRow("2 by 0.5") << 2.0 << 0.5 << QList<int>{3, 5, 1, 1} << QList<int>{6, 3, 2, 1};
        QTest::newRow("identity") << 1.0 << 1.0 << QList<int>{3, 5, 1, 1} << QList<int>{3, 5, 1, 1};
        // Negative positions are kept: -5 * 0.5 = -2.5 becomes -3 and -1.5 becomes -2.
        QTest::newRow("negative rounds away") << 0.5 << 0.5 << QList<int>{-5, -3, 10, 3} << QList<int>{-3, -2, 5, 2};
        // 4 * 0.1 = 0.4 would round to 0, so the size is raised to 1.
        QTest::newRow("sizes at least 1") << 0.1 << 0.1 << QList<int>{0, 0, 4, 4} << QList<int>{0, 0, 1, 1};
    }
    void scale()
    {
        QFETCH(double, sx);
        QFETCH(double, sy);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        WidgetInstance w;
        w.x = in[0];
        w.y = in[1];
        w.width = in[2];
        w.height = in[3];
        QList<WidgetInstance> list{w};
        scaleWidgetInstances(list, sx, sy);
        QCOMPARE((QList<int>{list[0].x, list[0].y, list[0].width, list[0].height}), out);
    }

    void scaleProperties()
    {
        WidgetInstance w;
        w.properties = {{"x", -4}, {"y", "10"}, {"width", "wide"}, {"height", 0.2}, {"label", 7}};
        scaleWidgetInstance(w, 2.0, 0.5);
        // -4 * 2 = -8 is raised to 0, unlike the x field, which may stay negative.
        QCOMPARE(w.properties.value("x").toInt(), 0);            // at least 0
        QCOMPARE(w.properties.value("y").toInt(), 5);            // a text holding a number counts
        QCOMPARE(w.properties.value("width"), QVariant("wide")); // not a number: unchanged
        QCOMPARE(w.properties.value("height").toInt(), 1);       // at least 1
        QCOMPARE(w.properties.value("label").toInt(), 7);
    }

    void defaultsAndNames()
    {
        QCOMPARE(defaultValueForType("string"), QVariant(QString()));
        QCOMPARE(defaultValueForType("boolean"), QVariant(false));
        QCOMPARE(defaultValueForType("list"), QVariant(QVariantList()));
        QCOMPARE(defaultValueForType("number").typeId(), QMetaType::Double);
        // Type names compare with case, so String is not string and gets the number default.
        QCOMPARE(defaultValueForType("String").typeId(), QMetaType::Double);
        QCOMPARE(normalizedVariableName(" speed "), QStringLiteral("$speed"));
        QCOMPARE(normalizedVariableName(""), QStringLiteral("$value"));
        QCOMPARE(normalizedVariableName("$x"), QStringLiteral("$x"));
    }
};

QTEST_GUILESS_MAIN(TestProjectCommandUtils)
#include "tst_projectcommandutils.moc"
