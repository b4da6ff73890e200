// ribbon_gallery: a ribbon laid out like the designer's, in a light or a dark look, for looking at the
// toolkit and for screenshots.
//
//   ribbon_gallery [--theme light|dark] [--lang zh|en] [--page N] [--size WxH] [--minimized] [--below]
//                  [--toast] [--screenshot file.png]
//
// The window is frameless like the designer's (the ribbon's top row is its caption) unless
// FENTARN_NATIVE_FRAME asks for the system frame; the welcome page fills the rest.
// --toast shows a confirmation toast as the designer does after saving.
// --screenshot saves the bar on every page, on a narrow window and with its two menus, then quits.
#include "galleryicons.h"
#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/framehandler.h"
#include "foundation/notificationtoast.h"
#include "foundation/welcomewidget.h"

#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribboncustomizepopup.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpanelhandle.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTranslator>
#include <QWindowStateChangeEvent>

using fenribbon::QuickAccessItem;
using fenribbon::RibbonBar;
using fenribbon::RibbonPageHandle;
using fenribbon::RibbonPanelHandle;

namespace
{

// Carries what the page builders share while the window is assembled. main fills window, iconColor
// and ribbon first, then runs the builders in tab order, since some of them look up actions that
// an earlier builder registered. It owns nothing: the actions belong to the window, so the struct
// can hold plain pointers.
struct Gallery {
    QMainWindow *window = nullptr;
    RibbonBar *ribbon = nullptr;
    // Read at the moment an icon is made, so it has to be set before the first action() call;
    // changing it later leaves existing icons as they are.
    QColor iconColor;
    // Lookup by id for commands placed in more than one spot. value() yields null for an id not
    // registered yet, which is why the order of the builders matters.
    QHash<QString, QAction *> actions;

    // Creates an action and registers it under its id, which also becomes the object name.
    // Registering the same id again would replace the table entry while the older action lives on
    // with the window, so shared commands are fetched from actions instead of being created twice.
    QAction *action(const QString &id, const QString &text, ushort glyph, bool checkable = false)
    {
        auto *a = new QAction(text, window);
        a->setObjectName(id);
        // Glyph 0 means no icon; the check items on the edit and view pages use it.
        if (glyph)
            a->setIcon(gallery::glyphIcon(glyph, iconColor));
        a->setCheckable(checkable);
        actions.insert(id, a);
        return a;
    }

    // Names the panel after its title, so the name is not unique: 显示 is a panel on both the
    // widgets and the view page, and both become ribbonPanel_显示.
    RibbonPanelHandle *panel(RibbonPageHandle *page, const QString &title)
    {
        RibbonPanelHandle *p = ribbon->addPanel(page, title);
        p->setObjectName(QStringLiteral("ribbonPanel_%1").arg(title));
        return p;
    }

    // Run after each addition by the helpers below. Code that adds to a panel directly, such as
    // the split buttons and the recent menu, has to call it itself.
    void sizes(RibbonPanelHandle *p)
    {
        // Taken from the ribbon's base metrics, which setCompactMode leaves unchanged.
        p->setIconSizes(ribbon->metrics().smallIconSize, ribbon->metrics().largeIconSize);
    }
    void large(RibbonPanelHandle *p, QAction *a)
    {
        p->addLargeAction(a);
        sizes(p);
    }
    void small(RibbonPanelHandle *p, QAction *a)
    {
        p->addSmallAction(a);
        sizes(p);
    }
    void check(RibbonPanelHandle *p, QAction *a)
    {
        p->addCheckItem(a);
        sizes(p);
    }

    // The order of calls fixes the page indexes: file 0, widgets 1, edit 2, view 3, run 4, user 5,
    // alarm 6. The --page option and the narrow view in composeScreenshot rely on these numbers,
    // so inserting a page shifts what they show.
    RibbonPageHandle *page(const QString &id, const QString &title)
    {
        RibbonPageHandle *handle = ribbon->addPage(title);
        handle->setObjectName(QStringLiteral("ribbon_%1").arg(id));
        handle->setProperty("fenRibbonPage", id);
        return handle;
    }

