#include "ribbonpage.h"

#include "ribbonchevronbutton.h"
#include "ribbonpanel.h"
#include "ribbonstyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace fenribbon::ui
{

RibbonPage::RibbonPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("ribbonPage"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 0, 6, 0);
    m_layout->setSpacing(m_metrics.panelSpacing);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The page must be able to get narrower than its panels: that is when they fold into the overflow.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->addStretch();

    m_overflowButton = new RibbonChevronButton(this);
    m_overflowButton->setObjectName(QStringLiteral("ribbonOverflow"));
    m_overflowButton->setAutoRaise(false);
    m_overflowButton->setFocusPolicy(Qt::NoFocus);
    m_overflowButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_overflowButton->setCursor(Qt::ArrowCursor);
    m_overflowButton->setFixedSize(kOverflowButtonSize);
    m_overflowButton->setPointsUp(false);
    retranslate();
    m_overflowButton->hide();
    m_layout->addWidget(m_overflowButton, 0, Qt::AlignVCenter);
    connect(m_overflowButton, &QToolButton::clicked, this, &RibbonPage::showOverflowMenu);

    m_overflowMenu = new QMenu(this);
}

QList<RibbonPanel *> RibbonPage::panels() const
{
    QList<RibbonPanel *> out;
    for (const QPointer<RibbonPanel> &panel : m_panels) {
        if (panel)
            out.append(panel);
    }
    return out;
}

RibbonPanel *RibbonPage::addPanel(const QString &title)
{
    auto *panel = new RibbonPanel(title, this);
    panel->setMetrics(m_metrics);
    // Panels precede the stretch and the overflow button.
    const int stretchIndex = m_layout->count() - 2;
    m_layout->insertWidget(stretchIndex, panel, 0, Qt::AlignLeft | Qt::AlignTop);
    m_panels.append(panel);
    updateGeometry();
    updateOverflow();
    return panel;
}

void RibbonPage::setMetrics(const RibbonMetrics &metrics)
{
    const int spacing = metrics.panelSpacing >= 0 ? metrics.panelSpacing : m_metrics.panelSpacing;
    m_metrics = metrics;
    m_metrics.panelSpacing = spacing;
    m_layout->setSpacing(spacing);
    for (RibbonPanel *panel : panels())
        panel->setMetrics(m_metrics);
    updateGeometry();
    updateOverflow();
}

void RibbonPage::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (m_overflowActive) {
        // Panel titles are usually retitled in the same pass (language switch); rebuild once they are.
        QTimer::singleShot(0, this, [this] {
            if (m_overflowActive)
                rebuildOverflowMenu();
        });
    }
    update();
    emit titleChanged(title);
}

int RibbonPage::overflowButtonWidth() const
{
    const int hint = m_overflowButton->sizeHint().width();
    return std::clamp(hint, m_overflowButton->minimumWidth(),
                      std::max(m_overflowButton->minimumWidth(), m_overflowButton->maximumWidth()));
}

QSize RibbonPage::sizeHint() const
{
    int width = kPageSideMargins;
    int height = 0;
    int count = 0;
    for (RibbonPanel *panel : panels()) {
        if (panel->isCollapsed())
            continue;
        const QSize hint = panel->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++count;
    }
    if (count > 1)
        width += m_metrics.panelSpacing * (count - 1);
    if (m_overflowActive)
        width += m_metrics.panelSpacing + overflowButtonWidth();
    return QSize(width, height);
}

QSize RibbonPage::minimumSizeHint() const
{
    return QSize(kPageSideMargins, sizeHint().height());
}

int RibbonPage::requiredWidth() const
{
    int width = 0;
    int count = 0;
    for (RibbonPanel *panel : panels()) {
        if (panel->isCollapsed())
            continue;
        width += panel->sizeHint().width();
        ++count;
    }
    width += m_metrics.panelSpacing * (m_overflowActive ? count + 1 : count);
    if (m_overflowActive)
        width += overflowButtonWidth();
    return width;
}

