#pragma once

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

  private slots:
    void fadeOut();

  private:
    QTimer m_hideTimer;
};
