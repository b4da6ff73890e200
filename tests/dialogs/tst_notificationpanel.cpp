// The notification panel editor and its preview: loading with widget-type and built-in defaults,
// the canvas clamps, the 17 result keys, colour choice, size check, reset, the preview toggle,
// and the preview's painting probes and 1 ms animations.

#include "dialogprompts.h"
#include "dialogs/notificationpanelconfigdialog.h"
#include "dialogs/notificationpanelpreviewwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace
{
// Turns a plain map into a widget type whose property defaults are the map's entries, keeping each
// value's variant type, so a string default stays a string.
WidgetMeta panelMeta(const QVariantMap &defaults)
{
    WidgetMeta meta;
    meta.id = QStringLiteral("notification_panel");
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        PropertyMeta p;
        p.name = it.key();
        p.defaultValue = it.value();
        meta.properties.append(p);
    }
    return meta;
}

// Gives null when the key's editor is not a spin box; the callers use the result unchecked, so a
// wrong key crashes the test.
QSpinBox *spin(NotificationPanelConfigDialog &d, const char *key)
{
    return qobject_cast<QSpinBox *>(d.editor(QLatin1String(key)));
}

// Finds a button by its caption, for those the tests do not look up by object name. Returns null
// if none matches, and the first one if several do.
QPushButton *button(QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QString label(NotificationPanelConfigDialog &d, const char *name)
{
    return d.findChild<QLabel *>(QLatin1String(name))->text();
}

// Differs from both the black panel and the grey background, so exact colour matches count handle
// pixels alone.
const QColor kHandle(255, 0, 0);

// The preview expanded in place, painted into an image of its own size.
QImage paintExpanded(NotificationPanelPreviewWidget &preview, const QVariantMap &map)
{
    // The fixed size makes the probes' pixel coordinates predictable.
    preview.resize(300, 200);
    preview.setConfig(map);
    // Connected before the start, so the signal cannot be missed.
    QSignalSpy finished(&preview, &NotificationPanelPreviewWidget::animationFinished);
    preview.startAnimation(true, 1);
    // A null image tells the caller that the animation did not finish in time.
    if (!finished.wait(1000))
        return QImage();
    QImage image(preview.size(), QImage::Format_ARGB32);
    preview.render(&image);
    return image;
}

// Counts the pixels of one row that match the colour exactly. They need not be adjacent, so
// background left and right of a panel is added up.
int runOf(const QImage &image, int y, const QColor &color)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == color;
    return n;
}

// The opacity of 255 keeps the black free of blending with the grey behind it, which the exact
// colour comparisons need.
QVariantMap handlePanel(int width, int handleWidth)
{
    return {{QStringLiteral("width"), width},
            {QStringLiteral("height"), 100},
            {QStringLiteral("bg_color"), QStringLiteral("#000000")},
            {QStringLiteral("bg_opa"), 255},
            {QStringLiteral("handle_color"), kHandle.name()},
            {QStringLiteral("handle_width"), handleWidth},
            {QStringLiteral("handle_height"), 6}};
}
} // namespace

class TestNotificationPanel : public QObject
{
    Q_OBJECT

  private slots:
    // An empty map is filled from the widget type first and from built-in values where the type
    // has none: opacity 128 comes from the type, handle width 40 is built in.
    void emptyMapTakesTypeThenBuiltInDefaults()
    {
        // Two of the defaults are strings, "128" and "true", so loading also has to convert them
        // to a number and a flag.
        const WidgetMeta meta = panelMeta({{QStringLiteral("bg_opa"), QStringLiteral("128")},
                                           {QStringLiteral("radius"), 4},
                                           {QStringLiteral("visible"), QStringLiteral("true")},
                                           {QStringLiteral("bg_color"), QStringLiteral("#223344")}});
        NotificationPanelConfigDialog d(1024, 600, QVariantMap(), meta);
        const QVariantMap c = d.config();
        QCOMPARE(c.size(), 17);
        QCOMPARE(c.value("bg_opa").toInt(), 128);
        QCOMPARE(c.value("radius").toInt(), 4);
        QCOMPARE(c.value("visible").toBool(), true);
        QCOMPARE(c.value("bg_color").toString(), QStringLiteral("#223344"));
        QCOMPARE(c.value("width").toInt(), 1024);
        QCOMPARE(c.value("height").toInt(), 200);
        QCOMPARE(c.value("handle_width").toInt(), 40);
        QCOMPARE(c.value("anim_duration").toInt(), 280);
        QCOMPARE(c.value("gesture_threshold").toInt(), 50);
        QCOMPARE(c.value("border_color").toString(), QStringLiteral("#3498db"));
        QCOMPARE(c.value("show_handle").toBool(), true);
        QCOMPARE(d.windowTitle(), QStringLiteral("下拉屏配置编辑器"));
    }

