/*
 * Fills a dock with foldable sections of cards for pages, global widgets and variables, with a
 * search box above and a total below. fullRebuild does the main work: it throws the old sections
 * away, gathers data from the project, or from the scene when there is no project, and adds new
 * sections in a fixed order. Page widgets get slots whose cards are made on demand, while global
 * widgets and variables get their cards at once. A selected page widget without a card is held as
 * m_currentPendingId until its card is made. Fold state lives in m_sections under the section key
 * and is carried over a rebuild. buildWidgets must run first, because the rebuild uses the layout,
 * search box and label it creates.
 */
#include "docks/projecttreedock.h"

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "docks/dockstyle.h"
#include "docks/flowlayout.h"
#include "docks/projectitemcard.h"
#include "docks/projecttreedock_p.h"
#include "docks/widgeticons.h"
#include "foundation/designerpalette.h"
#include "model/projectdata.h"
#include "widgetlib/screentyperegistry.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{

const QString screensKey = QStringLiteral("screens");
const QString panelsKey = QStringLiteral("notification_panels");
const QString globalsKey = QStringLiteral("global_widgets");
const QString variablesKey = QStringLiteral("variables");

QList<ScreenData> sortScreensByOrder(QList<ScreenData> screens)
{
    // Stable, so pages with equal order values keep their stored sequence: orders 2, 1, 1 give the
    // second page, the third, then the first. The list is a copy, so the project's own list stays
    // as it was.
    std::stable_sort(screens.begin(), screens.end(),
                     [](const ScreenData &a, const ScreenData &b) { return a.order < b.order; });
    return screens;
}

QList<WidgetInstance> sortInstancesByZOrder(QList<WidgetInstance> list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const WidgetInstance &a, const WidgetInstance &b) { return a.zOrder < b.zOrder; });
    return list;
}

int countNonGroups(const QList<WidgetInstance> &list)
{
    return int(std::count_if(list.begin(), list.end(), [](const WidgetInstance &w) { return !w.isGroup; }));
}

QString headerText(const QString &title, qsizetype count)
{
    return QStringLiteral("%1  (%2)").arg(title).arg(count);
}

} // namespace

ProjectTreeDock::ProjectTreeDock(QWidget *parent) : QDockWidget(tr("工程树"), parent)
{
    setObjectName(QStringLiteral("projectTreeDock"));
    setFont(QApplication::font());
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumWidth(180);
    buildWidgets();
    refreshCards();
}

ProjectTreeDock::~ProjectTreeDock() = default;

void ProjectTreeDock::buildWidgets()
{
    auto *root = new QWidget(this);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(4, 4, 4, 4);
    rootLayout->setSpacing(4);

    m_searchEdit = new QLineEdit(root);
    m_searchEdit->setObjectName(QStringLiteral("projectTreeSearchEdit"));
    m_searchEdit->setPlaceholderText(tr("搜索…"));
    m_searchEdit->setClearButtonEnabled(true);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ProjectTreeDock::onFilterChanged);
    rootLayout->addWidget(m_searchEdit);

    m_scrollArea = new QScrollArea(root);
    m_scrollArea->setObjectName(QStringLiteral("projectTreeScroll"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget below gives it to the scroll area, which then owns
    // it. Its layout is installed before that call, as the scroll area needs it to size and show
    // the content.
    m_contentWidget = new QWidget;
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setContentsMargins(2, 2, 2, 2);
    m_contentLayout->setSpacing(6);
    // Keeps the sections packed at the top. It has to remain the last item, because fullRebuild
    // takes the last item out as the stretch and puts it back after the new sections.
    m_contentLayout->addStretch();
    m_scrollArea->setWidget(m_contentWidget);
    rootLayout->addWidget(m_scrollArea, 1);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeCardsInView(); });

    m_countLabel = new QLabel(root);
    m_countLabel->setObjectName(QStringLiteral("projectTreeCountLabel"));
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rootLayout->addWidget(m_countLabel);

    setWidget(root);
}

