// The ribbon built from its layout file "fentarn.json", the quick-access bar and the command icons.
#include "mainwindow/mainwindow.h"

#include "canvas/canvasscene.h"
#include "foundation/designerpalette.h"
#include "foundation/programenvironment.h"
#include "foundation/welcomewidget.h"
#include "mainwindow/settingspaths.h"
#include "mainwindow/themedicon.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "widgetlib/widgetlibrary.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSvgRenderer>

namespace
{
// A JSON number as an int; any other type gives the fallback.
int jsonInt(const QJsonObject &object, const char *key, int fallback)
{
    // toInt also falls back when the number isn't whole, so 1.5 gives the fallback, and so does
    // the text "2", because isDouble rejects it first.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(fallback) : fallback;
}
} // namespace

// The trimmed id is looked up in a fixed table. An unknown id gets the general title "功能" instead
// of an empty tab. Several ids may share one title: "edit" and "widget" both give "编辑".
QString ribbonPageTitle(const QString &id)
{
    // The table is built once and holds the untranslated source texts. Translating happens at each
    // call, so the result follows the language installed at that moment.
    static const QHash<QString, const char *> titles = {
        {QStringLiteral("file"), QT_TRANSLATE_NOOP("MainWindow", "文件")},
        {QStringLiteral("edit"), QT_TRANSLATE_NOOP("MainWindow", "编辑")},
        {QStringLiteral("widget"), QT_TRANSLATE_NOOP("MainWindow", "编辑")},
        {QStringLiteral("widgets"), QT_TRANSLATE_NOOP("MainWindow", "控件")},
        {QStringLiteral("view"), QT_TRANSLATE_NOOP("MainWindow", "视图")},
        {QStringLiteral("run"), QT_TRANSLATE_NOOP("MainWindow", "运行")},
        {QStringLiteral("preview"), QT_TRANSLATE_NOOP("MainWindow", "运行")},
        {QStringLiteral("theme"), QT_TRANSLATE_NOOP("MainWindow", "主题")},
        {QStringLiteral("user"), QT_TRANSLATE_NOOP("MainWindow", "用户权限管理")},
        {QStringLiteral("alarm"), QT_TRANSLATE_NOOP("MainWindow", "报警配置")},
    };
    const char *text = titles.value(id.trimmed(), QT_TRANSLATE_NOOP("MainWindow", "功能"));
    return QCoreApplication::translate("MainWindow", text);
}

// A layout in the themes folder beside the program wins over the embedded one. The embedded copy
// is read when the outer file is absent and also when it can't be opened, parsed or turned into
// pages, so a broken outer file still leads to a second attempt.
void MainWindow::loadRibbonConfig(const QString &fileName)
{
    const QString beside = QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("themes/") + fileName);
    if (QFileInfo::exists(beside) && readRibbonConfigFile(beside))
        return;
    if (!readRibbonConfigFile(QStringLiteral(":/themes/") + fileName))
        qWarning().noquote() << "No usable ribbon config for" << fileName << "-- the ribbon will be empty";
}

// Returns true only when the pages were built. Each failure returns before the icon settings are
// stored, so ribbonIconsConfig and ribbonIconTheme keep the values of the last layout that worked.
bool MainWindow::readRibbonConfigFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Failed to open ribbon config" << path << file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning().noquote() << "Invalid ribbon config" << path << error.errorString();
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonObject ribbonConfig = root.value(QStringLiteral("ribbon")).toObject();
    // A missing "ribbon" entry reads as an empty object and stops here, before buildRibbonPages
    // can clear the pages now shown.
    if (ribbonConfig.isEmpty() || !buildRibbonPages(ribbonConfig))
        return false;
    applyQuickAccessConfig(ribbonConfig);
    ribbonIconsConfig = root.value(QStringLiteral("icons")).toObject();
    ribbonIconTheme = root.value(QStringLiteral("iconTheme")).toObject();
    applyRibbonIcons(ribbonIconsConfig, ribbonIconTheme);
    return true;
}

