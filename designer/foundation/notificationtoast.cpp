/*
 * Shows a message in a small tool window that manages its own life. The constructor builds the
 * labels, takes the fill from the palette, works out a global position and starts the fade-in and
 * the hide timer. The timer calls fadeOut, whose end closes and thereby deletes the widget.
 * resizeEvent cuts the window to the same rounded shape that paintEvent fills.
 */
#include "notificationtoast.h"

#include "designerfonts.h"
#include "designerpalette.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>

namespace
{
// Folds a type outside the enum, such as -1 or 7, to Info, so that glyph, colour and font agree on
// it.
int normalisedType(int type)
{
    return type >= NotificationToast::Info && type <= NotificationToast::Error ? type : 0;
}
} // namespace

QString NotificationToast::glyph(int type)
{
    switch (normalisedType(type)) {
    case Success:
        return QString(QChar(0x2705));
    case Warning:
        return QString(QChar(0x26A0));
    case Error:
        // The cross mark is a red emoji, lost on the red fill; the heavy X in text presentation
        // takes the label's white like the other glyphs.
        return QString(QChar(0x2716)) + QChar(0xFE0E);
    default:
        return QString(QChar(0x2139));
    }
}

QString NotificationToast::colorToken(int type)
{
    switch (normalisedType(type)) {
    case Success:
        return QStringLiteral("status.running");
    case Warning:
        return QStringLiteral("status.warning");
    case Error:
        return QStringLiteral("status.alarm");
    default:
        return QStringLiteral("accent");
    }
}

int NotificationToast::topOffset(const QWidget *parent)
{
    int top = kTopMargin;
    if (!parent)
        return top;
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        // findChildren also reaches into child dialogs, so the window test drops anchors that sit
        // in another top-level window.
        if (w->isVisible() && w->property(kAnchorProperty).toBool() && w->window() == parent->window()) {
            // Goes by way of the common window, since the anchor need not be a direct child of
            // parent. A bottom edge at 120 gives 128 and beats the margin of 54; one at 40 gives
            // 48 and loses.
            const QPoint bottom = w->mapTo(parent->window(), QPoint(0, w->height()));
            const int y = parent->mapFrom(parent->window(), bottom).y() + kAnchorGap;
            top = std::max(top, y);
        }
    }
    return top;
}

void NotificationToast::showToast(QWidget *parent, const QString &text, int type, int durationMs)
{
    // No pointer is kept: closing deletes the toast, and a parent destroyed earlier takes it
    // along.
    new NotificationToast(parent, text, type, durationMs);
}

NotificationToast::NotificationToast(QWidget *parent, const QString &text, int type, int durationMs)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves the keyboard focus where the user is working when the toast appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // The rounded corners the style sheet asks for need a see-through window with the fill painted.
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(8);
    auto *icon = new QLabel(glyph(type), this);
    QFont iconFont;
    // Colour-emoji fonts draw the error glyph in their own red; a text font draws it in the labels'
    // white, as the style sheet asks.
    iconFont.setFamilies(normalisedType(type) == Error
                             ? QStringList{QStringLiteral("Segoe UI Symbol"), QStringLiteral("DejaVu Sans")} +
                                   DesignerFonts::uiFamilies()
                             : DesignerFonts::emojiFamilies());
    iconFont.setPointSize(13);
    icon->setFont(iconFont);
    layout->addWidget(icon, 0);
    auto *message = new QLabel(text, this);
    message->setWordWrap(false);
    layout->addWidget(message, 1);

    setProperty("fenRole", QStringLiteral("notificationToast"));
    m_fill = DesignerPalette::instance()->color(colorToken(type));
    // The rule also matches the labels inside, so they get the same fill that paintEvent draws
    // behind them.
    setStyleSheet(QStringLiteral("QWidget { background:%1; }").arg(m_fill.name()));

    // Settles the size first, because the position below is worked out from width().
    adjustSize();
    QPoint topLeft;
    // A main window whose central widget is missing or hidden is treated like a plain parent
    // below.
    if (auto *window = qobject_cast<QMainWindow *>(parent);
        window && window->centralWidget() && window->centralWidget()->isVisible()) {
        // Over the central area's top-right corner, below its tab bar: docks keep their headers
        // and buttons uncovered.
        QWidget *central = window->centralWidget();
        int top = central->mapTo(window, QPoint(0, 0)).y() + 8;
        if (auto *tabs = qobject_cast<QTabWidget *>(central); tabs && tabs->tabBar()->isVisible())
            top += tabs->tabBar()->height();
        const int right = central->mapTo(window, QPoint(central->width(), 0)).x();
        // Keeps 16 pixels from the right edge: with that edge at 1000 and a toast 240 wide, x is
        // 744. The larger of the two offsets wins, so the toast clears both the tab bar and the
        // anchor.
        topLeft = window->mapToGlobal(QPoint(right - width() - 16, std::max(top, topOffset(window))));
    } else if (parent) {
        topLeft = parent->mapToGlobal(QPoint(parent->width() - width() - 16, topOffset(parent)));
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect's right is one less than left plus width, so 1 is added back: a right of 1919 and
        // a toast 300 wide give 1604.
        topLeft = QPoint(area.right() + 1 - width() - 16, area.top() + kTopMargin);
    }
    move(topLeft);

    // Set before show, so the toast does not flash at full strength ahead of the animation.
    setWindowOpacity(0);
    auto *fadeIn = new QPropertyAnimation(this, "opacity", this);
    fadeIn->setDuration(200);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    show();

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &NotificationToast::fadeOut);
    // The time includes the fade-in: with 3000 the toast stands at full strength for about 2800 ms
    // before fadeOut.
    m_hideTimer.start(durationMs);
}

void NotificationToast::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without a compositing window manager the see-through corners show black; the window shape
    // cuts them off there as well.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // Cut anew at each size, since a mask left from a smaller size would clip the toast.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void NotificationToast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

void NotificationToast::fadeOut()
{
    auto *animation = new QPropertyAnimation(this, "opacity", this);
    animation->setDuration(300);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::InCubic);
    connect(animation, &QPropertyAnimation::finished, this, &QWidget::close);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
