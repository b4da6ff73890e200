// The interface language: the switch of the translation catalogues and the window's own texts
// applied again after it.
#include "mainwindow/mainwindow.h"

#include "docks/projecttreedock.h"
#include "docks/propertypaneldock.h"
#include "docks/screenmanagerdock.h"
#include "events/eventbindingdock.h"
#include "foundation/prompts.h"
#include "foundation/welcomewidget.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbonpanelhandle.h"
#include "variables/gatewaypointdock.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

namespace
{
// The catalogues of the last switch; the pair start-up installed is never held here, so it stays
// underneath and answers whatever the switched catalogue lacks.
QPointer<QTranslator> switchedUiTranslator;
QPointer<QTranslator> switchedMetaTranslator;
// Qt's own catalogue (standard buttons, colour and file dialogs). Held from start-up on, as English
// needs none: nothing may stay beneath it that would keep Qt's texts Chinese.
QPointer<QTranslator> qtTranslator;

// Leaves slot holding a new translator owned by the application. The old one is uninstalled and
// deleted first; a QPointer turns null when its object is deleted, so the slot does not dangle.
void replaceTranslator(QPointer<QTranslator> &slot, const QString &name)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot.data();
    }
    slot = new QTranslator(QCoreApplication::instance());
    // A catalogue that does not load is not installed; the texts fall back to the start-up pair.
    if (slot->load(name))
        QCoreApplication::installTranslator(slot);
}
} // namespace

void MainWindow::loadQtTranslations(const QString &locale)
{
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator);
        delete qtTranslator.data();
    }
    // Switching to English ends after the removal, with qtTranslator null and Qt's built-in
    // English texts showing. For zh_CN the catalogue qtbase_zh_CN is looked up in Qt's own
    // translations folder, and one that does not load is not installed.
    if (locale == QLatin1String("en"))
        return;
    qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
}

QTranslator *MainWindow::qtTranslations()
{
    // A translator whose catalogue failed to load is empty and is reported as null, the same as
    // for English.
    return qtTranslator && !qtTranslator->isEmpty() ? qtTranslator.data() : nullptr;
}

void MainWindow::loadTranslations(const QString &locale)
{
    loadQtTranslations(locale);
    // Qt asks the translator installed last first, so this order puts the meta catalogue ahead of
    // the other one, and both ahead of the start-up pair. For "en" the names become
    // :/i18n/FenTarn_en and :/i18n/FenTarn_meta_en.
    replaceTranslator(switchedUiTranslator, QStringLiteral(":/i18n/FenTarn_") + locale);
    replaceTranslator(switchedMetaTranslator, QStringLiteral(":/i18n/FenTarn_meta_") + locale);
    // Taken first and guarded: a window may close another while it handles its event.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &widget : std::as_const(windows)) {
        if (!widget)
            continue;
        // sendEvent() delivers before it returns and does not take ownership, so the event can
        // live on the stack. For a MainWindow it ends in changeEvent below, which sets the texts
        // again before loadTranslations returns.
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}

QList<QTranslator *> MainWindow::switchedTranslators()
{
    // Empty before the first switch, as both slots are null until then. Qt's own catalogue is not
    // in the list; qtTranslations() gives that one.
    QList<QTranslator *> out;
    for (QTranslator *translator : {switchedUiTranslator.data(), switchedMetaTranslator.data()})
        if (translator)
            out.append(translator);
    return out;
}

void MainWindow::onSwitchToZhCN()
{
    loadTranslations(QStringLiteral("zh_CN"));
}

void MainWindow::onSwitchToEn()
{
    loadTranslations(QStringLiteral("en"));
}

