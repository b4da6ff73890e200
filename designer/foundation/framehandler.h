#pragma once

#include "framehittest.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace fenwindow
{

// Lets a window without a system title bar be moved and resized: the given drag widgets act
// as the caption (where no button or focusable widget lies over them) and a band along the
// edges resizes. Moving and resizing are handed to the window system (startSystemMove,
// startSystemResize); where it refuses, the handler moves and resizes the window itself.
class FrameHandler : public QObject
{
  public:
    // Removes the system frame of window and starts answering its mouse presses.
    FrameHandler(QWidget *window, QObject *parent);
    ~FrameHandler() override;

    void setDragWidgets(const QList<QWidget *> &widgets);

    // The native-event hook; only the Windows frame messages are answered there, so on this
    // platform it declines every event.
    bool handleNativeEvent(const QByteArray &eventType, void *message, qintptr *result);

    // True when "FENTARN_NATIVE_FRAME" asks to keep the system frame; read on every call.
    static bool useNativeFrame();

    // Where a point in window coordinates lies (border, caption or nothing).
    HitCode hitTest(const QPoint &windowPoint) const;
    // Whether a live drag widget lies under the point with no button or focusable widget over it.
    bool isDragPoint(const QPoint &windowPoint) const;

    // The pointer shape over a resize band (the arrow elsewhere).
    static Qt::CursorShape cursorFor(HitCode code);

    int borderWidth() const { return m_border; }
    void setBorderWidth(int pixels) { m_border = pixels; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool beginGesture(HitCode code, const QPoint &globalPos);
    void continueGesture(const QPoint &globalPos);
    void updateCursor(const QPoint &globalPos);

    QWidget *m_window;
    QList<QPointer<QWidget>> m_dragWidgets;
    int m_border = 6;
    // A move or resize done by hand because the window system refused it.
    HitCode m_manualGesture = HitNone;
    QPoint m_pressGlobal;
    // A left press on the caption that has not moved far enough to start a move yet.
    bool m_captionPressed = false;
    QRect m_startGeometry;
    bool m_cursorSet = false;
};

} // namespace fenwindow