    // Runs before the run page and the quick-access list, which reuse firmwareUpgrade, save,
    // saveAs and openProject from here.
    void buildFilePage()
    {
        RibbonPageHandle *file = page(QStringLiteral("file"), QStringLiteral("文件"));
        RibbonPanelHandle *project = panel(file, QStringLiteral("工程"));
        large(project, action(QStringLiteral("newProject"), QStringLiteral("新建工程"), 0xf0f6));
        small(project, action(QStringLiteral("newBindingSample"), QStringLiteral("绑定示例"), 0xf0e8));
        // Made ahead of the open button because its menu needs them. The same two actions get
        // small buttons as well, close in this panel and properties under 其他, so a change of state
        // or text shows in both places.
        QAction *close = action(QStringLiteral("closeProject"), QStringLiteral("关闭工程"), 0xf07b);
        QAction *properties = action(QStringLiteral("projectProperties"), QStringLiteral("工程属性"), 0xf1de);
        project->addLargeActionWithMenu(action(QStringLiteral("openProject"), QStringLiteral("打开工程"), 0xf07c),
                                        {close, properties});
        sizes(project);
        small(project, close);

        RibbonPanelHandle *save = panel(file, QStringLiteral("保存"));
        QAction *saveAs = action(QStringLiteral("saveAs"), QStringLiteral("另存为"), 0xf0c5);
        save->addLargeActionWithMenu(action(QStringLiteral("save"), QStringLiteral("保存"), 0xf0c7), {saveAs});
        sizes(save);
        small(save, saveAs);

        RibbonPanelHandle *recent = panel(file, QStringLiteral("最近"));
        // Parented to the window because the panel is just handed the menu. Its two paths match
        // the recent projects given to the welcome page in main.
        auto *recentMenu = new QMenu(QStringLiteral("最近工程"), window);
        recentMenu->setIcon(gallery::glyphIcon(0xf1da, iconColor));
        recentMenu->addAction(QStringLiteral("/home/hmi/projects/boiler.tarn"));
        recentMenu->addAction(QStringLiteral("/home/hmi/projects/pump-station.tarn"));
        recent->addLargeMenu(recentMenu);
        sizes(recent);

        RibbonPanelHandle *other = panel(file, QStringLiteral("其他"));
        small(other, properties);
        small(other, action(QStringLiteral("communication"), QStringLiteral("通信设置"), 0xf0ac));
        small(other, action(QStringLiteral("firmwareUpgrade"), QStringLiteral("固件升级"), 0xf2db));
        small(other, action(QStringLiteral("exit"), QStringLiteral("退出"), 0xf08b));
    }