void RibbonPage::updateOverflow()
{
    const QList<RibbonPanel *> list = panels();
    if (m_fitting || list.isEmpty())
        return;
    m_fitting = true;
    const int available = std::max(0, width() - kPageSideMargins);

    for (RibbonPanel *panel : list) {
        panel->setCompact(false);
        panel->setCollapsed(false);
    }
    if (m_overflowActive) {
        m_overflowActive = false;
        m_overflowButton->hide();
    }

    if (requiredWidth() > available) {
        bool fits = false;
        for (int i = int(list.size()) - 1; i >= 0 && !fits; --i) {
            // A panel whose large buttons turn into wider small ones (a long caption beside its
            // icon) stays as it was: compacting it would only take room from the others.
            const int before = requiredWidth();
            list.at(i)->setCompact(true);
            if (requiredWidth() >= before)
                list.at(i)->setCompact(false);
            fits = requiredWidth() <= available;
        }
        if (!fits) {
            m_overflowActive = true;
            m_overflowButton->show();
            for (int i = int(list.size()) - 1; i >= 0; --i) {
                list.at(i)->setCollapsed(true);
                if (requiredWidth() <= available)
                    break;
            }
        }
    }

    rebuildOverflowMenu();
    // The page's layout keeps the panels' sizes from before; they may have changed without a
    // compact or collapse step telling it (new captions).
    for (RibbonPanel *panel : list)
        panel->updateGeometry();
    m_layout->invalidate();
    m_layout->activate();
    updateGeometry();
    update();
    m_fittedWidth = requiredWidth();
    m_fitting = false;
}

void RibbonPage::rebuildOverflowMenu()
{
    // A resize while the menu is open (the window follows the screen, a dock moves) must not
    // delete the menu under the user's pointer; it is rebuilt once it closes.
    if (m_overflowMenu && m_overflowMenu->isVisible()) {
        m_overflowRebuildPending = true;
        return;
    }
    m_overflowRebuildPending = false;
    delete m_overflowMenu.data();
    m_overflowMenu = new QMenu(this);
    for (RibbonPanel *panel : panels()) {
        if (!panel->isCollapsed())
            continue;
        QMenu *sub = m_overflowMenu->addMenu(panel->title());
        sub->addActions(panel->overflowActions(sub));
    }
    connect(m_overflowMenu, &QMenu::aboutToHide, this, [this] {
        // Queued: the menu is still inside its own hide handling here.
        QTimer::singleShot(0, this, [this] {
            if (m_overflowRebuildPending)
                rebuildOverflowMenu();
        });
    });
}

void RibbonPage::showOverflowMenu()
{
    if (!m_overflowActive || !m_overflowMenu || m_overflowMenu->actions().isEmpty())
        return;
    const QPoint local(m_overflowButton->width() - m_overflowMenu->sizeHint().width(), m_overflowButton->height());
    m_overflowMenu->popup(m_overflowButton->mapToGlobal(local));
}

void RibbonPage::retranslate()
{
    m_overflowButton->setToolTip(tr("更多"));
    m_overflowButton->setAccessibleName(tr("更多"));
}

void RibbonPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_overflowButton) {
        retranslate();
        // The captions change width without the page changing size: fit the panels again once every
        // command has its new text, whether the page is shown or not.
        m_fittedWidth = -1;
        requestRefit();
    }
    QWidget::changeEvent(event);
}

bool RibbonPage::event(QEvent *event)
{
    // A panel whose content changed size (items added, a caption retitled) asks for a new layout
    // without the page changing size: fit the panels again when what they need has changed.
    // The separators between panels are the page's own drawing: they move with the panels.
    if (event->type() == QEvent::LayoutRequest) {
        update();
        if (!m_fitting)
            requestRefit();
    }
    return QWidget::event(event);
}

void RibbonPage::requestRefit()
{
    if (m_refitPending)
        return;
    m_refitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refitPending = false;
        if (requiredWidth() != m_fittedWidth)
            updateOverflow();
    });
}

void RibbonPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOverflow();
}

void RibbonPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Midlight));
    for (RibbonPanel *panel : panels()) {
        if (!panel->isVisible())
            continue;
        const QRect g = panel->geometry();
        const int x = g.right() + 1 + m_metrics.panelSpacing / 2;
        if (x >= width())
            continue;
        const int y1 = g.top() + 6;
        const int y2 = g.top() + g.height() - 5 - panel->titleHeight();
        if (y2 > y1)
            p.drawLine(x, y1, x, y2);
    }
}

} // namespace fenribbon::ui
