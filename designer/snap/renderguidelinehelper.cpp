/*
 * Adds long guide lines to a graphics scene and keeps them in two lists, one per direction, so
 * that they can be taken out together. The scene owns a shown line, while the lists hold plain
 * pointers to it. A line deleted elsewhere takes itself out of the lists through its back pointer,
 * and release() cuts that pointer before the helper deletes a line or goes away itself.
 */
#include "snap/renderguidelinehelper.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

namespace
{
constexpr double kOverhang = 5000;
constexpr double kGuideZ = 99999;
} // namespace

// A guide line that tells its helper when something else deletes it (the scene clearing its
// items), so the helper never holds a dangling pointer.
class GuideLineItem : public QGraphicsLineItem
{
  public:
    GuideLineItem(RenderGuideLineHelper *owner, const QLineF &line) : QGraphicsLineItem(line), m_owner(owner) {}
    ~GuideLineItem() override
    {
        if (m_owner)
            m_owner->forget(this);
    }
    void release() { m_owner = nullptr; }

  private:
    RenderGuideLineHelper *m_owner;
};

// As a child of the scene, the helper is deleted with it at the latest.
RenderGuideLineHelper::RenderGuideLineHelper(QGraphicsScene *scene) : QObject(scene), m_scene(scene) {}

RenderGuideLineHelper::~RenderGuideLineHelper()
{
    // Shown lines stay with the scene, which deletes them; they must not call back here.
    for (GuideLineItem *line : std::as_const(m_vertical))
        line->release();
    for (GuideLineItem *line : std::as_const(m_horizontal))
        line->release();
}

GuideLineItem *RenderGuideLineHelper::addLine(double x1, double y1, double x2, double y2)
{
    auto *line = new GuideLineItem(this, QLineF(x1, y1, x2, y2));
    line->setPen(guidePen());
    line->setZValue(kGuideZ);
    m_scene->addItem(line);
    return line;
}

void RenderGuideLineHelper::addVerticalGuide(double x)
{
    if (!m_scene)
        return;
    const QRectF r = m_scene->sceneRect();
    m_vertical.append(addLine(x, r.top() - kOverhang, x, r.bottom() + kOverhang));
}

void RenderGuideLineHelper::addHorizontalGuide(double y)
{
    if (!m_scene)
        return;
    const QRectF r = m_scene->sceneRect();
    m_horizontal.append(addLine(r.left() - kOverhang, y, r.right() + kOverhang, y));
}

void RenderGuideLineHelper::clearGuides()
{
    if (!m_scene)
        return;
    // Works on a copy with the member lists already emptied; releasing each line first keeps its
    // destructor from calling forget().
    const QList<GuideLineItem *> lines = m_vertical + m_horizontal;
    m_vertical.clear();
    m_horizontal.clear();
    for (GuideLineItem *line : lines) {
        line->release();
        if (line->scene())
            line->scene()->removeItem(line);
        delete line;
    }
}

void RenderGuideLineHelper::forget(GuideLineItem *line)
{
    m_vertical.removeAll(line);
    m_horizontal.removeAll(line);
}

QPen RenderGuideLineHelper::guidePen() const
{
    QPen pen(QBrush(m_color), m_lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    switch (m_lineStyle) {
    case Dashed:
        // Dash lengths count in pen widths: at width 2 the pattern is 8 units on, 8 off.
        pen.setDashPattern({4, 4});
        break;
    case Dotted:
        pen.setStyle(Qt::DotLine);
        break;
    // The style is a plain int, so an unknown value ends here too and draws a solid line.
    default:
        break;
    }
    return pen;
}

QList<QGraphicsLineItem *> RenderGuideLineHelper::verticalLines() const
{
    return {m_vertical.begin(), m_vertical.end()};
}

QList<QGraphicsLineItem *> RenderGuideLineHelper::horizontalLines() const
{
    return {m_horizontal.begin(), m_horizontal.end()};
}