    // Turns a table into one panel per category and one draggable small button per widget.
    void buildWidgetsPage()
    {
        RibbonPageHandle *widgets = page(QStringLiteral("widgets"), QStringLiteral("控件"));
        const struct {
            // Each entry packs the widget id and its label around a bar, followed by the glyph. An
            // id must therefore not contain a bar itself, or the label would be cut from the wrong
            // part.
            const char *category;
            QList<QPair<QString, ushort>> entries;
        } catalogue[] = {
            {"基础", {{"lv_button_basic|按钮", 0xf096}, {"lv_label_basic|标签", 0xf031}, {"lv_image|图片", 0xf03e}}},
            {"输入",
             {{"lv_switch|开关", 0xf205},
              {"lv_checkbox|复选框", 0xf046},
              {"lv_slider|滑块", 0xf1de},
              {"lv_dropdown|下拉框", 0xf150},
              {"lv_roller|滚轮", 0xf0dc},
              {"lv_textarea|文本框", 0xf044},
              {"numeric_keypad|数字键盘", 0xf11c}}},
            {"显示",
             {{"lv_bar|进度条", 0xf080},
              {"lv_arc|圆弧", 0xf1ce},
              {"lv_led|指示灯", 0xf111},
              {"lv_chart|图表", 0xf201},
              {"lv_scale|仪表", 0xf0e4},
              {"lv_table|表格", 0xf0ce},
              {"lv_line|线条", 0xf068},
              {"lv_animimg|动画图片", 0xf008}}},
            {"工业", {{"pipe|管道", 0xf0ec}}},
            {"容器",
             {{"container|容器", 0xf0c8},
              {"tab_container|选项卡", 0xf009},
              {"notification_panel|下拉屏", 0xf0a1},
              {"status_bar|状态栏", 0xf0c9}}},
        };
        for (const auto &category : catalogue) {
            // The category is a plain char pointer holding UTF-8 bytes, so it is decoded
            // explicitly before it becomes the panel title.
            RibbonPanelHandle *p = panel(widgets, QString::fromUtf8(category.category));
            for (const auto &entry : category.entries) {
                // For "lv_switch|开关" the parts are lv_switch and 开关, giving the action id
                // insertWidget.lv_switch with the text 开关.
                const QStringList parts = entry.first.split(QLatin1Char('|'));
                QAction *a = action(QStringLiteral("insertWidget.") + parts.at(0), parts.at(1), entry.second);
                small(p, a);
                // The drag data carries the bare widget id without the insertWidget prefix:
                // lv_switch becomes {"widgetId":"lv_switch"}.
                const QByteArray payload = QJsonDocument(QJsonObject{{QStringLiteral("widgetId"), parts.at(0)}})
                                               .toJson(QJsonDocument::Compact);
                // Set after small() because the data is attached to an action the panel already
                // holds.
                p->setActionDragData(a, QStringLiteral("application/x-lvgl-widget"), payload);
            }
        }
    }

    // Registers undo, redo, cut, copy and paste, which buildQuickAccess looks up later.
    void buildEditPage()
    {
        RibbonPageHandle *edit = page(QStringLiteral("edit"), QStringLiteral("编辑"));
        RibbonPanelHandle *history = panel(edit, QStringLiteral("历史"));
        small(history, action(QStringLiteral("undo"), QStringLiteral("撤销"), 0xf0e2));
        small(history, action(QStringLiteral("redo"), QStringLiteral("重做"), 0xf01e));

        RibbonPanelHandle *clipboard = panel(edit, QStringLiteral("剪贴板"));
        small(clipboard, action(QStringLiteral("cut"), QStringLiteral("剪切"), 0xf0c4));
        small(clipboard, action(QStringLiteral("copy"), QStringLiteral("复制"), 0xf0c5));
        small(clipboard, action(QStringLiteral("paste"), QStringLiteral("粘贴"), 0xf0ea));
        small(clipboard, action(QStringLiteral("delete"), QStringLiteral("删除"), 0xf1f8));
        large(clipboard, action(QStringLiteral("selectAll"), QStringLiteral("全选"), 0xf046));

        RibbonPanelHandle *align = panel(edit, QStringLiteral("对齐"));
        const QList<QPair<QString, ushort>> aligns = {{"左对齐", 0xf036},   {"右对齐", 0xf038},   {"顶端对齐", 0xf062},
                                                      {"底端对齐", 0xf063}, {"垂直居中", 0xf07d}, {"水平居中", 0xf07e},
                                                      {"垂直等距", 0xf039}, {"水平等距", 0xf0c9}};
        // Numbers the ids by position in the list: 左对齐 is align0 and 水平等距 is align7. Reordering
        // the list changes which command an id stands for.
        int n = 0;
        for (const auto &a : aligns)
            small(align, action(QStringLiteral("align%1").arg(n++), a.first, a.second));

        RibbonPanelHandle *order = panel(edit, QStringLiteral("层级"));
        small(order, action(QStringLiteral("moveToFront"), QStringLiteral("置于顶层"), 0xf102));
        small(order, action(QStringLiteral("moveToBack"), QStringLiteral("置于底层"), 0xf103));
        small(order, action(QStringLiteral("moveForward"), QStringLiteral("上移一层"), 0xf106));
        small(order, action(QStringLiteral("moveBackward"), QStringLiteral("下移一层"), 0xf107));

        RibbonPanelHandle *group = panel(edit, QStringLiteral("组合"));
        small(group, action(QStringLiteral("group"), QStringLiteral("组合"), 0xf247));
        small(group, action(QStringLiteral("ungroup"), QStringLiteral("取消组合"), 0xf248));

        RibbonPanelHandle *snap = panel(edit, QStringLiteral("吸附"));
        // Created checkable and without a glyph, then switched on, so the box is already ticked
        // when the panel receives it. 吸附对象 is the one of the three that starts unticked.
        QAction *grid = action(QStringLiteral("snapGrid"), QStringLiteral("吸附网格"), 0, true);
        grid->setChecked(true);
        check(snap, grid);
        check(snap, action(QStringLiteral("snapObjects"), QStringLiteral("吸附对象"), 0, true));
        QAction *proximity = action(QStringLiteral("snapProximity"), QStringLiteral("邻近吸附"), 0, true);
        proximity->setChecked(true);
        check(snap, proximity);

        RibbonPanelHandle *gridPanel = panel(edit, QStringLiteral("网格"));
        small(gridPanel, action(QStringLiteral("showGrid"), QStringLiteral("显示网格"), 0xf06e));
        small(gridPanel, action(QStringLiteral("gridSize"), QStringLiteral("网格大小"), 0xf00a));
        gridPanel->addSeparator();
    }

