#pragma once

#include "quickaccessitem.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>

namespace fenribbon::ui
{

// The drop-down behind the quick-access chevron: one checkable entry per quick-access candidate and the
// two ribbon switches. It keeps no state between openings; the bar hands it the state before each one.
class RibbonCustomizePopup : public QMenu
{
    Q_OBJECT
  public:
    explicit RibbonCustomizePopup(QWidget *parent = nullptr);

    // The check column every checkable entry shows, in item coordinates.
    static constexpr int kCheckBoxLeft = 6;
    static constexpr int kCheckBoxSize = 14;

    void setItems(const QList<QuickAccessItem> &items, bool belowRibbon, bool minimized);

    QAction *belowAction() const { return m_belowAction; }
    QAction *minimizeAction() const { return m_minimizeAction; }
    QMenu *moreMenu() const { return m_moreMenu; }
    QAction *entryForId(const QString &id) const { return m_actionById.value(id); }

  signals:
    void quickAccessItemToggled(const QString &id, bool visible);
    void belowRibbonToggled(bool below);
    void minimizeToggled(bool minimized);

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void rebuild();
    void retranslate();
    void addItemEntry(QMenu *menu, const QuickAccessItem &item);
    // Applies a click (or a keyboard activation) on a top-level entry; false when QMenu should handle it.
    bool activateEntry(QAction *entry);

    QList<QuickAccessItem> m_items;
    bool m_belowRibbon = false;
    bool m_minimized = false;
    QPointer<QAction> m_belowAction;
    QPointer<QAction> m_minimizeAction;
    QPointer<QMenu> m_moreMenu;
    QHash<QString, QAction *> m_actionById;
    QHash<QAction *, QString> m_idByAction;
    QHash<QString, QPointer<QAction>> m_sourceById;
};

} // namespace fenribbon::ui
