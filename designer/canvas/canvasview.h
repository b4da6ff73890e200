#pragma once

#include <QGraphicsView>

// The zoomable view of one page: rubber-band selection, Ctrl+wheel and Ctrl+0 zoom, and a zoom
// read-out in the lower right corner. The zoom is the view's transformation, kept within
// minimumZoom and maximumZoom.
class CanvasView : public QGraphicsView
{
    Q_OBJECT

  public:
    static constexpr double zoomStep = 1.15;
    static constexpr double minimumZoom = 0.05;
    static constexpr double maximumZoom = 32.0;

    explicit CanvasView(QWidget *parent = nullptr);

    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The horizontal scale of the transformation.
    double zoom() const;
    // "%1%" of the zoom, as the read-out shows it.
    QString zoomText() const;

  protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void zoomBy(double factor);
};