    // Needs the two language actions that main registers before the pages are built, and a ribbon
    // to connect the collapse command to.
    void buildViewPage(bool dark)
    {
        RibbonPageHandle *view = page(QStringLiteral("view"), QStringLiteral("视图"));
        RibbonPanelHandle *show = panel(view, QStringLiteral("显示"));
        check(show, action(QStringLiteral("showElementId"), QStringLiteral("显示元素ID"), 0, true));
        check(show, action(QStringLiteral("showTouchArea"), QStringLiteral("显示触摸区域"), 0, true));

        RibbonPanelHandle *zoom = panel(view, QStringLiteral("缩放"));
        large(zoom, action(QStringLiteral("zoomIn"), QStringLiteral("放大"), 0xf00e));
        large(zoom, action(QStringLiteral("zoomOut"), QStringLiteral("缩小"), 0xf010));
        large(zoom, action(QStringLiteral("zoomReset"), QStringLiteral("重置缩放"), 0xf002));

        RibbonPanelHandle *theme = panel(view, QStringLiteral("主题"));
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ribbonThemeComboBox"));
        // The item data, 0 for light and 1 for dark, equals both the item's index and the number
        // main passes to DesignerTheme::apply.
        combo->addItem(QStringLiteral("Light"), 0);
        combo->addItem(QStringLiteral("Dark"), 1);
        // Shows the look chosen on the command line, so the box agrees with the window from the
        // start.
        combo->setCurrentIndex(dark ? 1 : 0);
        combo->setMinimumWidth(168);
        combo->setMaximumWidth(220);
        theme->addWidget(combo);

        RibbonPanelHandle *language = panel(view, QStringLiteral("语言"));
        // Looked up, not created, so this page and the ribbon's top row share one action per
        // language.
        small(language, actions.value(QStringLiteral("switchZhCn")));
        small(language, actions.value(QStringLiteral("switchEn")));

        RibbonPanelHandle *ribbonPanel = panel(view, QStringLiteral("功能区"));
        QAction *collapse = action(QStringLiteral("collapseRibbon"), QStringLiteral("最小化功能区"), 0xf077, true);
        large(ribbonPanel, collapse);
        // The command and the ribbon follow each other. This half carries a click on the button to
        // the ribbon; the next one brings back changes made elsewhere, such as a double click on a
        // tab.
        QObject::connect(collapse, &QAction::toggled, ribbon, &RibbonBar::setMinimized);
        QObject::connect(ribbon, &RibbonBar::minimizedChanged, collapse, [collapse](bool minimized) {
            // Without the blocker, ticking the action here would emit toggled and call
            // setMinimized again from inside the ribbon's own notification.
            const QSignalBlocker blocker(collapse);
            collapse->setChecked(minimized);
        });
    }