void MainWindow::onLanguageSettings()
{
    // Kept in a variable so that the list entry and the comparison below use the same text,
    // whatever tr() gives in the current language.
    const QString english = tr("English");
    const QStringList items = {tr("简体中文"), english};
    QString chosen;
    if (!Prompts::handler()->getItem(this, tr("语言设置"), tr("选择界面语言："), items, 0, &chosen))
        return;
    loadTranslations(chosen == english ? QStringLiteral("en") : QStringLiteral("zh_CN"));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateMaximizeButton();
        return;
    }
    if (event->type() != QEvent::LanguageChange)
        return;
    // Texts set once when the widgets were made do not follow a new catalogue by themselves, so
    // they are set again from here on. A caption added to the window needs a place in this chain,
    // or it keeps its old language after a switch.
    retranslateUi();
    if (ribbon)
        for (auto it = ribbonPagesById.cbegin(); it != ribbonPagesById.cend(); ++it)
            if (it.value())
                it.value()->setTitle(ribbonPageTitle(it.key()));
    retranslateRibbonPanels();
    // Built on each call and not kept: tr() runs while the list is filled, so a static table would
    // hold the language of its first use.
    const QList<QPair<QDockWidget *, QString>> docks = {
        {logDock, tr("日志")},
        {propertyPanelDock, tr("属性")},
        {projectTreeDock, tr("工程树")},
        {screenManagerDock, tr("图页管理")},
        {eventBindingDock, tr("事件绑定")},
        {gatewayPointDock, tr("网关点位")},
    };
    for (const auto &dock : docks)
        if (dock.first)
            dock.first->setWindowTitle(dock.second);
    // Found by object name, so the button must keep the name clearLogBtn; a missing button is
    // skipped.
    if (auto *clear = findChild<QPushButton *>(QStringLiteral("clearLogBtn")))
        clear->setText(tr("清除日志"));
    if (cancelTransferButton)
        cancelTransferButton->setText(tr("取消传输"));
    rebuildWelcomePage();
    // The maximize entry reads 还原 (restore) while the window is maximized and 最大化 (maximize)
    // otherwise, so its text depends on the window state as well as on the language.
    const QList<QPair<QAction *, QString>> buttons = {
        {minimizeAction, tr("最小化")},
        {closeAction, tr("关闭")},
        {maximizeAction, isMaximized() ? tr("还原") : tr("最大化")},
    };
    for (const auto &button : buttons) {
        if (!button.first)
            continue;
        button.first->setText(button.second);
        button.first->setToolTip(button.second);
    }
    updateWindowTitle();
}

WelcomeWidget *MainWindow::createWelcomePage()
{
    // Made without a parent: the caller has to put it in a tab or give it a parent, or nothing
    // will delete it.
    auto *page = new WelcomeWidget;
    connect(page, &WelcomeWidget::newProjectRequested, this, &MainWindow::onNewProject);
    connect(page, &WelcomeWidget::openProjectRequested, this, &MainWindow::onOpenProject);
    connect(page, &WelcomeWidget::openRecentRequested, this, &MainWindow::onOpenRecentProject);
    return page;
}

void MainWindow::rebuildWelcomePage()
{
    if (!centralTabs)
        return;
    // WelcomeWidget builds its texts once, so a new one is made; also while no tab shows it, so
    // the welcome layout comes back in the current language.
    const int index = welcomeWidget ? centralTabs->indexOf(welcomeWidget) : -1;
    // removeTab() takes the page out of the tabs but does not delete it, hence the delete below.
    // The index was read before that, so the new page can go back to the same place.
    if (index >= 0)
        centralTabs->removeTab(index);
    delete welcomeWidget;
    welcomeWidget = createWelcomePage();
    welcomeWidget->setRecentProjects(recentProjects);
    applyRibbonIcons(ribbonIconsConfig, ribbonIconTheme);
    if (index < 0) {
        // Owned by the tabs' widget until a layout shows it, as the page it replaces was.
        welcomeWidget->setParent(centralTabs);
        welcomeWidget->hide();
        return;
    }
    const int inserted = centralTabs->insertTab(index, welcomeWidget, tr("欢迎"));
    // The tab is new as well, so its right-hand button, where a close button may sit, has to be
    // removed again.
    centralTabs->tabBar()->setTabButton(inserted, QTabBar::RightSide, nullptr);
    centralTabs->setCurrentIndex(inserted);
}