// Takes down what buildRibbonPages put up, so a new layout starts from an empty bar. The lookup
// tables and the logo action have to go together with the pages.
void MainWindow::clearRibbon()
{
    if (!ribbon)
        return;
    // The pages are taken into a list of their own, so removing them from the ribbon doesn't
    // change the list being walked.
    const QList<fenribbon::RibbonPageHandle *> pages = ribbon->pages();
    for (fenribbon::RibbonPageHandle *page : pages)
        ribbon->removePage(page);
    // Both tables hold pointers to pages and panels that were just removed; an entry left behind
    // would lead a later lookup to a page that is gone.
    ribbonPagesById.clear();
    ribbonPanelTitles.clear();
    // The ribbon lets go of the logo action before it is deleted, so it never holds a pointer to a
    // dead action. On the first build the pointer may be null, which delete accepts.
    ribbon->setLogoAction(nullptr);
    delete ribbonLogoAction;
    ribbonLogoAction = nullptr;
}

// A layout without pages is refused before anything changes. From clearRibbon on the old ribbon is
// gone, even when the method returns false further down, so the caller must then load another
// layout or accept an empty bar.
bool MainWindow::buildRibbonPages(const QJsonObject &ribbonConfig)
{
    const QJsonArray pages = ribbonConfig.value(QStringLiteral("pages")).toArray();
    if (pages.isEmpty())
        return false;
    clearRibbon();
    // Items name their command by id. An id missing from this table gives a null action, which the
    // add methods skip, so a layout may mention a command that doesn't exist here.
    const QHash<QString, QAction *> actions = ribbonActions();
    for (const QJsonValue &pageValue : pages) {
        const QJsonObject pageObject = pageValue.toObject();
        if (pageObject.isEmpty())
            continue;
        const QString id = pageObject.value(QStringLiteral("id")).toString();
        const QString title = pageObject.value(QStringLiteral("title")).toString();
        fenribbon::RibbonPageHandle *page = createRibbonPage(id, title.isEmpty() ? ribbonPageTitle(id) : title);
        // createRibbonPage also gives null when there is no ribbon at all, so the ribbon calls
        // further down in this loop are reached only with one.
        if (!page)
            continue;
        // Visibility is touched only when the layout mentions it. A value that isn't a boolean
        // counts as true.
        if (pageObject.contains(QStringLiteral("visible")))
            ribbon->setPageVisible(page, pageObject.value(QStringLiteral("visible")).toBool(true));
        // Such a page takes its panels from the widget library. A "groups" list in the same page
        // object is ignored.
        if (pageObject.value(QStringLiteral("groupsSource")).toString() == QLatin1String("widgetCatalog")) {
            buildWidgetCatalogPage(page, actions);
            continue;
        }
        for (const QJsonValue &groupValue : pageObject.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject group = groupValue.toObject();
            if (group.isEmpty() || !group.value(QStringLiteral("visible")).toBool(true))
                continue;
            fenribbon::RibbonPanelHandle *panel =
                createRibbonPanel(page, group.value(QStringLiteral("title")).toString(), "RibbonGroup");
            if (panel && group.value(QStringLiteral("iconRightText")).toBool(false))
                panel->setIconRightText(true);
            for (const QJsonValue &itemValue : group.value(QStringLiteral("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                if (item.isEmpty() || !item.value(QStringLiteral("visible")).toBool(true))
                    continue;
                const QString actionId = item.value(QStringLiteral("action")).toString();
                const QString itemKind = item.value(QStringLiteral("itemKind")).toString();
                const int rowSpan = jsonInt(item, "rowSpan", 1);
                QString role = item.value(QStringLiteral("role")).toString();
                // An explicit role wins over "size". Without a role, "large" gives the large
                // button, and anything else, a missing size included, gives the small one.
                if (role.isEmpty())
                    role = item.value(QStringLiteral("size")).toString() == QLatin1String("large")
                               ? QStringLiteral("ribbonLargeButton")
                               : QStringLiteral("ribbonSmallButton");
                QAction *own = actions.value(actionId);
                QList<QAction *> menuActions;
                for (const QJsonValue &entry : item.value(QStringLiteral("menu")).toArray()) {
                    QAction *menuAction = actions.value(entry.toString());
                    // Unknown ids and the button's own command are left out of the menu. If
                    // nothing remains, the item falls through to the plain button at the end of
                    // this chain.
                    if (menuAction && menuAction != own)
                        menuActions.append(menuAction);
                }
                // The recent projects are a menu and not a command, so this id is handled before
                // the general cases. The same menu object is used again on each rebuild, hence the
                // unique connection: a second build would otherwise collapse the popup twice for
                // one click.
                if (actionId == QLatin1String("recentProjects")) {
                    if (panel && recentProjectsMenu) {
                        recentMenuInRibbon = true;
                        recentProjectsMenu->setTitle(tr("最近工程"));
                        recentProjectsMenu->setToolTip(tr("打开最近工程"));
                        if (rowSpan > 1)
                            panel->addLargeMenu(recentProjectsMenu);
                        else
                            panel->addSmallMenu(recentProjectsMenu);
                        connect(recentProjectsMenu, &QMenu::triggered, this, &MainWindow::collapseRibbonPopup,
                                Qt::UniqueConnection);
                    }
                } else if (actionId == QLatin1String("themeSelector")) {
                    // The box is made without a parent and then given to the panel. themeComboBox
                    // is replaced on each build, so it points to the box made last.
                    if (panel) {
                        themeComboBox = createThemeComboBox(nullptr);
                        panel->addWidget(themeComboBox);
                    }
                } else if (itemKind == QLatin1String("check")) {
                    if (panel && own) {
                        // Only a checkable action can be shown as a check item; another one
                        // becomes a small button. The check item doesn't pass through
                        // addRibbonButton, so the icon sizes and the collapse connection are set
                        // here.
                        if (own->isCheckable()) {
                            panel->addCheckItem(own);
                            panel->setIconSizes(ribbon->metrics().smallIconSize, ribbon->metrics().largeIconSize);
                            connectCollapse(own);
                        } else {
                            addRibbonButton(panel, own, 0, 0, 1, 1, QStringLiteral("ribbonSmallButton"));
                        }
                    }
                } else if (!menuActions.isEmpty()) {
                    addRibbonMenuButton(panel, own, jsonInt(item, "row", 0), jsonInt(item, "column", 0), rowSpan,
                                        jsonInt(item, "columnSpan", 1), role, menuActions);
                } else {
                    addRibbonButton(panel, own, jsonInt(item, "row", 0), jsonInt(item, "column", 0), rowSpan,
                                    jsonInt(item, "columnSpan", 1), role);
                }
            }
            if (panel && group.value(QStringLiteral("trailingSeparator")).toBool(false))
                panel->addSeparator();
        }
    }
    // This catches a missing ribbon as well as a layout whose page entries were all empty or
    // failed to become pages.
    if (!ribbon || ribbon->pages().isEmpty())
        return false;

    // clearRibbon deleted the former logo action, so each build needs a new one. If the drawing
    // can't be loaded, the action is still set, just without an icon.
    ribbonLogoAction = new QAction(this);
    QSvgRenderer logo(QStringLiteral(":/FenTarnlogotransparent.svg"));
    if (logo.isValid()) {
        QPixmap pixmap(96, 96);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        logo.render(&painter, QRectF(0, 0, 96, 96));
        // The painter lives until the end of the block, so it is ended by hand; otherwise it would
        // still be active on the pixmap when the icon is made from it.
        painter.end();
        ribbonLogoAction->setIcon(QIcon(pixmap));
    }
    ribbon->setLogoAction(ribbonLogoAction);

    fenribbon::RibbonPageHandle *start =
        ribbonPagesById.value(ribbonConfig.value(QStringLiteral("defaultPage")).toString().trimmed());
    // The configured start page counts only if it exists and is visible. Otherwise the first
    // visible page is opened, and with every page hidden the current page is left as it is.
    if (start && ribbon->isPageVisible(start)) {
        ribbon->setCurrentPage(start);
    } else {
        const QList<fenribbon::RibbonPageHandle *> all = ribbon->pages();
        for (fenribbon::RibbonPageHandle *page : all) {
            if (ribbon->isPageVisible(page)) {
                ribbon->setCurrentPage(page);
                break;
            }
        }
    }
    return true;
}

// The object name and the lookup key use the trimmed id, while the property keeps the id as
// written. A page without an id is still added, but "defaultPage" can't find it. If two pages
// share an id, the later one takes the entry.
fenribbon::RibbonPageHandle *MainWindow::createRibbonPage(const QString &id, const QString &title)
{
    if (!ribbon)
        return nullptr;
    fenribbon::RibbonPageHandle *page = ribbon->addPage(title);
    if (!page)
        return nullptr;
    const QString trimmed = id.trimmed();
    page->setObjectName(QStringLiteral("ribbon_%1").arg(trimmed));
    page->setProperty("fenRibbonPage", id);
    if (!trimmed.isEmpty())
        ribbonPagesById.insert(trimmed, page);
    return page;
}

// The title is translated in the given context, "RibbonGroup" for layout groups and "WidgetMeta"
// for widget categories. The untranslated title and its context are remembered for the panel,
// since the shown text alone isn't enough to translate it again.
fenribbon::RibbonPanelHandle *MainWindow::createRibbonPanel(fenribbon::RibbonPageHandle *page, const QString &title,
                                                            const QByteArray &context)
{
    if (!page || !ribbon)
        return nullptr;
    const QString shown =
        title.isEmpty() ? tr("未分类") : QCoreApplication::translate(context.constData(), title.toUtf8().constData());
    fenribbon::RibbonPanelHandle *panel = ribbon->addPanel(page, shown);
    if (!panel)
        return nullptr;
    panel->setObjectName(QStringLiteral("ribbonPanel_%1").arg(title));
    ribbonPanelTitles.insert(panel, qMakePair(title, context));
    return panel;
}

// One action can stand in several panels and menus and comes back on each rebuild. The unique
// connection keeps it to one collapse per trigger.
void MainWindow::connectCollapse(QAction *action)
{
    connect(action, &QAction::triggered, this, &MainWindow::collapseRibbonPopup, Qt::UniqueConnection);
}

// The panel places the buttons itself, so row, column and columnSpan have no effect. A row span
// above 1 makes the button large whatever its role: "ribbonSmallButton" with rowSpan 3 is added as
// a large action.
void MainWindow::addRibbonButton(fenribbon::RibbonPanelHandle *panel, QAction *action, int row, int column, int rowSpan,
                                 int columnSpan, const QString &role)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(columnSpan);
    if (!panel || !action || !ribbon)
        return;
    if (role == QLatin1String("ribbonLargeButton") || rowSpan > 1)
        panel->addLargeAction(action);
    else
        panel->addSmallAction(action);
    panel->setIconSizes(ribbon->metrics().smallIconSize, ribbon->metrics().largeIconSize);
    connectCollapse(action);
}

// Only a large button carries the menu. With a small role and a row span of 1 the call goes on to
// addRibbonButton and menuActions isn't used.
void MainWindow::addRibbonMenuButton(fenribbon::RibbonPanelHandle *panel, QAction *action, int row, int column,
                                     int rowSpan, int columnSpan, const QString &role,
                                     const QList<QAction *> &menuActions)
{
    if (role != QLatin1String("ribbonLargeButton") && rowSpan <= 1) {
        addRibbonButton(panel, action, row, column, rowSpan, columnSpan, role);
        return;
    }
    if (!panel || !action || !ribbon)
        return;
    panel->addLargeActionWithMenu(action, menuActions);
    panel->setIconSizes(ribbon->metrics().smallIconSize, ribbon->metrics().largeIconSize);
    connectCollapse(action);
    // The menu entries are triggered on their own, not through the button, so each needs its own
    // connection to close the popup.
    for (QAction *menuAction : menuActions)
        if (menuAction)
            connectCollapse(menuAction);
}

// Makes one panel for each widget category that has widgets. A widget "abc" is found under the
// action id "insertWidget.abc" and skipped if no such action exists.
void MainWindow::buildWidgetCatalogPage(fenribbon::RibbonPageHandle *page, const QHash<QString, QAction *> &actions)
{
    const QList<WidgetCategoryGroup> groups = groupWidgetMetasByCategory(widgetLibrary);
    for (const WidgetCategoryGroup &group : groups) {
        if (group.widgetIds.isEmpty())
            continue;
        fenribbon::RibbonPanelHandle *panel = createRibbonPanel(page, group.category, "WidgetMeta");
        for (const QString &id : group.widgetIds) {
            QAction *action = actions.value(QStringLiteral("insertWidget.") + id);
            if (!action || !panel)
                continue;
            addRibbonButton(panel, action, 0, 0, 1, 1, QStringLiteral("ribbonSmallButton"));
            // The button can also be dragged. The payload is compact JSON such as
            // {"widgetId":"abc"}, so whatever accepts this mime type must read the id from that
            // key.
            QJsonObject payload;
            payload.insert(QStringLiteral("widgetId"), id);
            panel->setActionDragData(action, QString::fromLatin1(kWidgetDragMimeType),
                                     QJsonDocument(payload).toJson(QJsonDocument::Compact));
        }
    }
}

QComboBox *MainWindow::createThemeComboBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ribbonThemeComboBox"));
    box->setToolTip(tr("切换应用程序主题"));
    box->setEditable(false);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    box->setMinimumContentsLength(21);
    box->setMinimumWidth(168);
    box->setMaximumWidth(220);
    box->addItem(tr("Light"), 0);
    box->addItem(tr("Dark"), 1);
    // The item data, not the position, is matched with the current theme. If the theme isn't
    // found, the box stays on its first entry.
    const int current = box->findData(DesignerPalette::instance()->theme());
    if (current >= 0)
        box->setCurrentIndex(current);
    // Connected after the current index is set, so filling the box doesn't count as the user
    // switching the theme.
    connect(box, &QComboBox::currentIndexChanged, this, &MainWindow::onRibbonThemeIndexChanged);
    return box;
}

