/*
 * Shows one entry of the project as a small clickable card whose labels are built late. The
 * constructor just stores the data and fixes the size, so a layout can place the card while it is
 * still empty. The first polish, or a call to a label getter, runs ensureContents, which builds a
 * row or a tile from the stored title and icon. Selection and hover are flags that paintEvent
 * reads, so they work before the labels exist; the title colour needs a label and is applied again
 * once there is one.
 */
#include "docks/projectitemcard.h"

#include "docks/dockstyle.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>

ProjectItemCard::ProjectItemCard(int kind, const QString &title, const QIcon &icon, const QString &itemId,
                                 const QVariantMap &itemData, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_title(title), m_itemId(itemId), m_itemData(itemData), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    // The smaller icon must be set before the labels are built: a row's icon label is then 18 + 4
    // = 22 pixels high and fits the 36-pixel card.
    if (m_kind == 2)
        m_iconSize = 18;
    setFixedSize(sizeForKind(m_kind));
}

QLabel *ProjectItemCard::iconLabel() const
{
    const_cast<ProjectItemCard *>(this)->ensureContents();
    return m_iconLabel;
}

QLabel *ProjectItemCard::titleLabel() const
{
    const_cast<ProjectItemCard *>(this)->ensureContents();
    return m_titleLabel;
}

void ProjectItemCard::ensureContents()
{
    // The icon label doubles as the built mark, since both builders set it. Without this return a
    // second call would make a second pair of labels.
    if (m_iconLabel)
        return;
    if (m_kind == 2)
        buildRowLayout();
    else
        buildTileLayout();
    if (m_titleColoured)
        applyTitleColour();
}

bool ProjectItemCard::event(QEvent *event)
{
    // Polished once, when first shown; the labels made here are polished and shown with it.
    if (event->type() == QEvent::Polish)
        ensureContents();
    // Every new widget asks to be polished on the next pass of the event loop; a card in a folded
    // section waits until it is shown, which polishes it anyway.
    if (event->type() == QEvent::PolishRequest && !isVisible())
        return true;
    return QFrame::event(event);
}

void ProjectItemCard::buildTileLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignCenter);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(m_iconSize + 8, m_iconSize + 8);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    if (m_icon.isNull())
        m_iconLabel->setText(QStringLiteral("?"));
    else
        m_iconLabel->setPixmap(m_icon.pixmap(m_iconSize, m_iconSize));
    layout->addWidget(m_iconLabel, 0, Qt::AlignHCenter);

    m_titleLabel = new QLabel(m_title, this);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
    QFont font = m_titleLabel->font();
    font.setPointSize(8);
    m_titleLabel->setFont(font);
    m_titleLabel->setMaximumHeight(28);
    layout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
}

void ProjectItemCard::buildRowLayout()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(m_iconSize + 4, m_iconSize + 4);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    if (m_icon.isNull())
        m_iconLabel->setText(QStringLiteral("?"));
    else
        m_iconLabel->setPixmap(m_icon.pixmap(m_iconSize, m_iconSize));
    layout->addWidget(m_iconLabel, 0);

    m_titleLabel = new QLabel(m_title, this);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = m_titleLabel->font();
    font.setPointSize(8);
    m_titleLabel->setFont(font);
    layout->addWidget(m_titleLabel, 1);
}

void ProjectItemCard::setSelected(bool on)
{
    if (m_selected == on)
        return;
    m_selected = on;
    update();
    applyTitleColour();
}

void ProjectItemCard::applyTitleColour()
{
    // Recorded even while the labels are missing, so ensureContents knows to colour a title built
    // later.
    m_titleColoured = true;
    applyCardTitleColour(m_titleLabel, m_selected);
}

void ProjectItemCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(this);
    QFrame::mousePressEvent(event);
}

void ProjectItemCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler passes a double-click on to mousePressEvent, so a left double-click emits
    // clicked again before doubleClicked.
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

void ProjectItemCard::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void ProjectItemCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QFrame::leaveEvent(event);
}

void ProjectItemCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    paintCardState(this, m_selected, m_hovered, 6);
}

void ProjectItemCard::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(this, event->globalPos());
    // An accepted event stops here; otherwise it would go on to the parent widget, which may open
    // a menu of its own.
    event->accept();
}
