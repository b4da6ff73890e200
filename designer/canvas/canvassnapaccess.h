#pragma once

#include "snap/adsorbsceneaccess.h"

class CanvasScene;

// The canvas as its snap engine reads it: items by id, their rectangles and flags.
class CanvasSnapAccess : public AdsorbSceneAccess
{
  public:
    explicit CanvasSnapAccess(CanvasScene *scene);

    QObject *itemForInstance(const QString &instanceId) const override;
    std::optional<SnapItem> snapItemOf(const QObject *item) const override;
    void moveItemTo(QObject *item, const QPointF &topLeft) override;
    QSizeF canvasSize() const override;

  private:
    CanvasScene *m_scene;
};