// Colours the icons of commands, recent projects menu and widgets for the current theme. The
// colour comes from the layout's entry for the theme name; a missing or unreadable one gives the
// palette's accent colour.
void MainWindow::applyRibbonIcons(const QJsonObject &icons, const QJsonObject &iconTheme)
{
    DesignerPalette *palette = DesignerPalette::instance();
    QColor color(iconTheme.value(QStringLiteral("themes")).toObject().value(palette->themeName()).toString());
    if (!color.isValid())
        color = palette->accentColor();
    if (welcomeWidget)
        welcomeWidget->setAccentColor(color);
    const QHash<QString, QAction *> actions = ribbonActions();
    for (auto it = icons.constBegin(); it != icons.constEnd(); ++it) {
        const QString value = it.value().toString();
        // Widget icons are skipped here because the second loop sets them from widgetInsertIcons,
        // whatever the layout says about them.
        if (value.isEmpty() || it.key().startsWith(QLatin1String("insertWidget.")))
            continue;
        const QIcon icon = themedIcon(value, color);
        if (it.key() == QLatin1String("recentProjects")) {
            if (recentProjectsMenu)
                recentProjectsMenu->setIcon(icon);
        } else if (QAction *action = actions.value(it.key())) {
            action->setIcon(icon);
        }
    }
    for (auto it = widgetInsertIcons.cbegin(); it != widgetInsertIcons.cend(); ++it) {
        QAction *action = actions.value(it.key());
        if (action && !it.value().isEmpty())
            action->setIcon(themedIcon(it.value(), color));
    }
}

