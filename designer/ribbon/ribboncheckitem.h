#pragma once

#include <QPointer>
#include <QToolButton>

class QAction;

namespace fenribbon::ui
{

// A panel entry for a checkable command, painted as a check box with an optional icon and a text.
class RibbonCheckItem : public QToolButton
{
    Q_OBJECT
  public:
    explicit RibbonCheckItem(QAction *action, QWidget *parent = nullptr);

    QAction *action() const { return m_action; }
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    QSize sizeHint() const override;
    // The caption as painted: elided when the item is narrower than its text needs.
    QString shownText() const;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    int textStart() const; // where the caption begins, after the box and the icon
    void syncFromAction();

    QPointer<QAction> m_action;
    int m_itemHeight = 24;
};

} // namespace fenribbon::ui
