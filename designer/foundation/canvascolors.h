#pragma once

#include <QColor>

// The colours of the current theme that the canvas and binding-graph painters use.
struct CanvasColors {
    QColor outerBackground;
    QColor canvasBorder;
    QColor canvasSelection;
    QColor groupBorder;
    QColor groupText;
    QColor graphBackground;
    QColor nodeBackground;
    QColor nodeInputBackground;
    QColor nodeOutputBackground;
    QColor nodePropertyBackground;
    QColor graphSelection;
    QColor disabledEdge;
    QColor edgeHighlight;
    QColor portEvent;
    QColor portAction;
    QColor portProperty;
    QColor portData;
};
