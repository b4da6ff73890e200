/*
 * Holds the decisions of the frame handling that need no window: where a point lies, and whether a
 * setting's text asks for the system frame.
 */
#include "framehittest.h"

namespace fenwindow
{

HitCode classifyHit(const QPoint &point, const QSize &windowSize, int border, bool maximised, bool dragPoint)
{
    const int x = point.x();
    const int y = point.y();
    const int w = windowSize.width();
    const int h = windowSize.height();
    if (!maximised && border > 0 && x >= 0 && x < w && y >= 0 && y < h) {
        const bool left = x < border;
        // With a width of 800 and a border of 6, x from 0 to 5 is left and 794 to 799 is right.
        const bool right = x >= w - border;
        const bool top = y < border;
        const bool bottom = y >= h - border;
        if (left || right || top || bottom) {
            // The top band over a drag area moves the window instead of resizing it.
            if (top && !left && !right && dragPoint)
                return HitCaption;
            // Corners come before sides, because a corner point sets two flags and would otherwise
            // resize along one axis only.
            if (top && left)
                return HitTopLeft;
            if (top && right)
                return HitTopRight;
            if (bottom && left)
                return HitBottomLeft;
            if (bottom && right)
                return HitBottomRight;
            if (left)
                return HitLeft;
            if (right)
                return HitRight;
            return top ? HitTop : HitBottom;
        }
    }
    // Reached inside the bands, when maximised, without a border and outside the window; there the
    // drag flag alone decides.
    return dragPoint ? HitCaption : HitNone;
}

bool nativeFrameRequested(const QByteArray &value)
{
    const QByteArray v = value.trimmed().toLower();
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

} // namespace fenwindow
