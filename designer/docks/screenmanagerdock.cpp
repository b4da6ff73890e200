/*
 * Builds a scrolling column of page cards under collapsible headers and turns what the user does
 * with them into signals. setScreens creates the cards: it sorts the pages into m_groupCards, then
 * builds one section for each non-empty group and files it in m_groups under the same key. The
 * selected card decides which buttons are enabled and which page the copy, delete and rename slots
 * act on. A drop changes the order in m_groupCards first and the layout second. Rename and reorder
 * send a whole page list built from the cards, while open, copy and delete send just an id.
 */
#include "docks/screenmanagerdock.h"

#include "docks/dockstyle.h"
#include "docks/screencard.h"
#include "docks/widgeticons.h"
#include "foundation/prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The key ties a group to its entries in m_groupCards and m_groups; the label is untranslated
// source text that headerText looks up at the time of use, so a language change takes effect
// without touching this table.
struct GroupDef {
    const char *key;
    const char *label;
};

// The groups in the order they are shown.
const GroupDef kGroups[] = {
    {"screens", QT_TRANSLATE_NOOP("ScreenManagerDock", "普通图页")},
    {"notification_panels", QT_TRANSLATE_NOOP("ScreenManagerDock", "通知面板")},
    {"status_bars", QT_TRANSLATE_NOOP("ScreenManagerDock", "状态栏")},
    {"global_widgets", QT_TRANSLATE_NOOP("ScreenManagerDock", "全局控件")},
};

// These must match the strings screenGroupKey returns, because setScreens compares the two
// directly: a page whose key matches none of its page groups gets no card.
const QString kScreens = QStringLiteral("screens");
const QString kPanels = QStringLiteral("notification_panels");
const QString kGlobals = QStringLiteral("global_widgets");

// With the label "普通图页" untranslated and a count of 3 the result is "普通图页  (3)".
QString headerText(const char *label, qsizetype count)
{
    return QStringLiteral("%1  (%2)").arg(ScreenManagerDock::tr(label)).arg(count);
}

// The drag's JSON object, or an empty one when the data has no drag of ours.
QJsonObject dragObject(const QMimeData *mime)
{
    // The format is tested first, so data from elsewhere is not parsed. Malformed JSON also ends
    // as an empty object, and callers then read empty strings from it and reject the drag.
    if (!mime || !mime->hasFormat(QString::fromLatin1(ScreenCard::MimeType)))
        return {};
    return QJsonDocument::fromJson(mime->data(QString::fromLatin1(ScreenCard::MimeType))).object();
}
} // namespace

ScreenManagerDock::ScreenManagerDock(QWidget *parent) : QDockWidget(tr("图页管理"), parent)
{
    setObjectName(QStringLiteral("screenManagerDock"));
    setFont(QApplication::font());
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumWidth(200);
    setupUi();
    // Runs after setupUi because it dereferences the three buttons. Nothing is selected yet, so
    // copy and delete start disabled.
    updateButtonStates();
}

void ScreenManagerDock::setupUi()
{
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(4, 4, 4, 4);
    bodyLayout->setSpacing(4);
    setWidget(body);

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("screenManagerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    bodyLayout->addWidget(m_scroll, 1);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(2, 2, 2, 2);
    m_contentLayout->setSpacing(6);
    // The stretch keeps the sections at the top and must stay the last item: setScreens takes the
    // last item off, adds the sections and puts it back.
    m_contentLayout->addStretch();
    m_scroll->setWidget(m_content);

    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(tr("新增"), body);
    m_copyButton = new QPushButton(tr("复制"), body);
    m_deleteButton = new QPushButton(tr("删除"), body);
    buttons->addWidget(m_addButton, 0);
    buttons->addWidget(m_copyButton, 0);
    buttons->addWidget(m_deleteButton, 0);
    buttons->addStretch();
    bodyLayout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &ScreenManagerDock::onAddScreen);
    connect(m_copyButton, &QPushButton::clicked, this, &ScreenManagerDock::onCopyScreen);
    connect(m_deleteButton, &QPushButton::clicked, this, &ScreenManagerDock::onDeleteScreen);
}