void ProjectTreeDock::retranslate()
{
    setWindowTitle(tr("工程树"));
    if (m_searchEdit)
        m_searchEdit->setPlaceholderText(tr("搜索…"));
}

void ProjectTreeDock::setProject(ProjectData *project)
{
    // Null is accepted: the rebuild then lists the scene's active page and global widgets, or,
    // with no scene either, just the empty variables section.
    m_project = project;
    m_built = false;
    if (m_contentWidget)
        rebuildAndMark();
}

void ProjectTreeDock::rebuildAndMark()
{
    // The marks follow the rebuild, which reads m_activeScreenId to choose the page that takes its
    // widgets from the scene; the id stored here tells which page that was.
    fullRebuild();
    m_built = true;
    m_builtForScreenId = m_activeScreenId;
}

void ProjectTreeDock::applyTheme()
{
    m_built = false;
    refreshCards();
}

void ProjectTreeDock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Section and group titles were translated while they were built, so retranslate cannot
        // reach them and the tree is built again.
        m_built = false;
        if (m_contentWidget)
            rebuildAndMark();
    }
    QDockWidget::changeEvent(event);
}

QStringList ProjectTreeDock::sectionKeys() const
{
    QStringList keys;
    for (const QString &key : {screensKey, panelsKey, globalsKey, variablesKey})
        if (m_sections.contains(key))
            keys.append(key);
    return keys;
}

QString ProjectTreeDock::selectedInstanceId() const
{
    if (!m_scene)
        return QString();
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    // With none or several items selected there is no one card to highlight, so the id is empty.
    // An item that is no CanvasItem gives an empty id too.
    if (selected.size() != 1)
        return QString();
    const auto *item = dynamic_cast<CanvasItem *>(selected.first());
    return item ? item->instance().instanceId : QString();
}

void ProjectTreeDock::setCurrentCard(ProjectItemCard *card)
{
    // Cleared before the early return, so that a direct choice, even of the card already current
    // or of null, cancels a highlight still waiting for its card.
    m_currentPendingId.clear();
    if (m_currentCard == card)
        return;
    if (m_currentCard)
        m_currentCard->setSelected(false);
    m_currentCard = card;
    if (card)
        card->setSelected(true);
}

void ProjectTreeDock::connectCard(ProjectItemCard *card)
{
    connect(card, &ProjectItemCard::clicked, this, &ProjectTreeDock::onCardClicked);
    connect(card, &ProjectItemCard::doubleClicked, this, &ProjectTreeDock::onCardDoubleClicked);
    connect(card, &ProjectItemCard::contextMenuRequested, this, &ProjectTreeDock::showCardContextMenu);
}

QToolButton *ProjectTreeDock::makeSectionHeader(const QString &text)
{
    return makeDockSectionHeader(text, m_contentWidget);
}

QToolButton *ProjectTreeDock::makeSubHeader(const QString &text, QWidget *parent)
{
    QToolButton *header = makeDockToggleButton(text, parent, QFont::Normal);
    const DesignerPalette *palette = DesignerPalette::instance();
    header->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 4px 12px; border: none; "
                                         "background: transparent; color: %1; }QToolButton:hover { background: %2; }")
                              .arg(palette->color(QStringLiteral("windowText")).name(QColor::HexRgb),
                                   palette->color(QStringLiteral("hover")).name(QColor::HexRgb)));
    return header;
}

QWidget *ProjectTreeDock::makeSubBody(QWidget *parent, const QList<ProjectItemCard *> &cards)
{
    auto *body = new QWidget(parent);
    auto *flow = new FlowLayout(body, 2, 6, 6);
    for (ProjectItemCard *card : cards)
        flow->addWidget(card);
    body->hide();
    return body;
}

void ProjectTreeDock::connectSubHeader(QToolButton *header, QWidget *body)
{
    connect(header, &QToolButton::toggled, this, [header, body](bool checked) {
        if (body)
            body->setVisible(checked);
        header->setIcon(sectionArrowIcon(checked ? Qt::DownArrow : Qt::RightArrow));
    });
}