void MainWindow::retranslateUi()
{
    // The tables pair a pointer with its text, and null entries are skipped, so this can run when
    // some menus or actions were not created.
    const QList<QPair<QMenu *, QString>> menus = {
        {fileMenu, tr("文件(&F)")},
        {recentProjectsMenu, tr("最近打开工程")},
        {editMenu, tr("编辑(&E)")},
        {alignMenu, tr("对齐方式")},
        {orderMenu, tr("层级顺序")},
        {snapMenu, tr("吸附")},
        {gridMenu, tr("网格")},
        {languageMenu, tr("语言")},
        {globalWidgetMenu, tr("全局控件")},
        {runMenu, tr("运行(&R)")},
        {viewMenu, tr("视图(&V)")},
        {widgetMenu, tr("控件(&W)")},
    };
    for (const auto &menu : menus)
        if (menu.first)
            menu.first->setTitle(menu.second);
    // The ribbon shows the same menu under its own, shorter caption.
    if (recentProjectsMenu && recentMenuInRibbon) {
        // Must follow the loop above, which has just given this menu its longer title.
        recentProjectsMenu->setTitle(tr("最近工程"));
        recentProjectsMenu->setToolTip(tr("打开最近工程"));
    }
    const QList<QPair<QAction *, QString>> actions = {
        {newProjectAction, tr("新建工程")},
        {newBindingSampleAction, tr("新建端到端样例工程")},
        {openProjectAction, tr("打开工程")},
        {closeProjectAction, tr("关闭工程")},
        {saveAction, tr("保存")},
        {saveAsAction, tr("另存为")},
        {projectPropertiesAction, tr("工程属性")},
        {communicationAction, tr("通信")},
        {firmwareUpgradeAction, tr("固件升级")},
        {screenSaverSettingsAction, tr("屏保设置")},
        {exitAction, tr("退出")},
        {undoAction, tr("撤销")},
        {redoAction, tr("重做")},
        {cutAction, tr("剪切")},
        {copyAction, tr("复制")},
        {pasteAction, tr("粘贴")},
        {deleteAction, tr("删除")},
        {selectAllAction, tr("全选")},
        {alignLeftAction, tr("左对齐")},
        {alignRightAction, tr("右对齐")},
        {alignTopAction, tr("顶部对齐")},
        {alignBottomAction, tr("底部对齐")},
        {alignVCenterAction, tr("垂直居中对齐")},
        {alignHCenterAction, tr("水平居中对齐")},
        {alignJustifyHAction, tr("水平等距")},
        {alignJustifyVAction, tr("垂直等距")},
        {moveToFrontAction, tr("置顶")},
        {moveToBackAction, tr("置底")},
        {moveForwardAction, tr("上移")},
        {moveBackwardAction, tr("下移")},
        {groupAction, tr("组合")},
        {ungroupAction, tr("取消组合")},
        {snapGridAction, tr("网格对齐")},
        {snapObjectsAction, tr("方向对齐")},
        {snapProximityAction, tr("靠近吸附")},
        {showGridAction, tr("显示网格")},
        {gridSizeAction, tr("设置网格大小...")},
        {switchZhCnAction, tr("简体中文")},
        {switchEnAction, tr("English")},
        {collapseRibbonAction, tr("最小化功能区")},
        {notificationPanelAction, tr("下拉屏配置...")},
        {addNotificationPanelAction, tr("添加下拉屏")},
        {removeNotificationPanelAction, tr("删除下拉屏")},
        {startRunAction, tr("预览运行")},
        {stopRunAction, tr("停止运行")},
        {compileProjectAction, tr("编译工程")},
        // The text it was made with, so the label reads the same before and after a switch.
        {uploadAction, tr("下装工程")},
        {userManagementAction, tr("用户管理")},
        {alarmAndEventAction, tr("报警与事件")},
        {zoomInAction, tr("放大")},
        {zoomOutAction, tr("缩小")},
        {zoomResetAction, tr("原始大小")},
        {showElementIdAction, tr("显示元件ID")},
        {showTouchAreaAction, tr("显示触控区域")},
    };
    for (const auto &action : actions)
        if (action.first)
            action.first->setText(action.second);
    // Runs after the loop, which has set undoAction and redoAction to their plain texts; called
    // earlier, any text it gives them would be overwritten.
    updateUndoActions();
    retranslateWidgetInsertActions();
}

void MainWindow::retranslateRibbonPanels()
{
    // The map holds the source title and translation context for each panel. Translating from the
    // stored source and not from the title on show lets the window switch back and forth, since a
    // title already in English would not be found as a key in the next catalogue.
    for (auto it = ribbonPanelTitles.cbegin(); it != ribbonPanelTitles.cend(); ++it) {
        if (!it.key())
            continue;
        const QString &title = it.value().first;
        // An empty title is shown as 未分类 (uncategorised). The temporary from toUtf8() lives until
        // the whole statement ends, so its pointer stays valid inside translate().
        it.key()->setTitle(
            title.isEmpty() ? tr("未分类")
                            : QCoreApplication::translate(it.value().second.constData(), title.toUtf8().constData()));
    }
}