    // Each row gives the canvas, the stored size, the size expected in the spin boxes and the
    // largest width they accept.
    void storedMapAndItsClamps_data()
    {
        QTest::addColumn<int>("canvasWidth");
        QTest::addColumn<int>("canvasHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<int>("shownHeight");
        QTest::addColumn<int>("widthLimit");
        // The stored width of 1024 exceeds the canvas and is cut to 800; the height of 150 fits.
        QTest::newRow("narrow canvas") << 800 << 600 << 1024 << 150 << 800 << 150 << 800;
        // The width limit stops at 4096 although the canvas has 5000, and the height is cut from
        // 900 to 800 although the canvas has 1200.
        QTest::newRow("wide canvas") << 5000 << 1200 << 1024 << 900 << 1024 << 800 << 4096;
        // Here the canvas height is the tighter bound: 900 becomes 600, not 800.
        QTest::newRow("low canvas") << 1024 << 600 << 500 << 900 << 500 << 600 << 1024;
    }
    void storedMapAndItsClamps()
    {
        QFETCH(int, canvasWidth);
        QFETCH(int, canvasHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, shownWidth);
        QFETCH(int, shownHeight);
        QFETCH(int, widthLimit);
        // Mixes values that survive (y, handle_color) with ones that do not: x, an unknown key and
        // an opacity above 255.
        const QVariantMap stored{{QStringLiteral("width"), width},
                                 {QStringLiteral("height"), height},
                                 {QStringLiteral("x"), 30},
                                 {QStringLiteral("y"), 12},
                                 {QStringLiteral("handle_color"), "#010203"},
                                 {QStringLiteral("custom_key"), "kept"},
                                 {QStringLiteral("bg_opa"), 999}};
        // The type's radius of 9 is there to be ignored; a 9 in the result would mean that type
        // defaults leak into a stored map.
        NotificationPanelConfigDialog d(canvasWidth, canvasHeight, stored, panelMeta({{"radius", 9}}));
        QCOMPARE(spin(d, "width")->value(), shownWidth);
        QCOMPARE(spin(d, "height")->value(), shownHeight);
        QCOMPARE(spin(d, "width")->maximum(), widthLimit);
        const QVariantMap c = d.config();
        // The stored x of 30 is not kept; the result has 0 in each of the rows, even where the
        // panel is narrower than the canvas.
        QCOMPARE(c.value("x").toInt(), 0);
        QCOMPARE(c.value("y").toInt(), 12);
        QCOMPARE(c.value("handle_color").toString(), QStringLiteral("#010203"));
        QCOMPARE(c.value("bg_color").toString(), QStringLiteral("#1a1a2e"));
        // A stored map takes built-in defaults for absent keys, not the type's.
        QCOMPARE(c.value("radius").toInt(), 0);
        QCOMPARE(c.value("bg_opa").toInt(), 255);
        QVERIFY(!c.contains("custom_key"));
        QCOMPARE(c.size(), 17);
    }

    // The accepted range is 1 to the canvas width, and 48 to the smaller of the canvas height and
    // 800. The failing rows lie one step outside a bound.
    void sizeCheck_data()
    {
        QTest::addColumn<int>("canvasHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid") << 600 << 800 << 100 << "";
        QTest::newRow("narrow") << 600 << 0 << 100 << "宽度不能小于 1 px";
        QTest::newRow("too wide") << 600 << 801 << 100 << "宽度不能超过 800 px（工程画布限制）";
        QTest::newRow("too low") << 600 << 800 << 47 << "高度不能小于 48 px";
        QTest::newRow("too tall") << 600 << 800 << 601 << "高度不能超过 600 px";
        // On a canvas 2000 high the fixed limit of 800 applies, so 801 fails.
        QTest::newRow("tall canvas") << 2000 << 800 << 801 << "高度不能超过 800 px";
    }
    // Calls the check directly, because the spin boxes limit their values and would not let most
    // of these sizes through.
    void sizeCheck()
    {
        QFETCH(int, canvasHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, error);
        NotificationPanelConfigDialog d(800, canvasHeight, QVariantMap(), WidgetMeta());
        QString got;
        QCOMPARE(d.validateSize(width, height, &got), error.isEmpty());
        QCOMPARE(got, error);
    }

    // On a canvas 40 high the spin box tops out at 40, below the 48 a panel needs. That makes the
    // size error reachable through the button, without calling the check directly.
    void applySizeOnACanvasLowerThanThePanelMinimum()
    {
        NotificationPanelConfigDialog d(800, 40, QVariantMap(), WidgetMeta());
        QCOMPARE(spin(d, "height")->maximum(), 40);
        QCOMPARE(spin(d, "height")->value(), 40);
        button(d, QStringLiteral("应用尺寸"))->click();
        QCOMPARE(label(d, "sizeStatus"), QStringLiteral("✗ 高度不能小于 48 px"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("sizeStatus"))->styleSheet(), QStringLiteral("color: red;"));
    }

    void editsColoursAndAdvancedRows()
    {
        DialogPrompts prompts;
        NotificationPanelConfigDialog d(1024, 600, QVariantMap(), WidgetMeta());
        spin(d, "handle_width")->setValue(60);
        qobject_cast<QCheckBox *>(d.editor("gesture_enabled"))->setChecked(true);
        QCOMPARE(d.config().value("handle_width").toInt(), 60);
        QVERIFY(d.config().value("gesture_enabled").toBool());

        auto *swatch = qobject_cast<QPushButton *>(d.editor("border_color"));
        // An invalid colour stands for a cancelled choice, so the built-in border colour must
        // stay.
        prompts.color = QColor();
        swatch->click();
        QCOMPARE(d.config().value("border_color").toString(), QStringLiteral("#3498db"));
        prompts.color = QColor(0xAB, 0xCD, 0xEF);
        // click() works on a hidden button too; the swatch is an advanced row that is not revealed
        // until further down.
        swatch->click();
        QCOMPARE(prompts.captions.last(), QStringLiteral("选择边框色"));
        // QColor::name() writes lower-case hex, so 0xAB, 0xCD, 0xEF reads back as #abcdef.
        QCOMPARE(d.config().value("border_color").toString(), QStringLiteral("#abcdef"));
        QVERIFY(swatch->styleSheet().startsWith(QStringLiteral("background-color: #abcdef;")));

        QVERIFY(swatch->isHidden());
        // The radius row is a basic one and shows without the check box, unlike the swatch.
        QVERIFY(!d.editor("radius")->isHidden());
        d.findChild<QCheckBox *>()->setChecked(true); // "显示高级选项" comes first
        QVERIFY(!swatch->isHidden());
        QVERIFY(!d.editor("gesture_threshold")->isHidden());
    }

    // Starts from stored values, edits a colour, then resets. The result must match a dialog
    // opened with an empty map: the type's default where there is one, the built-in value
    // elsewhere.
    void resetGivesAnEmptyMapsDefaults()
    {
        DialogPrompts prompts;
        const QVariantMap stored{
            {QStringLiteral("bg_opa"), 200}, {QStringLiteral("width"), 600}, {QStringLiteral("y"), 7}};
        // A canvas too low for a panel, so "应用尺寸" can report a problem that the reset clears.
        NotificationPanelConfigDialog d(1024, 40, stored, panelMeta({{QStringLiteral("bg_opa"), 128}}));
        // Before the reset, the stored opacity of 200 takes precedence over the type's 128.
        QCOMPARE(spin(d, "bg_opa")->value(), 200);
        prompts.color = QColor(QStringLiteral("#00ff00"));
        qobject_cast<QPushButton *>(d.editor("bg_color"))->click();
        button(d, QStringLiteral("应用尺寸"))->click();
        QVERIFY(label(d, "sizeStatus").startsWith(QStringLiteral("✗ ")));

        d.findChild<QPushButton *>(QStringLiteral("resetDefaultsButton"))->click();
        QCOMPARE(spin(d, "bg_opa")->value(), 128);
        // The stored width 600 and y 7 are gone, and so is the colour picked above; a reset does
        // not return to the stored map.
        const QVariantMap c = d.config();
        QCOMPARE(c.value("bg_opa").toInt(), 128);
        QCOMPARE(c.value("width").toInt(), 1024);
        QCOMPARE(c.value("y").toInt(), 0);
        QCOMPARE(c.value("bg_color").toString(), QStringLiteral("#1a1a2e"));
        QCOMPARE(label(d, "sizeStatus"), QStringLiteral("✓ 尺寸有效"));
        QCOMPARE(label(d, "stateLabel"), QStringLiteral("▶ 已收起"));
    }

    // Drives the preview through the dialog's buttons: expand with a second press on the way, then
    // collapse and reset before the collapse ends.
    void previewToggle()
    {
        NotificationPanelConfigDialog d(1024, 600, QVariantMap(), WidgetMeta());
        // The duration is taken from the edited value; 80 ms keeps the test short.
        spin(d, "anim_duration")->setValue(80);
        NotificationPanelPreviewWidget *preview = d.preview();
        QSignalSpy finished(preview, &NotificationPanelPreviewWidget::animationFinished);
        auto *expand = d.findChild<QPushButton *>(QStringLiteral("expandButton"));
        expand->click();
        QVERIFY(preview->isAnimating());
        QCOMPARE(label(d, "stateLabel"), QStringLiteral("▼ 展开中..."));
        // A second press falls into the running animation.
        button(d, QStringLiteral("预览效果"))->click();
        // No event loop has run since the click, so isExpanded() already reports the state being
        // moved to, not the arrival.
        QVERIFY(preview->isExpanded());
        QVERIFY(finished.wait(2000));
        // One signal for two presses shows that the second did not start another run.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(label(d, "stateLabel"), QStringLiteral("▼ 已展开"));
        QCOMPARE(expand->text(), QStringLiteral("收起"));

        expand->click();
        QCOMPARE(label(d, "stateLabel"), QStringLiteral("▶ 收起中..."));
        // Pressed while the collapse is running: the reset must stop it and jump to the collapsed
        // end.
        button(d, QStringLiteral("重置动画"))->click();
        QVERIFY(!preview->isAnimating());
        QVERIFY(!preview->isExpanded());
        // The collapsed offset is minus the panel height, here the default of 200.
        QCOMPARE(preview->offset(), -200.0);
        QCOMPARE(expand->text(), QStringLiteral("展开"));
        QCOMPARE(label(d, "stateLabel"), QStringLiteral("▶ 已收起"));
    }

    // Reads single pixels and rows of a 300 x 200 picture to check centring, the handle's width
    // limits and the scaling.
    void previewProbes()
    {
        NotificationPanelPreviewWidget preview;
        // Width 0: the light grey background only.
        const QImage blank = paintExpanded(preview, {{QStringLiteral("width"), 0}});
        QVERIFY(!blank.isNull());
        QCOMPARE(runOf(blank, 100, QColor(245, 245, 245)), 300);

        // At scale 1, centred: panel top at y 50, handle rows 136..141 (8 px above the bottom edge).
        const QImage narrow = paintExpanded(preview, handlePanel(200, 10));
        // The handle was set to 10 wide but is painted 20 wide, the smallest width drawn.
        QCOMPARE(runOf(narrow, 139, kHandle), 20);
        // Five pixels below the panel's top edge and in its middle, so the panel colour is
        // expected.
        QCOMPARE(narrow.pixelColor(150, 55), QColor(0, 0, 0));
        const QImage wide = paintExpanded(preview, handlePanel(100, 120));
        // A handle of 120 is wider than the panel and is cut to the panel's 100.
        QCOMPARE(runOf(wide, 139, kHandle), 100);
        // The panel covers 100 of the 300 columns, which leaves 200 grey ones.
        QCOMPARE(runOf(wide, 60, QColor(245, 245, 245)), 200);

        // Larger than the widget: scaled down to fit (600 x 200 at a half).
        QVariantMap big = handlePanel(600, 40);
        // At half size the panel measures 300 x 100 and spans the full width, with its top edge at
        // y 50. So row 100 has no grey, y 52 is panel and y 48 is background.
        big.insert(QStringLiteral("height"), 200);
        const QImage scaled = paintExpanded(preview, big);
        QCOMPARE(runOf(scaled, 100, QColor(245, 245, 245)), 0);
        QCOMPARE(scaled.pixelColor(150, 52), QColor(0, 0, 0));
        QCOMPARE(scaled.pixelColor(150, 48), QColor(245, 245, 245));
    }

    // Follows the offset alone: minus the height when collapsed, 0 when expanded.
    void previewAnimationSteps()
    {
        NotificationPanelPreviewWidget preview;
        // Before a first map the offset is still 0; setConfig() moves the collapsed panel out of
        // view.
        QCOMPARE(preview.offset(), 0.0);
        preview.setConfig({{QStringLiteral("height"), 120}});
        QCOMPARE(preview.offset(), -120.0);
        QSignalSpy finished(&preview, &NotificationPanelPreviewWidget::animationFinished);
        // The spy's wait() needs a signal that arrives during the wait, so even a duration of 0
        // has to finish from the event loop and not inside startAnimation().
        for (int duration : {0, 1}) {
            preview.startAnimation(true, duration);
            QVERIFY(finished.wait(1000));
            QVERIFY(!preview.isAnimating());
            QCOMPARE(preview.offset(), 0.0);
            // Expanded and idle: a new map keeps the panel shown.
            preview.setConfig({{QStringLiteral("height"), 90}});
            QCOMPARE(preview.offset(), 0.0);
            preview.startAnimation(false, duration);
            QVERIFY(finished.wait(1000));
            QCOMPARE(finished.last().first().toBool(), false);
            // The collapse uses the height of 90 set while the panel was expanded, not the one it
            // had before.
            QCOMPARE(preview.offset(), -90.0);
        }
        // Two durations in two directions give four runs with one signal each; setConfig() must
        // add none.
        QCOMPARE(finished.size(), 4);
        // An empty map falls back to the built-in height of 200, and the idle collapsed panel
        // follows at once.
        preview.setConfig(QVariantMap());
        QCOMPARE(preview.offset(), -200.0);
    }
};

QTEST_MAIN(TestNotificationPanel)
#include "tst_notificationpanel.moc"