void ProjectTreeDock::setSectionExpanded(const QString &key, bool expanded)
{
    auto it = m_sections.find(key);
    if (it == m_sections.end())
        return;
    it->expanded = expanded;
    it->body->setVisible(expanded);
    it->header->setIcon(sectionArrowIcon(expanded ? Qt::DownArrow : Qt::RightArrow));
    // A click has already switched the button, so this is skipped. On a direct call the button is
    // brought into line with its signals blocked, or toggled would call this method a second time.
    if (it->header->isChecked() != expanded) {
        const QSignalBlocker blocker(it->header);
        it->header->setChecked(expanded);
    }
}

void ProjectTreeDock::registerSection(const QString &key, QToolButton *header, QWidget *body,
                                      const QList<ProjectItemCard *> &cards, bool defaultExpanded)
{
    // The section must be in the map and connected before setChecked(true) below: that call emits
    // toggled, and setSectionExpanded then looks the key up to show the body. With defaultExpanded
    // false nothing is emitted and the body stays hidden.
    m_sections.insert(key, ProjectTreeSection{header, body, false});
    m_sectionCards.insert(key, cards);
    connect(header, &QToolButton::toggled, this, [this, key](bool checked) { setSectionExpanded(key, checked); });
    m_contentLayout->addWidget(header);
    m_contentLayout->addWidget(body);
    body->hide();
    if (defaultExpanded)
        header->setChecked(true);
}

void ProjectTreeDock::addSection(const QString &key, const QString &title, const QStringList &groupIds,
                                 const QStringList &groupTitles, const QList<QList<WidgetInstance>> &groupInstances,
                                 bool defaultExpanded)
{
    // The three lists run in parallel, one index per page. Without pages there is no section at
    // all, and sectionKeys leaves the key out.
    if (groupIds.isEmpty())
        return;
    QToolButton *header = makeSectionHeader(headerText(title, groupIds.size()));
    auto *body = new QWidget(m_contentWidget);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (qsizetype i = 0; i < groupIds.size(); ++i) {
        const QList<WidgetInstance> instances = groupInstances.value(i);
        QToolButton *sub = makeSubHeader(headerText(groupTitles.value(i), instances.size()), body);
        layout->addWidget(sub);
        if (instances.isEmpty()) {
            // A page without widgets still shows its title with a count of 0, but it cannot be
            // unfolded and gets no PageGroup, so sectionCards passes over it.
            sub->setEnabled(false);
            connectSubHeader(sub, nullptr);
            continue;
        }
        // A place for each card; the cards are made as their places come into view.
        auto *subBody = new QWidget(body);
        const QString &screenId = groupIds.at(i);
        auto *flow = new ProjectCardFlow(subBody, [this] { makeCardsInView(); });
        for (const WidgetInstance &inst : instances)
            addSlot(flow, inst, screenId);
        subBody->hide();
        subBody->installEventFilter(this);
        layout->addWidget(subBody);
        connectSubHeader(sub, subBody);
        m_pageGroups.insert(screenId, PageGroup{subBody, flow});
        m_pageGroupOrder[key].append(screenId);
    }
    registerSection(key, header, body, {}, defaultExpanded);
}

bool ProjectTreeDock::isPageSection(const QString &key) const
{
    return key == screensKey || key == panelsKey;
}

QList<ProjectItemCard *> ProjectTreeDock::sectionCards(const QString &key) const
{
    if (!isPageSection(key))
        return m_sectionCards.value(key);
    // Asking for a page section's cards makes the ones still missing, so on a big project this
    // call costs what the slots were saving. The const_cast is needed because making a card
    // changes the dock.
    auto *self = const_cast<ProjectTreeDock *>(this);
    QList<ProjectItemCard *> cards;
    for (const QString &screenId : m_pageGroupOrder.value(key)) {
        const ProjectCardFlow *flow = m_pageGroups.value(screenId).flow;
        for (int i = 0, n = flow ? flow->count() : 0; i < n; ++i)
            cards.append(self->makeCard(flow->slotAt(i)));
    }
    return cards;
}

