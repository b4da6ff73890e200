/*
 * Checks how the process-wide screen type registry answers for built-in, empty, unknown, replaced
 * and refused ids. The tests share one registry through instance() and nothing here removes an
 * entry, so a type registered by one test is still present in those that run after it. Ids that
 * one test expects to be absent must therefore not be registered by another.
 */
#include "widgetlib/screentyperegistry.h"

#include <QtTest>

class TestScreenTypeRegistry : public QObject
{
    Q_OBJECT
  private slots:
    void normalAndEmptyNeedNoLookup()
    {
        // No warning may be logged for the built-in id or the empty id.
        QTest::failOnWarning(QRegularExpression(".*"));
        // The warning filter has to be in place before the first lookup; it ends with this test
        // function, so the warning expected by the next one is not affected.
        auto &reg = ScreenTypeRegistry::instance();
        for (const QString &id : {QString(), QStringLiteral("normal")}) {
            const ScreenTypeInfo info = reg.info(id);
            QCOMPARE(info.id, QStringLiteral("normal"));
            QCOMPARE(info.label, QString::fromUtf8("普通页面"));
            QVERIFY(info.widgetId.isEmpty());
            QVERIFY(!info.hasIndependentCanvas);
            QVERIFY(!info.hidesGlobalWidgets);
            QVERIFY(!info.isStatusBar);
            QCOMPARE(info.defaultSize, QSize(0, 0));
            QCOMPARE(info.defaultThickness, 0);
        }
        // info() answers for both ids although contains() denies them, so contains() cannot tell
        // whether info() will fall back.
        QVERIFY(!reg.contains(QStringLiteral("normal")));
        QVERIFY(!reg.contains(QString()));
    }

    void unknownWarnsAndFallsBack()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             "ScreenTypeRegistry::info: unknown screenType: \"nosuch\" - returning normalType");
        QCOMPARE(ScreenTypeRegistry::instance().info(QStringLiteral("nosuch")).id, QStringLiteral("normal"));
    }

    void registerReplaceAndIgnore()
    {
        auto &reg = ScreenTypeRegistry::instance();
        ScreenTypeInfo a;
        a.id = QStringLiteral("panel_x");
        a.widgetId = QStringLiteral("Panel_Widget");
        a.label = QStringLiteral("first");
        a.hidesGlobalWidgets = true;
        reg.registerType(a);
        // Same id, new label and size: the second registration must overwrite the first, not be
        // dropped as a duplicate.
        a.label = QStringLiteral("second");
        a.defaultSize = QSize(800, 120);
        reg.registerType(a);
        QCOMPARE(reg.info(QStringLiteral("panel_x")).label, QStringLiteral("second"));
        QCOMPARE(reg.info(QStringLiteral("panel_x")).defaultSize, QSize(800, 120));
        QVERIFY(reg.isScreenTypeWidget(QStringLiteral("Panel_Widget")));
        QVERIFY(!reg.isScreenTypeWidget(QStringLiteral("panel_widget")));

        // The id stays empty, so the entry is ignored as a whole and its widget id is not recorded
        // either.
        ScreenTypeInfo empty;
        empty.widgetId = QStringLiteral("ghost");
        reg.registerType(empty);
        QVERIFY(!reg.isScreenTypeWidget(QStringLiteral("ghost")));
    }

    void normalCannotBeReplaced()
    {
        ScreenTypeInfo fake;
        fake.id = QStringLiteral("normal");
        fake.label = QStringLiteral("hijacked");
        fake.widgetId = QStringLiteral("w");
        fake.hasIndependentCanvas = true;
        ScreenTypeRegistry::instance().registerType(fake);
        QCOMPARE(ScreenTypeRegistry::instance().info(QStringLiteral("normal")).label, QString::fromUtf8("普通页面"));
        QVERIFY(!ScreenTypeRegistry::instance().contains(QStringLiteral("normal")));
        QVERIFY(!ScreenTypeRegistry::instance().isScreenTypeWidget(QStringLiteral("w")));
    }
};

QTEST_APPLESS_MAIN(TestScreenTypeRegistry)
#include "tst_screentyperegistry.moc"
