// The notification-panel page: size, looks, handle, animation and gesture of the drop-down panel,
// written as properties of the panel scene's root instance.
#include "canvas/canvasscene.h"
#include "docks/boxcontents.h"
#include "docks/colorswatch.h"
#include "docks/propertypaneldock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Builds the page for a notification panel from the scene's root instance: information rows first,
// then boxes for size, looks, handle, animation and behaviour. Without a scene or a root id it
// shows the placeholder. Most editors come from the makeRoot helpers, which get a property key and
// its current value, while the two size rows change the canvas size directly. Rows appear in the
// order of the calls, and the advanced boxes are folded once all their rows exist.
void PropertyPanelDock::buildNotificationPanelPage()
{
    if (!m_scene) {
        showPlaceholder();
        return;
    }
    const QString rootId = m_scene->rootInstanceId();
    if (rootId.isEmpty()) {
        showPlaceholder();
        return;
    }
    WidgetInstance root;
    // The scene can name a root id and still have no data for it. The page is then built with an
    // empty meta, a fixed type name and a hint, and the property boxes are disabled at the end.
    const bool rootPresent = m_scene->instanceData(rootId, &root);
    const WidgetMeta meta = rootPresent ? m_scene->widgetMetaForType(root.widgetId) : WidgetMeta();
    m_currentInstanceId = rootId;
    clearPages();

    addReadOnlyRow(m_infoForm, tr("对象"), tr("下拉屏"));
    addReadOnlyRow(m_infoForm, tr("类型"), meta.name.isEmpty() ? QStringLiteral("notification_panel") : meta.name);

    if (!rootPresent) {
        auto *hint = new QLabel(tr("下拉屏根控件缺失"), m_propertiesBox);
        hint->setProperty("fenRole", QStringLiteral("muted"));
        m_propertiesForm->addRow(hint);
    }

    // Gives the box a QFormLayout right away; the casts in the helpers below depend on that.
    auto addGroup = [this](const QString &title) {
        auto *box = new QGroupBox(title, m_propertiesBox);
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight);
        m_propertiesForm->addRow(box);
        return box;
    };
    // Unchecking happens before toggled is connected, so it hides nothing by itself. The box
    // starts folded because of the explicit setBoxContentsVisible calls near the end. The lambda
    // has no dock to call tr on, so it names the translation context itself.
    auto addAdvanced = [](QGroupBox *group) {
        auto *box = new QGroupBox(QCoreApplication::translate("PropertyPanelDock", "高级"), group);
        box->setCheckable(true);
        box->setChecked(false);
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight);
        QObject::connect(box, &QGroupBox::toggled, box, [box](bool on) { setBoxContentsVisible(box, on); });
        static_cast<QFormLayout *>(group->layout())->addRow(box);
        return box;
    };
    auto formOf = [](QGroupBox *box) { return static_cast<QFormLayout *>(box->layout()); };
    auto row = [](QGroupBox *box, const QString &label, QWidget *editor) {
        editor->setParent(box);
        static_cast<QFormLayout *>(box->layout())->addRow(new QLabel(label, box), editor);
    };
    // The second argument is the value to show when the root does not have the property, so these
    // defaults are what a fresh panel displays.
    auto color = [this](const char *key, const char *def) {
        return makeRootColorButton(QLatin1String(key), m_scene->rootProperty(QLatin1String(key), QLatin1String(def)));
    };
    auto spin = [this](const char *key, int def, int min, int max, const QString &suffix) {
        return makeRootSpinBox(QLatin1String(key), m_scene->rootProperty(QLatin1String(key), def).toInt(), min, max,
                               suffix);
    };
    auto check = [this](const char *key, bool def) {
        return makeRootCheckBox(QLatin1String(key), m_scene->rootProperty(QLatin1String(key), def).toBool());
    };
    const QString px = QStringLiteral(" px");

    QGroupBox *size = addGroup(tr("尺寸"));
    for (const bool isWidth : {true, false}) {
        auto *s = new QSpinBox(size);
        // With tracking off, typing 480 reports one change instead of passing through 4 and 48, so
        // the canvas is not resized for half-typed numbers.
        s->setKeyboardTracking(false);
        s->setRange(isWidth ? 1 : 48, isWidth ? 4096 : 800);
        s->setSuffix(px);
        // Set before the connect below, so filling the box does not edit the canvas. The range
        // applies to the display: a canvas 900 high shows as 800.
        s->setValue(isWidth ? m_scene->canvasSize().width() : m_scene->canvasSize().height());
        connect(s, &QSpinBox::valueChanged, this, [this, isWidth](int v) {
            if (!m_scene)
                return;
            // The other dimension is read at the moment of the edit, not remembered from the
            // build. On an 800 x 200 canvas, a new width of 480 therefore gives 480 x 200.
            const QSize now = m_scene->canvasSize();
            // Outside the applying flag: a real size change rebuilds the page like any other. The
            // panel's canvas size carries its widget's size along.
            m_scene->editPageValue(CanvasScene::CanvasSizeValue, QString(),
                                   QSize(isWidth ? v : now.width(), isWidth ? now.height() : v));
        });
        row(size, isWidth ? tr("宽度") : tr("高度"), s);
    }

    QGroupBox *looks = addGroup(tr("外观"));
    row(looks, tr("背景色"), color("bg_color", "#1a1a2e"));
    // Placed straight after the background colour so that its opacity folds out beneath it; the
    // border settings get a second advanced box after the radius.
    QGroupBox *adv1 = addAdvanced(looks);
    row(adv1, tr("背景不透明度"), spin("bg_opa", 240, 0, 255, QString()));
    row(looks, tr("圆角半径"), spin("radius", 0, 0, 32, px));
    QGroupBox *adv2 = addAdvanced(looks);
    row(adv2, tr("边框色"), color("border_color", "#3498db"));
    row(adv2, tr("边框宽度"), spin("border_width", 0, 0, 8, px));

    QGroupBox *handle = addGroup(tr("把手"));
    row(handle, tr("显示把手"), check("show_handle", true));
    QGroupBox *adv3 = addAdvanced(handle);
    row(adv3, tr("把手颜色"), color("handle_color", "#7f8c8d"));
    row(adv3, tr("把手宽度"), spin("handle_width", 40, 20, 120, px));
    row(adv3, tr("把手高度"), spin("handle_height", 5, 2, 12, px));

    QGroupBox *anim = addGroup(tr("动画"));
    row(anim, tr("动画时长"), spin("anim_duration", 280, 80, 1000, QStringLiteral(" ms")));

    QGroupBox *behaviour = addGroup(tr("行为"));
    row(behaviour, tr("默认可见"), check("visible", false));
    QGroupBox *adv4 = addAdvanced(behaviour);
    row(adv4, tr("手势唤醒"), check("gesture_enabled", false));
    row(adv4, tr("手势阈值"), spin("gesture_threshold", 50, 10, 150, px));

    // Has to wait until the rows are in, since contents added after hiding would not be covered by
    // the call.
    for (QGroupBox *adv : {adv1, adv2, adv3, adv4})
        setBoxContentsVisible(adv, false);
    Q_UNUSED(formOf);
    // Without the root instance these edits would change nothing while looking done; the size
    // rows still size the canvas.
    if (!rootPresent)
        for (QGroupBox *box : {looks, handle, anim, behaviour})
            box->setEnabled(false);
}
