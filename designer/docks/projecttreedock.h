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
// Requested signal for the main window. A page's widget cards are made when its group first
// unfolds or when one of them is asked for (selection, the accessors below): a project of ten
// thousand widgets opens with its groups folded and costs no card until then.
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
    // The highlighted card, made now if its group was still folded.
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
    // Makes the cards a page's group holds back; nothing when they exist already.
    void makePendingCards(QWidget *groupBody);
    void makePendingCardsOf(const QString &instanceId);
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
    void replaceWidgetCard(ProjectItemCard *old, const WidgetInstance &instance);
    void updateCountLabel();
    bool matchesFilter(const ProjectItemCard *card) const;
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
    QHash<QString, QList<ProjectItemCard *>> m_sectionCards;
    ProjectItemCard *m_currentCard = nullptr;
    // The widget whose card is highlighted as soon as it is made.
    QString m_currentPendingId;
    QHash<QString, ProjectItemCard *> m_cardsByInstanceId;
    QSet<QString> m_knownInstanceIds;
    QString m_builtForScreenId;
    bool m_built = false;
    bool m_rebuilding = false;
    // Icons by file name for the rebuild under way: the icon cache checks the file on disk for
    // every card, and ten thousand cards share a handful of icons.
    QHash<QString, QIcon> m_rebuildIcons;
    bool m_selecting = false;
    bool m_refreshPending = false;
    bool m_fullRefreshPending = false;
    QSet<QString> m_changedCardIds; // widgets changed since the refresh last ran

    // A page's group in the screens or drop-down section.
    struct PageGroup {
        QString sectionKey;
        int order = 0;
        QWidget *body = nullptr;
        // The widgets whose cards are not made yet (all of them until the group is first needed).
        QList<WidgetInstance> pending;
        bool made = false;
        int madeCards = 0; // cards made and still there
        bool isEmpty() const { return made ? madeCards == 0 : pending.isEmpty(); }
    };
    QHash<QString, PageGroup> m_pageGroups;      // by screen id
    QHash<QWidget *, QString> m_pageGroupByBody; // group body -> screen id
    QHash<QString, QString> m_pendingScreenById; // instance id of a card not made yet -> screen id
};