// The layout decides which items exist and in which order; the user's file only decides which are
// shown and where the bar sits. A missing or unreadable user file leaves the layout's defaults in
// force.
void MainWindow::applyQuickAccessConfig(const QJsonObject &ribbonConfig)
{
    if (!ribbon)
        return;
    // Kept apart from the set, because an empty user list and no list differ: the first hides
    // every item, the second falls back to the layout's own visibility.
    bool hasVisibleItems = false;
    QSet<QString> visibleItems;
    bool belowRibbon = false;
    QFile userFile(quickAccessSettingsFilePath());
    if (userFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QJsonObject user =
            QJsonDocument::fromJson(userFile.readAll()).object().value(QStringLiteral("quickAccess")).toObject();
        if (!user.isEmpty()) {
            hasVisibleItems = user.contains(QStringLiteral("visibleItems"));
            for (const QJsonValue &id : user.value(QStringLiteral("visibleItems")).toArray())
                if (id.isString())
                    visibleItems.insert(id.toString());
            belowRibbon = user.value(QStringLiteral("belowRibbon")).toBool(false);
        }
    }
    const QJsonObject layout = ribbonConfig.value(QStringLiteral("quickAccess")).toObject();
    if (layout.isEmpty()) {
        quickAccessItems.clear();
        ribbon->setQuickAccessItems(quickAccessItems);
        return;
    }
    const QHash<QString, QAction *> actions = ribbonActions();
    QSet<QString> used;
    QList<fenribbon::QuickAccessItem> items;
    // The first mention of an id wins. A command listed both in the quick-access layout and on a
    // page becomes one item, and it stays primary because the layout's items are added first.
    const auto append = [&](const QString &id, bool configured, bool layoutVisible) {
        if (id.isEmpty() || !actions.value(id) || used.contains(id))
            return;
        used.insert(id);
        fenribbon::QuickAccessItem item;
        item.id = id;
        item.action = actions.value(id);
        item.primary = configured;
        item.visible = hasVisibleItems ? visibleItems.contains(id) : layoutVisible;
        items.append(item);
    };
    for (const QJsonValue &value : layout.value(QStringLiteral("items")).toArray()) {
        const QJsonObject object = value.toObject();
        append(object.value(QStringLiteral("action")).toString(), true,
               object.value(QStringLiteral("visible")).toBool(false));
    }
    // Commands on the ribbon pages are offered too, so the user can switch them on. They are
    // hidden unless the user's list names them.
    for (const QJsonValue &page : ribbonConfig.value(QStringLiteral("pages")).toArray())
        for (const QJsonValue &group : page.toObject().value(QStringLiteral("groups")).toArray())
            for (const QJsonValue &item : group.toObject().value(QStringLiteral("items")).toArray())
                append(item.toObject().value(QStringLiteral("action")).toString(), false, false);
    quickAccessItems = items;
    ribbon->setQuickAccessItems(quickAccessItems);
    ribbon->setQuickAccessVisible(layout.value(QStringLiteral("visible")).toBool(true));
    ribbon->setQuickAccessBelowRibbon(belowRibbon);
}

// Writes the same "quickAccess" object that applyQuickAccessConfig reads. The list is stored even
// when it is empty, so hiding every item survives a restart.
void MainWindow::saveQuickAccessSettings()
{
    if (!ribbon)
        return;
    QJsonArray visible;
    for (const fenribbon::QuickAccessItem &item : std::as_const(quickAccessItems))
        if (item.visible)
            visible.append(item.id);
    QJsonObject quickAccess;
    quickAccess.insert(QStringLiteral("visibleItems"), visible);
    quickAccess.insert(QStringLiteral("belowRibbon"), ribbon->isQuickAccessBelowRibbon());
    QJsonObject root;
    root.insert(QStringLiteral("quickAccess"), quickAccess);
    writeSettingsFile(quickAccessSettingsFilePath(), root);
}