    // Adds the last three tabs. Their panels ask for text to the right of the icon, unlike those
    // on the earlier pages.
    void buildRunPages()
    {
        RibbonPageHandle *run = page(QStringLiteral("run"), QStringLiteral("运行"));
        RibbonPanelHandle *simulation = panel(run, QStringLiteral("仿真"));
        simulation->setIconRightText(true);
        large(simulation, action(QStringLiteral("startRun"), QStringLiteral("运行"), 0xf04b));
        large(simulation, action(QStringLiteral("stopRun"), QStringLiteral("停止"), 0xf04d));
        RibbonPanelHandle *build = panel(run, QStringLiteral("构建"));
        build->setIconRightText(true);
        large(build, action(QStringLiteral("compileProject"), QStringLiteral("编译"), 0xf121));
        RibbonPanelHandle *download = panel(run, QStringLiteral("下装"));
        download->setIconRightText(true);
        large(download, action(QStringLiteral("upload"), QStringLiteral("下载"), 0xf093));
        // The action from the file page, so buildFilePage must have run; otherwise this lookup
        // would give null.
        large(download, actions.value(QStringLiteral("firmwareUpgrade")));
        large(download, action(QStringLiteral("screenSaverSettings"), QStringLiteral("屏保设置"), 0xf108));

        RibbonPageHandle *user = page(QStringLiteral("user"), QStringLiteral("用户权限管理"));
        RibbonPanelHandle *permissions = panel(user, QStringLiteral("权限管理"));
        permissions->setIconRightText(true);
        large(permissions, action(QStringLiteral("userManagement"), QStringLiteral("用户管理"), 0xf007));

        RibbonPageHandle *alarm = page(QStringLiteral("alarm"), QStringLiteral("报警配置"));
        RibbonPanelHandle *alarms = panel(alarm, QStringLiteral("报警与事件"));
        alarms->setIconRightText(true);
        large(alarms, action(QStringLiteral("alarmAndEvent"), QStringLiteral("报警与事件"), 0xf0f3));
    }

