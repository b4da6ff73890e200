#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>

namespace fenwindow
{

// Where a point of a frameless window lies; the values are the system's hit-test codes.
enum HitCode {
    HitNone = 0,
    HitCaption = 2,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// Classifies a point in window coordinates. border is the width of the resize band; a
// maximised window has no resize band. dragPoint tells whether a caption (drag) widget lies
// under the point with no button or focusable widget over it.
HitCode classifyHit(const QPoint &point, const QSize &windowSize, int border, bool maximised, bool dragPoint);

// Whether a value of the variable that keeps the system frame asks for it: "1", "true", "yes"
// or "on", trimmed and in any case.
bool nativeFrameRequested(const QByteArray &value);

} // namespace fenwindow
