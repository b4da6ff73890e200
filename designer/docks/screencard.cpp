/*
 * Draws one page of the project as a small card, either an icon above its name or a compact row,
 * and reports clicks, double clicks, context menus and drags to its owner through signals. The
 * card works on its own copy of the page data, from which it derives the group, the icon and the
 * drag payload. Changing the display mode discards the labels and layout and builds them again,
 * while selection and hover live in flags that the painting reads. A left press records the
 * position from which a later move decides whether a drag begins.
 */
#include "docks/screencard.h"

#include "docks/dockstyle.h"
#include "docks/widgeticons.h"
#include "widgetlib/screentyperegistry.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDrag>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace
{
const QString kGlobalWidgetType = QStringLiteral("global_widget");

ScreenCard::DragRunner &dragRunner()
{
    // One runner shared by all cards, created on first use. It starts empty, and startDrag() then
    // runs the normal drag; setting an empty runner returns to that.
    static ScreenCard::DragRunner runner;
    return runner;
}
// The page's type; unregistered types are normal screens, looked up without the registry's warning,
// which a rebuild would repeat for every card.
ScreenTypeInfo resolvedType(const QString &screenType)
{
    const ScreenTypeRegistry &registry = ScreenTypeRegistry::instance();
    return registry.contains(screenType) ? registry.info(screenType) : ScreenTypeRegistry::normalType();
}
} // namespace

QString screenGroupKey(const ScreenData &screen)
{
    // The order decides: the global widget type is settled before the registry is asked, and a
    // type flagged both as status bar and as having its own canvas counts as a status bar.
    if (screen.screenType == kGlobalWidgetType)
        return QStringLiteral("global_widgets");
    const ScreenTypeInfo info = resolvedType(screen.screenType);
    if (info.isStatusBar)
        return QStringLiteral("status_bars");
    if (info.hasIndependentCanvas)
        return QStringLiteral("notification_panels");
    return QStringLiteral("screens");
}

ScreenCard::ScreenCard(const ScreenData &screen, QWidget *parent) : QFrame(parent), m_screen(screen)
{
    setCursor(Qt::ArrowCursor);
    setAcceptDrops(false);
    setToolTip(m_screen.name);
    setFixedSize(80, 72);
    buildTileLayout();
}

QString ScreenCard::groupType() const
{
    return screenGroupKey(m_screen);
}

QString ScreenCard::typeIconName() const
{
    // Global widgets and status bars share the bars; the icon follows the group.
    const QString group = groupType();
    if (group == QLatin1String("notification_panels"))
        return QStringLiteral("bell.svg");
    if (group == QLatin1String("screens"))
        return QStringLiteral("file-lines.svg");
    return QStringLiteral("bars.svg");
}

QPixmap ScreenCard::typeIcon() const
{
    return loadWidgetIcon(typeIconName(), 32);
}

void ScreenCard::setIconPixmap(int size)
{
    const QPixmap icon = typeIcon();
    // A missing icon shows a question mark, so the card keeps its shape. The label must already
    // exist, so both layout builders create it before calling this.
    if (icon.isNull())
        m_iconLabel->setText(QStringLiteral("?"));
    else
        m_iconLabel->setPixmap(icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ScreenCard::buildTileLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignCenter);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(40, 40);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    setIconPixmap(32);
    layout->addWidget(m_iconLabel, 0, Qt::AlignHCenter);

    m_nameLabel = new QLabel(m_screen.name, this);
    m_nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nameLabel->setWordWrap(true);
    QFont font = m_nameLabel->font();
    font.setPointSize(8);
    m_nameLabel->setFont(font);
    m_nameLabel->setMaximumHeight(28);
    layout->addWidget(m_nameLabel, 0, Qt::AlignHCenter);
    applyNameColour();
}

void ScreenCard::buildRowLayout()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 8, 2);
    layout->setSpacing(6);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(28, 28);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    setIconPixmap(20);
    layout->addWidget(m_iconLabel, 0);

    m_nameLabel = new QLabel(m_screen.name, this);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = m_nameLabel->font();
    font.setPointSize(8);
    m_nameLabel->setFont(font);
    layout->addWidget(m_nameLabel, 1);
    applyNameColour();
}