    // Runs after the page builders because it finds its commands by id. The two flags sort them
    // into three groups: a button in the bar, an entry at the top of the customise menu, or an
    // entry under its further commands.
    void buildQuickAccess()
    {
        QList<QuickAccessItem> items;
        const QStringList shown = {QStringLiteral("save"), QStringLiteral("undo"), QStringLiteral("redo")};
        const QStringList offered = {QStringLiteral("openProject"),    QStringLiteral("saveAs"),
                                     QStringLiteral("startRun"),       QStringLiteral("stopRun"),
                                     QStringLiteral("compileProject"), QStringLiteral("firmwareUpgrade")};
        // These three start with a button: for save the item is visible and primary.
        for (const QString &id : shown)
            items.append({id, actions.value(id), true, true});
        // Primary but not visible, so the customise menu offers them at its top level while the
        // bar has no button for them yet.
        for (const QString &id : offered)
            items.append({id, actions.value(id), false, true});
        // Neither visible nor primary. With these three the list holds twelve items, and their
        // order here is the display order.
        for (const QString &id : {QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("paste")})
            items.append({id, actions.value(id), false, false});
        ribbon->setQuickAccessItems(items);
    }
};

// Lets pending resizes, layouts and repaints finish before a widget is grabbed. It makes several
// passes because handling one event can post another, as when a resize leads to a new layout.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// One picture of the whole toolkit: the bar on every page, then the bar on a narrow window (panels
// compact and folded into the overflow menu) with the overflow and customise menus beside it.
QImage composeScreenshot(QMainWindow &window, RibbonBar *ribbon, const QColor &background)
{
    fenribbon::ui::RibbonBarWidget *bar = ribbon->widget();
    // Remembered so that the window can be put back on its page once the pictures are taken.
    const int shown = ribbon->currentIndex();
    QList<QImage> rows;
    for (int i = 0; i < ribbon->pages().size(); ++i) {
        ribbon->setCurrentIndex(i);
        // Grabbing straight after the switch could catch the page before its layout has run.
        settle();
        rows << bar->grab().toImage();
    }

    const QSize full = window.size();
    // Index 2 is the edit page. The at(2) below needs at least three pages, which the gallery's
    // seven satisfy.
    ribbon->setCurrentIndex(2);
    // Narrows the window and keeps its height, so panels have to shrink or fold. The settle() that
    // follows must come before the grab and before the overflow menu is read, since folding
    // depends on the new width.
    window.resize(820, full.height());
    settle();
    const QImage narrow = bar->grab().toImage();
    // Stays a null image when nothing is folded. A null image has zero width and height, so the
    // size sums below need no special case for it.
    QImage overflow;
    if (fenribbon::ui::RibbonPage *page = ribbon->pages().at(2)->page()) {
        if (QMenu *menu = page->overflowMenu(); menu && !menu->actions().isEmpty()) {
            // The menu has not been opened, so it is given its proper size before being drawn off
            // screen.
            menu->adjustSize();
            overflow = menu->grab().toImage();
        }
    }
    fenribbon::ui::RibbonCustomizePopup *popup = bar->customizePopup();
    // The popup is filled by hand from the bar's present state because it is grabbed without being
    // opened.
    popup->setItems(bar->quickAccessItems(), bar->isQuickAccessBelowRibbon(), bar->isMinimized());
    popup->adjustSize();
    const QImage customize = popup->grab().toImage();
    // Restores size and page, then settles again, so the window is left as it was found.
    window.resize(full);
    ribbon->setCurrentIndex(shown);
    settle();

    // First pass: measure. The page rows are stacked with a gap after each. Seven rows 100 high
    // take 7 * 112 = 784; a last row 300 high brings the total to 784 + 300 + 12 = 1096.
    const int gap = 12;
    int width = 0, height = 0;
    for (const QImage &row : rows) {
        width = std::max(width, row.width());
        height += row.height() + gap;
    }
    const int lastRow = std::max({narrow.height(), overflow.height(), customize.height()});
    // Four gaps are the two double gaps between three pictures. Widths of 820, 200 and 240 need
    // 1260 + 48 = 1308, so page rows 1480 wide would still decide the width.
    width = std::max(width, narrow.width() + overflow.width() + customize.width() + 4 * gap);
    height += lastRow + gap;

    // Filled at once because a new QImage holds undefined pixels, and the gaps and the space
    // beside shorter pictures are never painted over.
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    int y = 0;
    for (const QImage &row : rows) {
        p.drawImage(0, y, row);
        y += row.height() + gap;
    }
    p.drawImage(0, y, narrow);
    // Second pass: place the last row. With the widths above, the overflow menu starts at 844 and
    // the customise menu at 1068, ending exactly at 1308. Without an overflow menu the customise
    // menu moves up to 844.
    int x = narrow.width() + 2 * gap;
    if (!overflow.isNull()) {
        p.drawImage(x, y, overflow);
        x += overflow.width() + 2 * gap;
    }
    p.drawImage(x, y, customize);
    // The painter must let go of the image before it is returned.
    p.end();
    return out;
}

} // namespace

