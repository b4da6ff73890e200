#pragma once

#include <QToolButton>

namespace fenribbon::ui
{

// A caption button of the ribbon's top row with a painted minimise, maximise, restore or close glyph.
class RibbonWindowButton : public QToolButton
{
    Q_OBJECT
  public:
    enum Glyph { Minimize = 0, Maximize = 1, Restore = 2, Close = 3 };
    Q_ENUM(Glyph)

    explicit RibbonWindowButton(Glyph glyph, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void drawGlyph(QPainter &p, const QRectF &box, const QColor &color) const;

    Glyph m_glyph;
};

} // namespace fenribbon::ui
