#pragma once

#include <QTabBar>

namespace fenribbon::ui
{

// The ribbon's row of page tabs. A double click on a tab is consumed here, so only a double click on
// the empty part of the bar reaches QTabBar's tabBarDoubleClicked (with -1).
class RibbonTabBar : public QTabBar
{
    Q_OBJECT
  public:
    explicit RibbonTabBar(QWidget *parent = nullptr);

    QSize tabSizeHint(int index) const override;

  signals:
    void tabDoubleClicked(int index);

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace fenribbon::ui
