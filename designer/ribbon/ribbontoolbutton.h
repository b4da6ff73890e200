#pragma once

#include <QByteArray>
#include <QPointer>
#include <QToolButton>

#include <QMenu>

#include "ribbonmetrics.h"

namespace fenribbon::ui
{

// The command button of a ribbon panel: large (icon above a wrapped caption) or small (icon beside a
// one-line caption), optionally with a split drop-down along its bottom edge and a drag payload.
class RibbonToolButton : public QToolButton
{
    Q_OBJECT
  public:
    enum Kind { Large = 0, Small = 1 };

    RibbonToolButton(QAction *action, int kind, QWidget *parent = nullptr);

    QAction *action() const { return m_action; }
    int kind() const { return m_kind; }
    bool isLarge() const { return m_kind == Large; }
    void setKind(int kind);
    bool iconRightText() const { return m_iconRightText; }
    void setIconRightText(bool on);
    void setIconSizes(const QSize &small, const QSize &large);
    QSize smallIconSize() const { return m_smallIconSize; }
    QSize largeIconSize() const { return m_largeIconSize; }
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    QMenu *splitMenu() const { return m_splitMenu; }
    void setSplitMenu(QMenu *menu);
    void setDragData(const QString &mimeType, const QByteArray &payload);
    QString dragMimeType() const { return m_dragMimeType; }
    QByteArray dragPayload() const { return m_dragPayload; }
    // The bottom strip that opens the split menu.
    QRect menuZoneRect() const;

    QSize sizeHint() const override;
    // The caption as painted: elided (small) or cut at the last line that fits (large) when the
    // button is narrower than its text needs.
    QString shownText() const;
    QSize minimumSizeHint() const override;

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect contentRect() const; // the button less its padding
    void syncFromAction();
    void startDrag();

    QPointer<QAction> m_action;
    int m_kind = Large;
    bool m_iconRightText = false;
    bool m_pressed = false;
    int m_rowHeight = 24;
    QSize m_smallIconSize = RibbonMetrics().smallIconSize;
    QSize m_largeIconSize = RibbonMetrics().largeIconSize;
    QString m_dragMimeType;
    QByteArray m_dragPayload;
    QPoint m_pressPos;
    bool m_dragging = false;
    QPointer<QMenu> m_splitMenu;
    bool m_menuZoneHovered = false;
    bool m_menuZonePressed = false;
};

} // namespace fenribbon::ui