ProjectItemCard *ProjectTreeDock::currentCard() const
{
    // The selected widget may have no card yet. Making it first lets m_currentCard be set before
    // it is read.
    if (!m_currentPendingId.isEmpty())
        const_cast<ProjectTreeDock *>(this)->makeCard(m_slotsByInstanceId.value(m_currentPendingId));
    return m_currentCard;
}

ProjectItemCard *ProjectTreeDock::cardForInstance(const QString &instanceId) const
{
    // Page widgets are found by slot and their card is made if need be; global widgets are in the
    // second map with finished cards. An unknown id gives null.
    if (ProjectCardSlot *slot = m_slotsByInstanceId.value(instanceId))
        return const_cast<ProjectTreeDock *>(this)->makeCard(slot);
    return m_cardsByInstanceId.value(instanceId);
}

void ProjectTreeDock::fullRebuild()
{
    qDebug().noquote() << "void ProjectTreeDock::fullRebuild()";
    const QString rememberedId = selectedInstanceId();
    m_rebuilding = true;
    m_icons.clear();

    // Sections keep their state by key across rebuilds.
    QHash<QString, bool> expandedBefore;
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        expandedBefore.insert(it.key(), it->expanded);

    // A rebuild can answer a signal that one of these widgets is still emitting: delete later.
    m_currentCard = nullptr;
    // The old highlight is dropped without setSelected; left in place, it would make
    // setCurrentCard below touch a card of the old tree.
    m_currentPendingId.clear();
    for (const ProjectTreeSection &s : std::as_const(m_sections)) {
        for (QWidget *w : {static_cast<QWidget *>(s.header), s.body}) {
            // Deletion waits for the event loop, so the old widgets leave the layout and are
            // hidden now; otherwise they would show beside the new ones.
            m_contentLayout->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    }
    // These hold pointers into the old tree. m_pageGroupOrder must be emptied as well, since
    // addSection appends to it and would list a page twice.
    m_sections.clear();
    m_sectionCards.clear();
    m_pageGroups.clear();
    m_pageGroupOrder.clear();
    m_slotsByInstanceId.clear();
    m_cardsByInstanceId.clear();
    // With the sections gone the stretch is the last item. takeAt hands over its ownership, and
    // addItem gives it back once the new sections are in.
    QLayoutItem *stretch =
        m_contentLayout->count() > 0 ? m_contentLayout->takeAt(m_contentLayout->count() - 1) : nullptr;

    QList<ScreenData> screens;
    QList<WidgetInstance> globals;
    QList<DataVariable> variables;
    const bool sceneAlive = !m_scene.isNull();
    // Read once: the live page's list is built item by item.
    const QList<WidgetInstance> liveInstances = sceneAlive ? m_scene->screenInstances() : QList<WidgetInstance>();
    if (m_project) {
        screens = sortScreensByOrder(m_project->screens);
        globals = sortInstancesByZOrder(m_project->globalWidgets);
        variables = m_project->dataVariables;
    } else if (sceneAlive) {
        // The scene stands in for a missing project as a single page. Its widgets are not copied
        // here, as the live test below is what picks liveInstances.
        ScreenData only;
        only.id = m_activeScreenId;
        only.name = m_activeScreenName;
        screens.append(only);
        globals = sortInstancesByZOrder(m_scene->globalInstances());
    }

    int widgetCount = countNonGroups(globals);
    if (m_project) {
        for (const ScreenData &s : std::as_const(screens))
            widgetCount += countNonGroups(s.widgets);
    } else if (sceneAlive) {
        widgetCount += countNonGroups(liveInstances);
    }

    auto expandedFor = [&expandedBefore](const QString &key) { return expandedBefore.value(key, false); };

    // Screens and drop-down screens, in two passes.
    const ScreenTypeRegistry &registry = ScreenTypeRegistry::instance();
    for (const QString &key : {screensKey, panelsKey}) {
        QStringList ids, titles;
        QList<QList<WidgetInstance>> groups;
        for (const ScreenData &screen : std::as_const(screens)) {
            const bool independent = registry.info(screen.screenType).hasIndependentCanvas;
            // The page is kept when both sides agree: a page with an independent canvas gives true
            // != false in the first pass and is skipped, then true != true in the second and is
            // kept. Thus a page lands in exactly one section.
            if (independent != (key == panelsKey))
                continue;
            // The active page is read from the scene, so its cards match the canvas rather than
            // the stored project. An empty active id matches nothing, and pages with an
            // independent canvas use their stored widgets.
            const bool live =
                !independent && sceneAlive && !m_activeScreenId.isEmpty() && m_activeScreenId == screen.id;
            QList<WidgetInstance> instances = sortInstancesByZOrder(live ? liveInstances : screen.widgets);
            instances.removeIf([](const WidgetInstance &inst) { return inst.isGroup; });
            const QString name = screen.name.trimmed();
            ids.append(screen.id);
            titles.append(name.isEmpty() ? tr("未命名图页") : name);
            groups.append(instances);
        }
        addSection(key, key == screensKey ? tr("普通图页") : tr("下拉屏"), ids, titles, groups, expandedFor(key));
    }

    // Global widgets by their group widgets; members without a group stand below, headerless.
    QList<WidgetInstance> groupsList, members;
    QSet<QString> groupIds;
    for (const WidgetInstance &w : std::as_const(globals)) {
        if (w.isGroup) {
            groupsList.append(w);
            groupIds.insert(w.instanceId);
        } else {
            members.append(w);
        }
    }
    QList<ProjectItemCard *> globalCards;
    QList<QList<ProjectItemCard *>> memberCards;
    QList<ProjectItemCard *> orphanCards;
    // Used for grouped and ungrouped members alike. These cards exist at once, so the highlight
    // can be set here and needs no pending id.
    auto globalCard = [&](const WidgetInstance &w) {
        ProjectItemCard *card = makeWidgetCard(w, QString());
        connectCard(card);
        globalCards.append(card);
        if (!rememberedId.isEmpty() && w.instanceId == rememberedId)
            setCurrentCard(card);
        return card;
    };
    for (const WidgetInstance &g : std::as_const(groupsList)) {
        QList<ProjectItemCard *> cards;
        for (const WidgetInstance &m : std::as_const(members))
            if (m.parentId == g.instanceId)
                cards.append(globalCard(m));
        memberCards.append(cards);
    }
    // A parentId that is empty or names a group not in the list makes the widget an orphan, so it
    // does not vanish from the tree. With group G, A inside G, and B and C without a group, the
    // section header counts 1 + 2 = 3.
    for (const WidgetInstance &m : std::as_const(members))
        if (!groupIds.contains(m.parentId))
            orphanCards.append(globalCard(m));
    if (!groupsList.isEmpty() || !orphanCards.isEmpty()) {
        QToolButton *header = makeSectionHeader(headerText(tr("全局控件"), groupsList.size() + orphanCards.size()));
        auto *body = new QWidget(m_contentWidget);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        for (qsizetype i = 0; i < groupsList.size(); ++i) {
            const QString name = groupsList.at(i).name.trimmed();
            const QString title = name.isEmpty() ? groupsList.at(i).widgetId : name;
            QToolButton *sub = makeSubHeader(headerText(title, memberCards.at(i).size()), body);
            QWidget *subBody = makeSubBody(body, memberCards.at(i));
            layout->addWidget(sub);
            layout->addWidget(subBody);
            connectSubHeader(sub, subBody);
        }
        if (!orphanCards.isEmpty()) {
            // The flow has no parent of its own until addLayout ties it to the body; cards added
            // after that become children of the body.
            auto *flow = new FlowLayout(nullptr, 2, 6, 6);
            layout->addLayout(flow);
            for (ProjectItemCard *card : std::as_const(orphanCards))
                flow->addWidget(card);
        }
        registerSection(globalsKey, header, body, globalCards, expandedFor(globalsKey));
    }

    // Variables by source, in the fixed source order.
    QMap<QString, QList<DataVariable>> bySource;
    QStringList sourceKeys;
    for (const DataVariable &v : std::as_const(variables)) {
        const QString key = variableSourceKey(v);
        if (!bySource.contains(key))
            sourceKeys.append(key);
        bySource[key].append(v);
    }
    // Rank decides first and the key text breaks ties. Keys are unique here, so the result is
    // fixed; variables inside a source keep the project's order.
    std::sort(sourceKeys.begin(), sourceKeys.end(), [](const QString &a, const QString &b) {
        const int ra = variableSourceOrder(a), rb = variableSourceOrder(b);
        return ra != rb ? ra < rb : a < b;
    });
    {
        // Built even with no variables, unlike the other sections, so there is a place to
        // right-click; the hint label then fills it.
        QToolButton *header = makeSectionHeader(headerText(tr("数据变量"), variables.size()));
        auto *body = new QWidget(m_contentWidget);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto areaMenu = [this](QWidget *w) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this,
                    [this, w](const QPoint &pos) { showAreaContextMenu(w->mapToGlobal(pos)); });
        };
        areaMenu(header);
        areaMenu(body);
        QList<ProjectItemCard *> variableCards;
        for (const QString &key : std::as_const(sourceKeys)) {
            QList<ProjectItemCard *> cards;
            for (const DataVariable &v : bySource.value(key)) {
                ProjectItemCard *card = makeVariableCard(v);
                connectCard(card);
                cards.append(card);
            }
            variableCards += cards;
            QString label;
            if (key == QLatin1String("system"))
                label = QObject::tr("系统变量");
            else if (key == QLatin1String("gateway"))
                label = QObject::tr("工程已绑定的网关变量");
            else
                label = QObject::tr("用户变量");
            QToolButton *sub = makeSubHeader(headerText(label, cards.size()), body);
            QWidget *subBody = makeSubBody(body, cards);
            areaMenu(subBody);
            layout->addWidget(sub);
            layout->addWidget(subBody);
            connectSubHeader(sub, subBody);
        }
        if (variables.isEmpty()) {
            auto *hint = new QLabel(tr("右键此处新增变量"), body);
            hint->setAlignment(Qt::AlignCenter);
            hint->setStyleSheet(QStringLiteral("color: gray; padding: 8px;"));
            layout->addWidget(hint);
        }
        registerSection(variablesKey, header, body, variableCards, expandedFor(variablesKey));
    }

    if (stretch)
        m_contentLayout->addItem(stretch);
    else
        m_contentLayout->addStretch();
    m_rebuilding = false;

    // Page sections were registered with no cards, so this adds the global widgets; the kind test
    // keeps variable cards out, so that a variable's id cannot be found as an instance id.
    for (const QList<ProjectItemCard *> &cards : std::as_const(m_sectionCards))
        for (ProjectItemCard *card : cards)
            if (card->kind() == 1)
                m_cardsByInstanceId.insert(card->itemId(), card);
    // The highlighted widget's card is highlighted when it is made.
    if (!rememberedId.isEmpty() && m_slotsByInstanceId.contains(rememberedId))
        m_currentPendingId = rememberedId;

    m_knownInstanceIds.clear();
    if (sceneAlive && !m_activeScreenId.isEmpty())
        for (const WidgetInstance &w : liveInstances)
            if (!w.isGroup)
                m_knownInstanceIds.insert(w.instanceId);

    // Both page sections count towards screens.size(), so drop-down screens are in the page total.
    if (m_project || sceneAlive)
        m_countLabel->setText(countText(int(screens.size()), widgetCount, int(variables.size())));
    else
        m_countLabel->setText(tr("未激活图页"));

    // The search text stays in force over the new cards.
    onFilterChanged(m_searchEdit->text());
}