// Sets things up in dependency order: theme, font and translation before the widgets, shared
// actions before the pages that use them, pages before the quick-access list, and the timers last
// because they fire once the event loop runs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light or dark"),
                                         QStringLiteral("theme"), QStringLiteral("light"));
    // The default 1 opens the widgets page, as pages count from 0.
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("index of the page to show"),
                                        QStringLiteral("index"), QStringLiteral("1"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                                        QStringLiteral("1480x300"));
    const QCommandLineOption minimizedOption(QStringLiteral("minimized"), QStringLiteral("start minimised"));
    const QCommandLineOption belowOption(QStringLiteral("below"), QStringLiteral("quick access below the ribbon"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"), QStringLiteral("save the window and quit"),
                                        QStringLiteral("file"));
    const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("zh or en"), QStringLiteral("lang"),
                                        QStringLiteral("zh"));
    const QCommandLineOption toastOption(QStringLiteral("toast"), QStringLiteral("show a toast"));
    parser.addOptions(
        {themeOption, langOption, pageOption, sizeOption, minimizedOption, belowOption, toastOption, shotOption});
    // Handles --help and unknown options itself by printing a message and ending the program, so
    // the code below sees valid option names. Their values are still unchecked.
    parser.process(app);

    // Any value other than dark, a misspelt one included, gives the light look.
    const bool dark = parser.value(themeOption) == QLatin1String("dark");
    // The designer's own look: its theme, style sheet and font, on the platform's style.
    DesignerTheme::apply(dark ? 1 : 0);
    // Has to precede RibbonBar::create, which copies the application font and enlarges it for the
    // bar.
    DesignerTheme::applyApplicationFont();
    DesignerPalette *palette = DesignerPalette::instance();
    // Loaded before the first action is made, since icons are drawn from glyphs at that point.
    gallery::loadIconFont();
    // Qt does not take ownership of an installed translator, so it lives in main until the event
    // loop ends.
    QTranslator translator;
    const bool english = parser.value(langOption) == QLatin1String("en");
    // If the file cannot be loaded nothing is installed, and translatable texts appear as written
    // in the source. The labels set in this file are literals and do not change with the language.
    if (translator.load(english ? QStringLiteral(":/i18n/FenTarn_en") : QStringLiteral(":/i18n/FenTarn_zh_CN")))
        QApplication::installTranslator(&translator);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ribbon gallery"));
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    // Each side falls back by itself when it is missing, zero, negative or not a number: 1600x400
    // is taken as given, 900 becomes 900 by 300, and plain text becomes 1480 by 300.
    window.resize(size.value(0).toInt() > 0 ? size.value(0).toInt() : 1480,
                  size.value(1).toInt() > 0 ? size.value(1).toInt() : 300);

    // Stays alive until exec() returns, which the lambdas below need because they capture it by
    // reference.
    Gallery g;
    g.window = &window;
    g.iconColor = palette->color(QStringLiteral("text.strong"));
    g.ribbon = RibbonBar::create(&window);
    g.ribbon->resetTabBarMargins();

    // Actions the top row and several pages share.
    g.action(QStringLiteral("switchZhCn"), QStringLiteral("简体中文"), 0xf0ac);
    g.action(QStringLiteral("switchEn"), QStringLiteral("English"), 0xf024);

    // This order sets the tab indexes and makes sure that shared actions exist before they are
    // looked up.
    g.buildFilePage();
    g.buildWidgetsPage();
    g.buildEditPage();
    g.buildViewPage(dark);
    g.buildRunPages();
    g.buildQuickAccess();

    // Has no id and is not in the table, since nothing looks it up.
    auto *logo = new QAction(&window);
    logo->setIcon(gallery::logoIcon(palette->accentColor()));
    g.ribbon->setLogoAction(logo);
    g.ribbon->addRightButtonAction(g.actions.value(QStringLiteral("switchZhCn")));
    g.ribbon->addRightButtonAction(g.actions.value(QStringLiteral("switchEn")));

    auto *minimize = new QAction(QStringLiteral("最小化"), &window);
    auto *maximize = new QAction(QStringLiteral("最大化"), &window);
    auto *close = new QAction(QStringLiteral("关闭"), &window);
    QObject::connect(minimize, &QAction::triggered, &window, &QWidget::showMinimized);
    QObject::connect(maximize, &QAction::triggered, &window, [&window, &g] {
        window.isMaximized() ? window.showNormal() : window.showMaximized();
        // Tells the ribbon about the new state at once. The event filter further down does the
        // same for changes that do not come from this button, such as those made by the window
        // manager.
        g.ribbon->setWindowMaximized(window.isMaximized());
    });
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    // The number picks the button: 0 minimise, 1 maximise, 2 close.
    g.ribbon->setWindowButtonAction(0, minimize);
    g.ribbon->setWindowButtonAction(1, maximize);
    g.ribbon->setWindowButtonAction(2, close);
    QObject::connect(g.actions.value(QStringLiteral("exit")), &QAction::triggered, &window, &QWidget::close);

    // Text that is not a number reads as 0 and opens the first page. An index past the last page
    // is ignored by the ribbon, which then stays where it is.
    g.ribbon->setCurrentIndex(parser.value(pageOption).toInt());
    // Set after the view page is built, so the collapse command is already listening and can
    // follow a minimised start.
    g.ribbon->setMinimized(parser.isSet(minimizedOption));
    g.ribbon->setQuickAccessBelowRibbon(parser.isSet(belowOption));

    auto *welcome = new WelcomeWidget;
    welcome->setRecentProjects(
        {QStringLiteral("/home/hmi/projects/boiler.tarn"), QStringLiteral("/home/hmi/projects/pump-station.tarn")});
    // Hands the welcome page over to the window, which deletes it.
    window.setCentralWidget(welcome);

    // The designer's frame: no system title bar, the ribbon's empty top row moves the window.
    if (!fenwindow::FrameHandler::useNativeFrame()) {
        // Created after the ribbon because it needs the ribbon's drag areas; being a child of the
        // window, it goes away with it.
        auto *frame = new fenwindow::FrameHandler(&window, &window);
        frame->setDragWidgets(g.ribbon->dragAreaWidgets());
    } else {
        // The system frame brings its own buttons, so the ribbon's would be duplicates.
        g.ribbon->setWindowButtonsVisible(false);
    }
    // A local class is enough here because it overrides a virtual function and declares no signals
    // or slots of its own.
    struct StateWatch : QObject {
        RibbonBar *ribbon;
        explicit StateWatch(RibbonBar *r) : ribbon(r) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::WindowStateChange)
                ribbon->setWindowMaximized(static_cast<QWidget *>(watched)->isMaximized());
            // Returning false passes the event on; true would keep the window from handling its
            // own state change.
            return false;
        }
    } watch(g.ribbon);
    // Installed before show() so that a state change during the first showing is seen too. The
    // filter is declared after the window and so is destroyed first; Qt then drops it from the
    // window by itself.
    window.installEventFilter(&watch);
    window.show();
    if (parser.isSet(toastOption)) {
        // Delayed so that the window is on screen before the toast is placed on it. Passing the
        // window as context cancels the call if the window is destroyed first.
        QTimer::singleShot(300, &window, [&window, english] {
            NotificationToast::showToast(&window, english ? QStringLiteral("Project saved") : QStringLiteral("工程已保存"),
                                         NotificationToast::Success, 60000);
        });
    }

    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        // A shade darker than the window, so the grabbed bars stand out from the gaps. A factor of
        // 115 divides the brightness by 1.15, turning 230 into 200; the dark look uses the
        // stronger 130.
        const QColor background = palette->color(QStringLiteral("window")).darker(dark ? 130 : 115);
        // Runs from inside the event loop, after the window has had time to appear. This matters
        // for the ending as well: exit() has no effect before exec() has started.
        QTimer::singleShot(600, &window, [&window, &g, file, background] {
            // The file's suffix selects the image format. An unknown suffix or an unwritable path
            // makes save() fail, and the program then ends with code 1, which a script can test.
            const bool ok = composeScreenshot(window, g.ribbon, background).save(file);
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
