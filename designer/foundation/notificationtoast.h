#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A short-lived message that fades in at the top right of a window, stays for a while, fades
// out and deletes itself.
class NotificationToast : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
  public:
    enum Type { Info = 0, Success = 1, Warning = 2, Error = 3 };

    // Shows a toast over parent and returns at once; the toast deletes itself after
    // durationMs plus the fade-out. Without a parent it appears at the top right of the
    // primary screen. A type outside 0..3 shows as Info.
    static void showToast(QWidget *parent, const QString &text, int type, int durationMs);

    NotificationToast(QWidget *parent, const QString &text, int type, int durationMs);

    qreal opacity() const { return windowOpacity(); }
    void setOpacity(qreal value) { setWindowOpacity(value); }

    // The glyph and the colour token of a type.
    static QString glyph(int type);
    static QString colorToken(int type);

    // The toast's top edge, in the parent's coordinates: 54 pixels below its top, or, when the
    // window holds a visible widget whose dynamic property "fenToastAnchor" is true (the ribbon
    // sets it on itself), 8 pixels below that widget's bottom edge if that is lower, so a toast
    // never covers the ribbon's tabs and collapse button.
    static int topOffset(const QWidget *parent);
    static constexpr const char *kAnchorProperty = "fenToastAnchor";
    static constexpr int kTopMargin = 54;
    static constexpr int kAnchorGap = 8;
    static constexpr qreal kCornerRadius = 6;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private slots:
    void fadeOut();

  private:
    QTimer m_hideTimer;
    QColor m_fill;
};