// Replaces all cards and sections in a fixed order: remember what was expanded, drop the old
// widgets, create the cards by group, then wrap each non-empty group in a section. The selection
// does not survive, while the expanded state does.
void ScreenManagerDock::setScreens(const QList<ScreenData> &screens, const QList<WidgetMeta> &widgetMetas,
                                   const QList<WidgetInstance> &globalWidgets)
{
    m_lastScreens = screens;
    m_widgetMetas = widgetMetas;
    m_globalWidgets = globalWidgets;

    // Saved before m_groups is cleared below. A group with no section in the previous build has no
    // entry here and comes up collapsed.
    QHash<QString, bool> wasExpanded;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
        wasExpanded.insert(it.key(), it->expanded);

    // Cleared before the cards go, because deleteLater leaves them alive for a while and the
    // QPointer would still point to a discarded card until then.
    m_selectedCard = nullptr;
    // A card, header or container may be the sender of the signal this rebuild answers, so
    // they go through the event loop, never here.
    for (const QList<ScreenCard *> &list : std::as_const(m_groupCards))
        for (ScreenCard *card : list) {
            // Deletion waits for the event loop, so without hiding it the old card could still be
            // painted beside the new ones.
            card->hide();
            card->deleteLater();
        }
    m_groupCards.clear();
    for (const ScreenGroupSection &section : std::as_const(m_groups)) {
        for (QWidget *w : {static_cast<QWidget *>(section.header), section.container}) {
            m_contentLayout->removeWidget(w);
            // Cuts the header's toggled connection. A late toggle of a discarded header would
            // otherwise write to m_groups[key], which may by then describe the new section.
            w->disconnect(this);
            w->hide();
            w->deleteLater();
        }
        section.container->removeEventFilter(this);
    }
    m_groups.clear();

    // With the old sections out of the layout the stretch is the last item. It is held aside so
    // that addWidget can append the new sections in order.
    QLayoutItem *stretch =
        m_contentLayout->count() > 0 ? m_contentLayout->takeAt(m_contentLayout->count() - 1) : nullptr;

    // Creates a card and files it under its group, where the order of appending becomes the order
    // shown. The card gets its place in a layout later, when its section is built.
    auto makeCard = [this](const ScreenData &page, const QString &key) {
        auto *card = new ScreenCard(page, m_content);
        connectCard(card);
        m_groupCards[key].append(card);
        return card;
    };
    // One pass per page group, with the card's own rule, so every page has one card.
    for (const QString &key : {kScreens, kPanels, QStringLiteral("status_bars")})
        for (const ScreenData &page : screens)
            if (screenGroupKey(page) == key) {
                ScreenCard *card = makeCard(page, key);
                // Dragging is limited to normal screens, the one group whose container accepts
                // drops.
                if (key == kScreens)
                    card->setDraggable(true);
            }
    for (const WidgetInstance &instance : globalWidgets) {
        // A global widget gets a card when its instance is not a group and its type is both global
        // and has a canvas of its own. Two instances of one type give two cards with the same id.
        if (instance.isGroup)
            continue;
        for (const WidgetMeta &meta : widgetMetas) {
            if (meta.id != instance.widgetId || !meta.isGlobal || !meta.hasIndependentCanvas)
                continue;
            ScreenData page;
            page.id = instance.widgetId;
            page.name = QCoreApplication::translate("WidgetMeta", meta.name.toUtf8().constData());
            page.screenType = QStringLiteral("global_widget");
            makeCard(page, kGlobals);
            // The first matching type is enough; going on could add a second card for the same
            // instance.
            break;
        }
    }

    for (const GroupDef &def : kGroups) {
        const QString key = QString::fromLatin1(def.key);
        const QList<ScreenCard *> list = m_groupCards.value(key);
        // An empty group gets no header at all, so lookups in m_groups must cope with a missing
        // key.
        if (list.isEmpty())
            continue;
        ScreenGroupSection section;
        section.header = makeDockSectionHeader(headerText(def.label, list.size()), m_content);
        m_contentLayout->addWidget(section.header);

        section.container = new QWidget(m_content);
        section.container->setObjectName(QStringLiteral("screenCardContainer_") + key);
        section.layout = new QVBoxLayout(section.container);
        section.layout->setContentsMargins(0, 0, 0, 0);
        section.layout->setSpacing(2);
        for (ScreenCard *card : list) {
            card->setDisplayMode(1);
            section.layout->addWidget(card);
        }
        if (key == kScreens) {
            // Both calls are needed: accepting drops makes Qt deliver the drag events to the
            // container, and the filter brings them to eventFilter.
            section.container->setAcceptDrops(true);
            section.container->installEventFilter(this);
        }
        section.container->hide();
        m_contentLayout->addWidget(section.container);
        // Stored before the connection and setChecked below, since the toggled handler writes the
        // expanded flag into this map entry, not into the local copy.
        m_groups.insert(key, section);

        QToolButton *header = section.header;
        QWidget *container = section.container;
        connect(header, &QToolButton::toggled, this, [this, key, header, container](bool on) {
            m_groups[key].expanded = on;
            container->setVisible(on);
            header->setIcon(sectionArrowIcon(on ? Qt::DownArrow : Qt::RightArrow));
        });
        // Goes through the toggled handler, so the flag, the container's visibility and the arrow
        // change together. Calling it before the connect would leave the container hidden.
        if (wasExpanded.value(key))
            header->setChecked(true);
    }

    if (stretch)
        m_contentLayout->addItem(stretch);
    else
        m_contentLayout->addStretch();
    updateButtonStates();
}