void ScreenCard::setDisplayMode(int mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    // The old layout has to be deleted before a builder runs, because Qt does not install a second
    // layout on a widget that still has one. Deleting a layout leaves its widgets alive, so the
    // labels are deleted separately; the pointers are cleared so nothing reaches them in between.
    delete m_iconLabel;
    delete m_nameLabel;
    m_iconLabel = nullptr;
    m_nameLabel = nullptr;
    if (QLayout *old = layout()) {
        while (QLayoutItem *item = old->takeAt(0))
            delete item;
        delete old;
    }
    if (m_displayMode == 1) {
        // Separate limits replace the tile's fixed 80 by 72: the height stays at 36, while the
        // width may grow from 60 to fill a list.
        setMinimumSize(60, 36);
        setMaximumSize(QWIDGETSIZE_MAX, 36);
        buildRowLayout();
    } else {
        setFixedSize(80, 72);
        buildTileLayout();
    }
    update();
}

void ScreenCard::setDraggable(bool on)
{
    m_draggable = on;
    setCursor(on ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ScreenCard::setSelected(bool on)
{
    if (m_selected == on)
        return;
    m_selected = on;
    update();
    applyNameColour();
}

void ScreenCard::applyNameColour()
{
    // Both layout builders call this as well, since a new name label knows nothing of the
    // selection; a selected card therefore keeps its title colour across a change of display mode.
    applyCardTitleColour(m_nameLabel, m_selected);
}

void ScreenCard::setName(const QString &name)
{
    // Only the card's copy is renamed, not the project. Keeping the copy current matters because a
    // later change of display mode builds the new label from it.
    m_screen.name = name;
    if (m_nameLabel)
        m_nameLabel->setText(name);
    setToolTip(name);
}

QByteArray ScreenCard::dragPayload() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("screenId"), m_screen.id);
    obj.insert(QStringLiteral("screenType"), m_screen.screenType);
    obj.insert(QStringLiteral("groupType"), groupType());
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

void ScreenCard::setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

void ScreenCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The position serves the drag threshold and also the hot spot, which keeps the picture
        // under the pointer where the card was gripped. clicked is sent on the press, so the owner
        // hears of it before any drag starts.
        m_pressPos = event->position().toPoint();
        if (m_draggable)
            setCursor(Qt::ClosedHandCursor);
        emit clicked(this);
    }
    QFrame::mousePressEvent(event);
}

void ScreenCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
    // Qt's default handler passes the event on to mousePressEvent(), so a left double click gives
    // clicked, doubleClicked and clicked again. Slots on clicked must tolerate the repeat.
    QFrame::mouseDoubleClickEvent(event);
}

void ScreenCard::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_draggable || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = event->position().toPoint() - m_pressPos;
    // The distance is the sum of both axes: a move of 3 and 2 gives 5 and is still a click, while
    // 3 and 3 gives 6 and starts the drag.
    if (delta.manhattanLength() > 5)
        startDrag();
}

void ScreenCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press without a drag would otherwise leave the closed hand until the next drag.
    if (m_draggable && event->button() == Qt::LeftButton)
        setCursor(Qt::OpenHandCursor);
    QFrame::mouseReleaseEvent(event);
}

void ScreenCard::startDrag()
{
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimeType), dragPayload());

    QPixmap picture = grab();
    {
        QPainter painter(&picture);
        // This mode keeps the picture and multiplies its opacity by that of the fill, so only the
        // alpha of 180 matters: 180 of 255 leaves about 71 percent. The inner block ends the
        // painter before the picture is handed to the drag.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(255, 255, 255, 180));
    }
    drag->setPixmap(picture);
    drag->setMimeData(mime);
    drag->setHotSpot(m_pressPos);
    emit dragStarted(this);

    // A drop can make the dock rebuild, which schedules this card for deletion; the deletion waits
    // for the event loop, but the guard keeps this frame safe should a runner spin one.
    QPointer<ScreenCard> self(this);
    if (dragRunner())
        dragRunner()(this, drag);
    else
        drag->exec(Qt::MoveAction);
    if (!self)
        return;
    // The release that ends a drag goes to the drag and not to the card, so mouseReleaseEvent()
    // cannot be relied on to restore the open hand.
    setCursor(Qt::OpenHandCursor);
}

void ScreenCard::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void ScreenCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QFrame::leaveEvent(event);
}

void ScreenCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    paintCardState(this, m_selected, m_hovered, m_displayMode == 1 ? 4 : 6);
}

void ScreenCard::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(this, event->globalPos());
    // Accepting stops Qt from offering the event to the parent widget, which could otherwise open
    // a second menu for the same click.
    event->accept();
}
