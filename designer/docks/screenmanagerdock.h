#pragma once

#include "docks/screencard.h"
#include "foundation/themeaware.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QPointer>

class QDropEvent;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// One collapsible group of the screen manager: its header, the container of its cards and the
// container's layout.
struct ScreenGroupSection {
    QToolButton *header = nullptr;
    QWidget *container = nullptr;
    QVBoxLayout *layout = nullptr;
    bool expanded = false;
};

// The project's pages as cards in four groups: normal screens, notification panels, status bars
// and global widgets. It changes nothing in the project: selection, opening, adding, copying,
// deleting, renaming and the reorder of normal screens by dragging are requests to the window,
// which answers with setScreens.
class ScreenManagerDock : public QDockWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)
  public:
    explicit ScreenManagerDock(QWidget *parent = nullptr);

    // Rebuilds the card groups from the lists.
    void setScreens(const QList<ScreenData> &screens, const QList<WidgetMeta> &widgetMetas,
                    const QList<WidgetInstance> &globalWidgets);
    QList<ScreenData> screens() const { return m_lastScreens; }
    QList<WidgetInstance> globalWidgets() const { return m_globalWidgets; }

    // The "screens" cards, then the "notification_panels" cards, as shown, numbered 0, 1, 2, ...
    QList<ScreenData> collectOrderedScreens() const;
    QString groupKeyOfCard(ScreenCard *card) const;
    QList<ScreenCard *> cards(const QString &groupKey) const { return m_groupCards.value(groupKey); }
    ScreenGroupSection group(const QString &groupKey) const { return m_groups.value(groupKey); }
    ScreenCard *selectedCard() const { return m_selectedCard; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    void selectCard(ScreenCard *card);
    // The card's context menu, not yet shown; the caller owns it.
    QMenu *buildCardMenu(ScreenCard *card, QWidget *parent);
    void showCardMenu(ScreenCard *card, const QPoint &globalPos);

    // Rebuilds the cards from the lists last received.
    void applyTheme() override;

  public slots:
    void onAddScreen();
    void onCopyScreen();
    void onDeleteScreen();
    void onRenameScreen();

  signals:
    void openScreenRequested(const QString &screenId);
    void screensChanged(const QList<ScreenData> &screens);
    void addScreenRequested();
    void deleteScreenRequested(const QString &screenId);
    void copyScreenRequested(const QString &screenId);
    void globalWidgetRequested(const QString &widgetId);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void setupUi();
    void retranslate();
    void connectCard(ScreenCard *card);
    void updateButtonStates();
    void dropScreenCard(QWidget *target, QDropEvent *event);
    void relayoutGroup(const QString &key);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QHash<QString, ScreenGroupSection> m_groups;
    QHash<QString, QList<ScreenCard *>> m_groupCards;
    QPointer<ScreenCard> m_selectedCard;
    QList<ScreenData> m_lastScreens;
    QList<WidgetMeta> m_widgetMetas;
    QList<WidgetInstance> m_globalWidgets;
};
