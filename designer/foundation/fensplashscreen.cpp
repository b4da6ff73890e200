/*
 * Draws the start-up card by hand; the transparent 600 by 400 pixmap only gives the window its
 * size. setProgress stores the step and percent and forces a repaint, and paintEvent draws both
 * over fixed colours that do not follow the theme.
 */
#include "fensplashscreen.h"

#include "designerfonts.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

FenSplashScreen::FenSplashScreen() : QSplashScreen(QPixmap())
{
    QPixmap blank(600, 400);
    blank.fill(Qt::transparent);
    setPixmap(blank);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
}

FenSplashScreen::~FenSplashScreen() = default;

void FenSplashScreen::setProgress(const QString &message, int percent)
{
    m_message = message;
    m_progress = qBound(0, percent, 100);
    repaint();
    // Handles the events waiting between two start-up steps; other queued handlers can run inside
    // this call too.
    QApplication::processEvents();
}

int FenSplashScreen::barWidth(int percent)
{
    // Three pixels per percent, so 50 gives 150 and 100 fills the 300-pixel track. The floor of 4
    // keeps a stub visible: 0 and 1 both give 4.
    return qMax(4, qBound(0, percent, 100) * 3);
}

void FenSplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    QLinearGradient background(0, 0, 0, h);
    background.setColorAt(0, QColor(0x1a1d23));
    background.setColorAt(0.6, QColor(0x14161b));
    background.setColorAt(1, QColor(0x0f1117));
    p.fillRect(rect(), background);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A9EFF));
    p.drawRect(0, 0, w, 3);

    p.setFont(DesignerFonts::uiFont(30, 700));
    p.setPen(QColor(0x4A9EFF));
    p.drawText(QRect(0, 50, w, 46), Qt::AlignCenter, QStringLiteral("TarnHMI"));

    p.setFont(DesignerFonts::uiFont(11));
    p.setPen(QColor(0x959DA5));
    p.drawText(QRect(0, 100, w, 24), Qt::AlignCenter, QStringLiteral("LVGL + Lua  嵌入式 HMI 组态设计工具"));

    p.setPen(QPen(QColor(0x3A3F4B), 1));
    p.drawLine(80, 140, w - 80, 140);

    p.setFont(DesignerFonts::uiFont(9));
    p.setPen(QColor(0xBAC4D2));
    p.drawText(QRect(0, 155, w, 22), Qt::AlignCenter, m_message);

    // Centres the track: at a width of 600 it starts at 150. Its 300 pixels must agree with the
    // factor in barWidth.
    const int x = (w - 300) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A313B));
    p.drawRoundedRect(QRect(x, 190, 300, 4), 2, 2);
    p.setBrush(QColor(0x4A9EFF));
    p.drawRoundedRect(QRect(x, 190, barWidth(m_progress), 4), 2, 2);

    p.setFont(DesignerFonts::uiFont(8));
    p.setPen(QColor(0x5A5F6B));
    p.drawText(QRect(0, h - 40, w, 20), Qt::AlignCenter, QStringLiteral("v2.0.0"));
}
