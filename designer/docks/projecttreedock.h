#pragma once

#include "foundation/themeaware.h"
#include "model/datavariable.h"
#include "model/widgetinstance.h"

#include <QDockWidget>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>

class CanvasScene;
class ProjectCardFlow;
class ProjectCardSlot;
class ProjectItemCard;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct ProjectData;

// One top-level section of the tree: its header, its body (hidden while collapsed) and whether
// it is open.
struct ProjectTreeSection {
    QToolButton *header = nullptr;
    QWidget *body = nullptr;
    bool expanded = false;
};

// "name  <type>", with "  [Built-in]" for a built-in variable; an empty type reads "number".
QString variableCardTitle(const DataVariable &variable);
// The variable's source trimmed; "user" when empty.
QString variableSourceKey(const DataVariable &variable);
// "system" 0, "user" 1, "gateway" 2, any other key 3: the order of the variable sub-groups.
int variableSourceOrder(const QString &sourceKey);

// The dock "工程树": the project's normal screens with their widgets, the drop-down screens, the
// global widgets by group and the data variables by source, as collapsible sections of cards,
// with a search field and a count line. It follows the active scene (incrementally while the
// screen stays the same) and selects in both directions; every change it offers leaves it as a
// Requested signal for the main window. A page's group holds a place of known size for each of
// its widgets; the card in a place is made when the place comes into (or near) the scroll area's
// view, or when the card is asked for (the accessors below), and let go again when it is scrolled
// far away: a page of ten thousand widgets costs a view's worth of cards, folded or unfolded.
// A card pointer the accessors hand out is good until the tree is scrolled, refreshed or rebuilt.
class ProjectTreeDock : public QDockWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)
  public:
    explicit ProjectTreeDock(QWidget *parent = nullptr);
    // The count line under the title: pages, widgets and variables, each in its plural form.
    static QString countText(int screens, int widgets, int variables);
    ~ProjectTreeDock() override;

    // Keeps the pointer for the window's lifetime and rebuilds the tree.
    void setProject(ProjectData *project);
    // The scene of the current page (null: none) with the page's id and name.
    void setActiveScene(CanvasScene *scene, const QString &screenId, const QString &screenName);
    CanvasScene *activeScene() const;
    QString activeScreenName() const { return m_activeScreenName; }
    void applyTheme() override;

    ProjectItemCard *makeWidgetCard(const WidgetInstance &instance, const QString &screenId);
    ProjectItemCard *makeVariableCard(const DataVariable &variable);

    // What the tests and the window read.
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QLabel *countLabel() const { return m_countLabel; }
    QWidget *contentWidget() const { return m_contentWidget; }
    // The highlighted card, made now if it was not yet.
    ProjectItemCard *currentCard() const;
    QStringList sectionKeys() const;
    ProjectTreeSection section(const QString &key) const { return m_sections.value(key); }
    // Every card of the section, made now where they were not yet.
    QList<ProjectItemCard *> sectionCards(const QString &key) const;
    ProjectItemCard *cardForInstance(const QString &instanceId) const;
    void setSectionExpanded(const QString &key, bool expanded);

    // The menus as they would run; the caller owns them. Null when the menu has no entries.
    QMenu *buildCardContextMenu(ProjectItemCard *card);
    QMenu *buildAreaContextMenu();

  public slots:
    void refreshCards();
    void scheduleRefresh();
    void syncSelectionFromScene();
    void onFilterChanged(const QString &text);
    void fullRebuild();
    void setCurrentCard(ProjectItemCard *card);
    void showCardContextMenu(ProjectItemCard *card, const QPoint &globalPos);
    void showAreaContextMenu(const QPoint &globalPos);
    void onAddDataVariable();
    void onImportGatewayVariables();
    void editVariableValue(ProjectItemCard *card);

  signals:
    // minimum and maximum bound the increments and decrements of a number on the device.
    void addDataVariableRequested(const QString &name, const QString &type, const QVariant &initialValue,
                                  double minimum, double maximum);
    void importGatewayVariablesRequested(const QString &text);
    void removeDataVariableRequested(const QString &id);
    void variableValueChangeRequested(const QString &variableId, const QVariant &newValue);
    // A number's range changed, with its value (changed or not) in the same edit.
    void variableRangeChangeRequested(const QString &variableId, const QVariant &newValue, double minimum,
                                      double maximum);
    void widgetBindingRequested(const QString &instanceId);
    void variableBindingRequested(const QString &instanceId);
    void screenOpenRequested(const QString &screenId);

  protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private slots:
    void onCardClicked(ProjectItemCard *card);
    void onCardDoubleClicked(ProjectItemCard *card);
    void onSceneItemsChanged();
    void onInstancesChanged(const QStringList &instanceIds);
    void onInstanceChanged(const QString &instanceId);

  private:
    void buildWidgets();
    void retranslate();
    void addSection(const QString &key, const QString &title, const QStringList &groupIds,
                    const QStringList &groupTitles, const QList<QList<WidgetInstance>> &groupInstances,
                    bool defaultExpanded);
    void registerSection(const QString &key, QToolButton *header, QWidget *body, const QList<ProjectItemCard *> &cards,
                         bool defaultExpanded);
    QToolButton *makeSectionHeader(const QString &text);
    QToolButton *makeSubHeader(const QString &text, QWidget *parent);
    QWidget *makeSubBody(QWidget *parent, const QList<ProjectItemCard *> &cards);
    void connectSubHeader(QToolButton *header, QWidget *body);
    ProjectItemCard *newWidgetCard(const QString &instanceId, const QString &title, const QString &widgetId,
                                   const QString &screenId, QWidget *parent);
    QIcon iconFor(const QString &fileName);
    // A page widget's place, and the card in it made now when it was not yet.
    ProjectCardSlot *addSlot(ProjectCardFlow *flow, const WidgetInstance &instance, const QString &screenId);
    ProjectItemCard *makeCard(ProjectCardSlot *slot);
    // Makes the cards of the places in or near the view of every shown page group and lets go
    // of those far from it.
    void makeCardsInView();
    void releaseCard(ProjectCardSlot *slot, ProjectCardFlow *flow);
    void connectCard(ProjectItemCard *card);
    void rebuildAndMark();
    void refreshActiveScreenCards();
    // The cards of these widgets brought up to date from the scene's items; false when the
    // change needs the whole refresh (a widget the tree does not know, another page).
    bool refreshChangedCards(const QSet<QString> &instanceIds);
    void scheduleCardWork();
    // True when the card found no flow and the tree was rebuilt instead.
    bool addWidgetCard(const WidgetInstance &instance, const QString &screenId);
    void removeWidgetCards(const QSet<QString> &instanceIds);
    // A renamed or retyped widget: its place shows the new title and icon, a made card is made anew.
    void updateSlot(ProjectCardSlot *slot, const WidgetInstance &instance);
    void updateCountLabel();
    bool matchesFilter(const QString &title) const;
    bool isPageSection(const QString &key) const;
    QString selectedInstanceId() const;
    void runMenu(QMenu *menu, ProjectItemCard *card, const QPoint &globalPos);

    ProjectData *m_project = nullptr;
    QPointer<CanvasScene> m_scene;
    QString m_activeScreenId;
    QString m_activeScreenName;
    QLineEdit *m_searchEdit = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_countLabel = nullptr;
    QHash<QString, ProjectTreeSection> m_sections;
    // The cards of the global and variable sections; a page section's cards stand in its places.
    QHash<QString, QList<ProjectItemCard *>> m_sectionCards;
    ProjectItemCard *m_currentCard = nullptr;
    // The widget whose card is highlighted as soon as it is made.
    QString m_currentPendingId;
    QHash<QString, ProjectItemCard *> m_cardsByInstanceId; // every widget card made
    QHash<QString, ProjectCardSlot *> m_slotsByInstanceId; // every page widget's place
    QSet<QString> m_knownInstanceIds;
    QString m_builtForScreenId;
    bool m_built = false;
    bool m_rebuilding = false;
    // Icons by file name and text colour since the last rebuild: reading and drawing the file for
    // every card is the cost of a card, and thousands of cards share a handful of icons. A theme
    // change rebuilds the tree, which starts afresh.
    QHash<QString, QIcon> m_icons;
    bool m_makingCards = false;
    bool m_selecting = false;
    bool m_refreshPending = false;
    bool m_fullRefreshPending = false;
    QSet<QString> m_changedCardIds; // widgets changed since the refresh last ran

    // A page's group in the screens or drop-down section.
    struct PageGroup {
        QWidget *body = nullptr;
        ProjectCardFlow *flow = nullptr;
    };
    QHash<QString, PageGroup> m_pageGroups;       // by screen id
    QHash<QString, QStringList> m_pageGroupOrder; // section key -> screen ids in page order
};
