/*
 * Paints a scaled picture of a panel from a property map and moves it vertically. startAnimation
 * sets the direction and starts the clock and the timer; a tick turns the elapsed time into
 * m_offset and asks for a repaint, and paintEvent places the panel by that offset. Properties are
 * looked up in m_config at the moment of use, so a new map takes effect with the next tick or
 * paint.
 */
#include "dialogs/notificationpanelpreviewwidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

NotificationPanelPreviewWidget::NotificationPanelPreviewWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(300, 200);
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &NotificationPanelPreviewWidget::onAnimationStep);
}

NotificationPanelPreviewWidget::~NotificationPanelPreviewWidget() = default;

int NotificationPanelPreviewWidget::panelHeight() const
{
    // A value that does not convert to a number gives 0 here, not 200, and paintEvent then draws
    // the background alone.
    return m_config.value(QStringLiteral("height"), 200).toInt();
}

void NotificationPanelPreviewWidget::setConfig(const QVariantMap &map)
{
    m_config = map;
    // A collapsed panel rests at minus its height, so it must follow a changed height; during a
    // run the next tick recomputes the offset anyway.
    if (!m_animating && !m_expanded)
        m_offset = -panelHeight();
    update();
}

void NotificationPanelPreviewWidget::startAnimation(bool expand, int durationMs)
{
    m_expanded = expand;
    // At least 1 ms, since onAnimationStep divides by it.
    m_duration = qMax(1, durationMs);
    m_clock.restart();
    m_animating = true;
    m_timer->start();
}

void NotificationPanelPreviewWidget::resetAnimation()
{
    m_timer->stop();
    m_animating = false;
    m_expanded = false;
    m_offset = -panelHeight();
    update();
}

void NotificationPanelPreviewWidget::onAnimationStep()
{
    // Progress comes from the clock, not from a count of ticks, so late ticks do not stretch the
    // run. At height 200 and t = 0.25 the offset is -150 when expanding and -50 when collapsing.
    const double t = qMin(1.0, double(m_clock.elapsed()) / m_duration);
    const double h = panelHeight();
    m_offset = m_expanded ? -h * (1.0 - t) : -h * t;
    if (t >= 1.0) {
        // The state is settled before the signal, so a directly connected slot may call
        // startAnimation without its new run being stopped here.
        m_animating = false;
        m_timer->stop();
        emit animationFinished(m_expanded);
    }
    update();
}

void NotificationPanelPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(245, 245, 245));

    const int w = m_config.value(QStringLiteral("width"), 1024).toInt();
    const int h = panelHeight();
    if (w <= 0 || h <= 0)
        return;
    // Shrinks to fit but does not enlarge: in a 300 x 200 widget a 1024 x 200 panel gets s = 0.293
    // and covers 300 x 59 pixels.
    const double s = qMin(1.0, qMin(double(height()) / h, double(width()) / w));
    const int scaledW = int(std::lround(s * w));
    const int scaledH = int(std::lround(s * h));
    const int scaledOffset = int(std::lround(s * m_offset));
    // Translating before scaling keeps the shift in widget pixels, which is why the offset was
    // scaled by hand.
    painter.translate((width() - scaledW) / 2, (height() - scaledH) / 2 + scaledOffset);
    painter.scale(s, s);

    const int radius = m_config.value(QStringLiteral("radius"), 0).toInt();
    QPainterPath shape;
    if (radius >= 1)
        shape.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
    else
        shape.addRect(QRectF(0, 0, w, h));
    QColor background(m_config.value(QStringLiteral("bg_color"), QStringLiteral("#1a1a2e")).toString());
    background.setAlpha(m_config.value(QStringLiteral("bg_opa"), 240).toInt());
    painter.fillPath(shape, background);

    const int borderWidth = m_config.value(QStringLiteral("border_width"), 0).toInt();
    if (borderWidth > 0) {
        QPen pen(QColor(m_config.value(QStringLiteral("border_color"), QStringLiteral("#3498db")).toString()),
                 borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.strokePath(shape, pen);
    }

    if (m_config.value(QStringLiteral("show_handle"), true).toBool()) {
        // The lower bound is applied last, so the handle is at least 20 wide even on a narrower
        // panel.
        const int handleW = qMax(20, qMin(m_config.value(QStringLiteral("handle_width"), 40).toInt(), w));
        const int handleH = m_config.value(QStringLiteral("handle_height"), 5).toInt();
        const QColor handleColor(m_config.value(QStringLiteral("handle_color"), QStringLiteral("#7f8c8d")).toString());
        painter.fillRect(QRect((w - handleW) / 2, h - handleH - 8, handleW, handleH), handleColor);
    }

    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(QColor(204, 204, 204));
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, tr("下拉屏预览"));
}
