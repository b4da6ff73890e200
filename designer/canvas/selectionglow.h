#pragma once

#include <QColor>
#include <QSize>

class QPainter;

// The selection look of a widget item: a glow of three rounded rectangles of rising alpha
// around it and a frame line, in item coordinates with the widget at (0, 0). A view paints it for
// every selected widget shown on every repaint, so for a painter that stands on whole device
// pixels the glow comes from pictures made once per size and colours; they compose to exactly
// the pixels the shapes themselves give. GUI thread only.
namespace selectionglow
{

// Paints the glow and the frame, from the pictures where that gives the same pixels.
void paint(QPainter *painter, const QSize &size, const QColor &glow, const QColor &frame);
// Paints them as shapes, always.
void paintShapes(QPainter *painter, const QSize &size, const QColor &glow, const QColor &frame);
// The number of sizes and colours whose pictures are kept.
int cachedLooks();

} // namespace selectionglow