// Reads the order from m_groupCards, not from the last received list, so it reflects a drop at
// once. Status bars and global widgets are left out. Three normal screens and one panel get the
// orders 0, 1, 2 and 3, the panel last.
QList<ScreenData> ScreenManagerDock::collectOrderedScreens() const
{
    QList<ScreenData> result;
    for (const QString &key : {kScreens, kPanels})
        for (ScreenCard *card : m_groupCards.value(key)) {
            ScreenData page = card->screenData();
            page.order = int(result.size());
            result.append(page);
        }
    return result;
}

// Searches every group's list and returns an empty key for a card in none of them, such as one
// discarded by a rebuild.
QString ScreenManagerDock::groupKeyOfCard(ScreenCard *card) const
{
    for (auto it = m_groupCards.cbegin(); it != m_groupCards.cend(); ++it)
        if (it->contains(card))
            return it.key();
    return {};
}

void ScreenManagerDock::connectCard(ScreenCard *card)
{
    connect(card, &ScreenCard::clicked, this, &ScreenManagerDock::selectCard);
    connect(card, &ScreenCard::doubleClicked, this, [this](ScreenCard *c) {
        const ScreenData &page = c->screenData();
        if (page.screenType == QLatin1String("global_widget"))
            emit globalWidgetRequested(page.id);
        else
            emit openScreenRequested(page.id);
    });
    connect(card, &ScreenCard::contextMenuRequested, this, [this](ScreenCard *c, const QPoint &globalPos) {
        // Selection comes first because the menu's actions call slots that work on m_selectedCard,
        // not on the card the menu was built for.
        selectCard(c);
        showCardMenu(c, globalPos);
    });
}

// Passing null clears the selection. The old card is unmarked before the new one is marked, so at
// most one card shows as selected.
void ScreenManagerDock::selectCard(ScreenCard *card)
{
    if (card == m_selectedCard)
        return;
    if (m_selectedCard)
        m_selectedCard->setSelected(false);
    m_selectedCard = card;
    if (card)
        card->setSelected(true);
    updateButtonStates();
}

void ScreenManagerDock::updateButtonStates()
{
    m_addButton->setEnabled(true);
    if (!m_selectedCard) {
        m_copyButton->setEnabled(false);
        m_deleteButton->setEnabled(false);
        return;
    }
    // Normal screens can be copied and deleted, panels and status bars only deleted, global
    // widgets neither.
    const QString group = groupKeyOfCard(m_selectedCard);
    const bool canDelete = group != kGlobals;
    const bool canCopy = group == kScreens;
    m_deleteButton->setEnabled(canDelete);
    m_copyButton->setEnabled(canCopy);
    qDebug() << "分组:" << group << " canDelete:" << canDelete << " canCopy:" << canCopy;
}

