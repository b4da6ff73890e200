#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPointer>

class QGraphicsLineItem;
class QGraphicsScene;
class GuideLineItem;

// Draws the snap engine's guide lines into a scene and takes them out again. The lines belong
// to the scene while shown; one deleted with the scene's items is forgotten here, not deleted
// twice.
class RenderGuideLineHelper : public QObject
{
    Q_OBJECT

  public:
    enum LineStyle { Solid = 0, Dashed = 1, Dotted = 2 };

    explicit RenderGuideLineHelper(QGraphicsScene *scene);
    ~RenderGuideLineHelper() override;

    // A line across the scene rectangle and 5000 pixels beyond either end, above every item.
    void addVerticalGuide(double x);
    void addHorizontalGuide(double y);
    void clearGuides();
    QPen guidePen() const;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    int lineStyle() const { return m_lineStyle; }
    void setLineStyle(int style) { m_lineStyle = style; }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int width) { m_lineWidth = width; }

    QList<QGraphicsLineItem *> verticalLines() const;
    QList<QGraphicsLineItem *> horizontalLines() const;

  private:
    friend class GuideLineItem;
    void forget(GuideLineItem *line);
    GuideLineItem *addLine(double x1, double y1, double x2, double y2);

    QPointer<QGraphicsScene> m_scene;
    QList<GuideLineItem *> m_vertical;
    QList<GuideLineItem *> m_horizontal;
    int m_lineStyle = Dashed;
    QColor m_color{66, 133, 244, 255};
    int m_lineWidth = 1;
};
