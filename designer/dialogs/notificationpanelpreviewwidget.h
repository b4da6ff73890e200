#pragma once

#include <QElapsedTimer>
#include <QVariantMap>
#include <QWidget>

class QTimer;

// A scaled picture of the drop-down notification panel drawn from its property map, sliding in
// (expand) and out (collapse) linearly over a given duration.
class NotificationPanelPreviewWidget : public QWidget
{
    Q_OBJECT

  public:
    explicit NotificationPanelPreviewWidget(QWidget *parent = nullptr);
    ~NotificationPanelPreviewWidget() override;

    void setConfig(const QVariantMap &map);
    // Restarts from the beginning when an animation runs already.
    void startAnimation(bool expand, int durationMs);
    void resetAnimation();
    bool isAnimating() const { return m_animating; }
    bool isExpanded() const { return m_expanded; }
    // 0: shown in place; minus the panel height: hidden above.
    double offset() const { return m_offset; }

  signals:
    void animationFinished(bool expanded);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private slots:
    void onAnimationStep();

  private:
    int panelHeight() const;

    QVariantMap m_config;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    int m_duration = 280;
    bool m_animating = false;
    bool m_expanded = false;
    double m_offset = 0.0;
};