QMenu *ScreenManagerDock::buildCardMenu(ScreenCard *card, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QString group = groupKeyOfCard(card);
    // Only these pages travel in screensChanged, so a rename elsewhere would be dropped.
    if (group == kScreens || group == kPanels)
        connect(menu->addAction(tr("重命名")), &QAction::triggered, this, &ScreenManagerDock::onRenameScreen);
    if (group == kScreens)
        connect(menu->addAction(tr("复制")), &QAction::triggered, this, &ScreenManagerDock::onCopyScreen);
    return menu;
}

// exec blocks until the menu closes, and a chosen action runs its slot before that, possibly
// rebuilding the cards. The card is therefore not used after it. For status bars and global
// widgets the menu is empty and is not shown.
void ScreenManagerDock::showCardMenu(ScreenCard *card, const QPoint &globalPos)
{
    QMenu *menu = buildCardMenu(card, this);
    if (!menu->isEmpty())
        menu->exec(globalPos);
    menu->deleteLater();
}

void ScreenManagerDock::onAddScreen()
{
    emit addScreenRequested();
}

// Repeats the group rules of updateButtonStates with a message for each refusal, as this is a
// public slot that can be called whatever the button's state.
void ScreenManagerDock::onCopyScreen()
{
    if (!m_selectedCard) {
        Prompts::information(this, tr("提示"), tr("请先在列表中选择一个图页"));
        return;
    }
    const QString group = groupKeyOfCard(m_selectedCard);
    if (group == kGlobals) {
        Prompts::information(this, tr("提示"), tr("全局控件不支持复制。"));
        return;
    }
    if (group == kPanels) {
        Prompts::information(this, tr("提示"), tr("通知面板为单实例，不支持复制。"));
        return;
    }
    if (group == QLatin1String("status_bars")) {
        Prompts::information(this, tr("提示"), tr("状态栏不支持复制。"));
        return;
    }
    const QString id = m_selectedCard->screenData().id;
    if (id.isEmpty()) {
        Prompts::warning(this, tr("错误"), tr("选中的图页数据无效，请刷新列表后重试"));
        return;
    }
    emit copyScreenRequested(id);
}

void ScreenManagerDock::onDeleteScreen()
{
    if (!m_selectedCard) {
        Prompts::information(this, tr("提示"), tr("请先在列表中选择一个图页"));
        return;
    }
    // A copy, because the confirmation below may run an event loop in which a rebuild discards the
    // card; the name and id are still needed then.
    const ScreenData page = m_selectedCard->screenData();
    const QString group = groupKeyOfCard(m_selectedCard);
    // A page is never looked up by name: another page of the same name would be deleted.
    if (page.id.isEmpty()) {
        Prompts::warning(this, tr("错误"), tr("选中的图页数据无效，请刷新列表后重试"));
        return;
    }
    if (group == kGlobals || page.screenType == QLatin1String("global_widget")) {
        Prompts::information(this, tr("提示"), tr("全局控件请通过菜单「编辑 → 删除全局控件」操作。"));
        return;
    }
    // The resolved group, not the type text: "normal" and unknown types are normal screens too.
    if (group == kScreens && m_groupCards.value(kScreens).size() <= 1) {
        Prompts::information(this, tr("提示"), tr("至少保留一个普通图页，无法删除。"));
        return;
    }
    if (Prompts::question(this, tr("确认删除"), tr("确定要删除「%1」吗？此操作可通过撤销恢复。").arg(page.name),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    qDebug() << "Emitting deleteScreenRequested for id:" << page.id;
    emit deleteScreenRequested(page.id);
}

void ScreenManagerDock::onRenameScreen()
{
    if (!m_selectedCard)
        return;
    const QString group = groupKeyOfCard(m_selectedCard);
    if (group != kScreens && group != kPanels)
        return;
    const QString oldName = m_selectedCard->screenData().name;
    QString answer;
    if (!Prompts::handler()->getText(this, tr("重命名"), tr("名称："), oldName, &answer))
        return;
    answer = answer.trimmed();
    // The prompt may have run an event loop that rebuilt the dock.
    if (!m_selectedCard || answer.isEmpty() || answer == oldName)
        return;
    // Comes before the signal, whose list is collected from the cards. Emitting is the last step,
    // since the answer may be a rebuild that discards this card.
    m_selectedCard->setName(answer);
    emit screensChanged(collectOrderedScreens());
}

bool ScreenManagerDock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasFormat(QString::fromLatin1(ScreenCard::MimeType)))
            return false;
        const QJsonObject obj = dragObject(drag->mimeData());
        // value returns a section with a null container when there are no normal screens, hence
        // the null test below.
        const ScreenGroupSection screens = m_groups.value(kScreens);
        if (screens.container && watched == screens.container &&
            obj.value(QStringLiteral("groupType")).toString() == kScreens) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasFormat(QString::fromLatin1(ScreenCard::MimeType)))
            return false;
        dropScreenCard(qobject_cast<QWidget *>(watched), drop);
        return true;
    }
    default:
        return QDockWidget::eventFilter(watched, event);
    }
}

