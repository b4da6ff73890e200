#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "ribbonmetrics.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace fenribbon::ui
{

// One titled group of commands on a ribbon page: large buttons in columns, small buttons and check
// items in two-row grids, separators and embedded widgets, with the title in a strip at the bottom.
class RibbonPanel : public QWidget
{
    Q_OBJECT
  public:
    enum ItemKind { LargeButton = 0, SmallButton = 1, CheckItem = 2, Separator = 3, EmbeddedWidget = 4 };

    explicit RibbonPanel(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Takes the heights of the metrics; the gap between panels belongs to the page and the icon
    // sizes are the panel's own (setIconSizes).
    void setMetrics(const RibbonMetrics &metrics);
    int rowHeight() const { return m_rowHeight; }
    int titleHeight() const { return m_metrics.panelTitleHeight; }

    void addLargeAction(QAction *action);
    void addLargeActionWithMenu(QAction *action, const QList<QAction *> &actions);
    void addLargeMenu(QMenu *menu);
    void addSmallAction(QAction *action);
    void addSmallMenu(QMenu *menu);
    void addCheckItem(QAction *action);
    void addSeparator();
    void addWidget(QWidget *widget);

    bool iconRightText() const { return m_iconRightText; }
    void setIconRightText(bool on);
    QSize smallIconSize() const { return m_metrics.smallIconSize; }
    QSize largeIconSize() const { return m_metrics.largeIconSize; }
    void setIconSizes(const QSize &small, const QSize &large);
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    void setActionDragData(QAction *action, const QString &mimeType, const QByteArray &payload);

    // The panel's commands as menu entries, for a page's overflow menu; new separators and menu copies
    // are children of menuParent.
    QList<QAction *> overflowActions(QWidget *menuParent) const;

    int itemCount() const { return int(m_items.size()); }
    int itemKind(int index) const { return m_items.at(index).kind; }
    QWidget *itemWidget(int index) const { return m_items.at(index).widget; }
    QWidget *contentWidget() const { return m_content; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    struct Item {
        int kind;
        QPointer<QWidget> widget;
    };

    void addMenuButton(QMenu *menu, int kind);
    void appendItem(int kind, QWidget *widget);
    void relayout();
    int panelHeight() const;

    QString m_title;
    bool m_iconRightText = false;
    RibbonMetrics m_metrics;
    int m_rowHeight = 0;
    bool m_compact = false;
    bool m_collapsed = false;
    QList<Item> m_items;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_contentLayout = nullptr;
    QLabel *m_titleLabel = nullptr;
};

} // namespace fenribbon::ui
