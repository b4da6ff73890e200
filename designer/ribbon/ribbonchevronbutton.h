#pragma once

#include <QToolButton>

namespace fenribbon::ui
{

// A button that paints a chevron pointing up or down in the palette's button-text colour.
class RibbonChevronButton : public QToolButton
{
  public:
    explicit RibbonChevronButton(QWidget *parent = nullptr);

    bool pointsUp() const { return m_pointsUp; }
    void setPointsUp(bool up);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    bool m_pointsUp = true;
};

} // namespace fenribbon::ui