// Moves the dragged card within the normal screens, using the screen id from the drag to find it.
// An id that is not among the current cards changes nothing, for example after a rebuild removed
// that page.
void ScreenManagerDock::dropScreenCard(QWidget *target, QDropEvent *event)
{
    if (!target)
        return;
    const QJsonObject obj = dragObject(event->mimeData());
    const QString screenId = obj.value(QStringLiteral("screenId")).toString();
    if (screenId.isEmpty() || obj.value(QStringLiteral("groupType")).toString() != kScreens)
        return;
    QList<ScreenCard *> &list = m_groupCards[kScreens];
    qsizetype from = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->screenData().id == screenId) {
            from = i;
            break;
        }
    if (from < 0)
        return;
    // The position is relative to the container that received the event, the same coordinates as
    // the geometry of its child cards.
    const int y = qRound(event->position().y());
    // The target is the first other card whose centre lies below the drop point; if there is none,
    // the card goes to the end.
    qsizetype to = list.size();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (i != from && list.at(i)->geometry().center().y() > y) {
            to = i;
            break;
        }
    // The index was counted with the dragged card still in place, so moving down shifts it by one.
    // Dropping card 0 of three between cards 1 and 2 gives 2, then 1, and move(0, 1) puts it
    // second.
    if (from < to)
        --to;
    if (from != to)
        list.move(from, to);
    // The layout must follow the list before the signal goes out, and the signal comes last
    // because a rebuild in answer replaces the list referenced here.
    relayoutGroup(kScreens);
    event->acceptProposedAction();
    emit screensChanged(collectOrderedScreens());
}

void ScreenManagerDock::relayoutGroup(const QString &key)
{
    const ScreenGroupSection section = m_groups.value(key);
    if (!section.layout)
        return;
    // Deletes the layout items only; the card widgets stay children of the container and are added
    // again in list order.
    while (QLayoutItem *item = section.layout->takeAt(0))
        delete item;
    for (ScreenCard *card : m_groupCards.value(key))
        section.layout->addWidget(card);
    section.layout->invalidate();
    section.layout->activate();
    section.container->updateGeometry();
    section.container->update();
    m_scroll->updateGeometry();
}

void ScreenManagerDock::retranslate()
{
    setWindowTitle(tr("图页管理"));
    m_addButton->setText(tr("新增"));
    m_copyButton->setText(tr("复制"));
    m_deleteButton->setText(tr("删除"));
    for (const GroupDef &def : kGroups) {
        const QString key = QString::fromLatin1(def.key);
        const ScreenGroupSection section = m_groups.value(key);
        // The count comes from the current cards, so the header keeps its number in the new
        // language.
        if (section.header)
            section.header->setText(headerText(def.label, m_groupCards.value(key).size()));
    }
}

void ScreenManagerDock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDockWidget::changeEvent(event);
}

// A full rebuild, because the header arrows are pixmaps painted in the theme's text colour.
// Expanded groups stay expanded, but the selection is lost.
void ScreenManagerDock::applyTheme()
{
    if (m_lastScreens.isEmpty() && m_globalWidgets.isEmpty()) {
        setScreens({}, {}, {});
        return;
    }
    // setScreens takes references and assigns to these same members, so it is given copies that do
    // not alias them.
    const QList<ScreenData> screens = m_lastScreens;
    const QList<WidgetMeta> metas = m_widgetMetas;
    const QList<WidgetInstance> globals = m_globalWidgets;
    setScreens(screens, metas, globals);
}
