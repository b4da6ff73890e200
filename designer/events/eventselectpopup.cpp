/*
 * Lets the user pick one trigger event from a searchable pop-up, and supplies the event naming,
 * event listing and pop-up placement it relies on. The constructor builds the controls and fills
 * the list; a change of the search text refills it, and a change of the current row rewrites
 * m_chosen. Data runs from the widget's metadata to events, from events to list items that keep
 * name and description in user roles, and from the current item to m_chosen. The static
 * selectEvent places and runs the dialog, then returns that choice, or an empty record when it was
 * not accepted.
 */
#include "events/eventselectpopup.h"

#include "foundation/prompts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Lookups are exact, case included: "Clicked" is found, "clicked" is not. The texts are only
// marked for extraction here and translated when looked up, so they follow the translator
// installed at that moment.
const QHash<QString, const char *> eventTypeDisplayNames = {
    {QStringLiteral("Clicked"), QT_TRANSLATE_NOOP("EventSelectPopup", "点击")},
    {QStringLiteral("Long Pressed"), QT_TRANSLATE_NOOP("EventSelectPopup", "长按")},
    {QStringLiteral("Pressed"), QT_TRANSLATE_NOOP("EventSelectPopup", "按下")},
    {QStringLiteral("Released"), QT_TRANSLATE_NOOP("EventSelectPopup", "释放")},
    {QStringLiteral("Value_changed"), QT_TRANSLATE_NOOP("EventSelectPopup", "值改变")},
    {QStringLiteral("State_changed"), QT_TRANSLATE_NOOP("EventSelectPopup", "状态改变")},
    {QStringLiteral("Updated"), QT_TRANSLATE_NOOP("EventSelectPopup", "更新")},
    {QStringLiteral("Toggled"), QT_TRANSLATE_NOOP("EventSelectPopup", "切换")},
    {QStringLiteral("Angle Changed"), QT_TRANSLATE_NOOP("EventSelectPopup", "角度变更")},
    {QStringLiteral("Custom Value Input"), QT_TRANSLATE_NOOP("EventSelectPopup", "自定义值输入")},
    {QStringLiteral("Reach Min"), QT_TRANSLATE_NOOP("EventSelectPopup", "到达最小值")},
    {QStringLiteral("Reach Max"), QT_TRANSLATE_NOOP("EventSelectPopup", "到达最大值")},
    {QStringLiteral("focused"), QT_TRANSLATE_NOOP("EventSelectPopup", "获得焦点")},
    {QStringLiteral("defocused"), QT_TRANSLATE_NOOP("EventSelectPopup", "失去焦点")},
    {QStringLiteral("submit(Enter)"), QT_TRANSLATE_NOOP("EventSelectPopup", "回车提交")},
    {QStringLiteral("Write"), QT_TRANSLATE_NOOP("EventSelectPopup", "写入")}};

QString eventDisplayName(const WidgetEventMeta &event)
{
    const QString d = event.label.isEmpty() ? event.name : event.label;
    // The name is tried before the label. For name "value_changed" with label "Value_changed" the
    // first lookup misses because of the case and the second one finds the entry.
    auto it = eventTypeDisplayNames.constFind(event.name);
    if (it == eventTypeDisplayNames.constEnd())
        it = eventTypeDisplayNames.constFind(d);
    return it != eventTypeDisplayNames.constEnd() ? QCoreApplication::translate("EventSelectPopup", it.value()) : d;
}

QList<WidgetEventMeta> availableWidgetEvents(const WidgetMeta &meta)
{
    // One declared event is enough to make the event names and event properties below irrelevant.
    if (!meta.events.isEmpty())
        return meta.events;
    QList<WidgetEventMeta> out;
    // Searches what has been collected so far. With the event name "Clicked" and properties
    // announcing "Clicked", "Updated" and "Updated", the result is Clicked, Updated.
    auto has = [&out](const QString &name) {
        for (const WidgetEventMeta &e : out)
            if (e.name == name)
                return true;
        return false;
    };
    for (const QString &n : meta.eventNames) {
        WidgetEventMeta e;
        e.name = e.label = n;
        out.append(e);
    }
    for (const PropertyMeta &p : meta.eventProperties) {
        if (p.event.isEmpty() || has(p.event))
            continue;
        WidgetEventMeta e;
        e.name = e.label = p.event;
        e.description = p.description;
        out.append(e);
    }
    return out;
}

QPoint popupPosition(const QPoint &globalPos, const QSize &size)
{
    // screenAt gives null for a point on no screen, so the primary screen stands in. Without any
    // screen the huge rectangle keeps the right and bottom limits out of play.
    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // Horizontally the pop-up flips to the other side of the point, vertically it is pushed up. On
    // an area from 0 to 1919, a width of 300 at x = 1800 gives 1804 + 300 = 2104, so x becomes
    // 1800 - 300 - 4 = 1496.
    int x = globalPos.x() + 4;
    int y = globalPos.y();
    if (x + size.width() > area.right())
        x = globalPos.x() - size.width() - 4;
    if (y + size.height() > area.bottom())
        y = area.bottom() - size.height();
    // The left and top limits are applied last, so a pop-up larger than the area still shows its
    // top left corner.
    return QPoint(qMax(x, area.left()), qMax(y, area.top()));
}

EventSelectPopup::EventSelectPopup(const WidgetMeta &meta, const QStringList &boundEvents, QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_meta(meta), m_bound(boundEvents)
{
    setWindowTitle(tr("选择事件"));
    resize(300, 320);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);
    auto *head = new QLabel(tr("选择触发事件"), this);
    head->setStyleSheet(
        QStringLiteral("font-weight:bold; padding:4px; background:#2c3e50; color:#ecf0f1; border-radius:3px;"));
    v->addWidget(head);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("搜索事件..."));
    m_search->setClearButtonEnabled(true);
    v->addWidget(m_search);
    m_list = new QListWidget(this);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    v->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    v->addWidget(buttons);
    // The connections must precede the first rebuildList call: that call selects row 0, and it is
    // the resulting currentRowChanged that sets the choice and enables OK.
    connect(m_search, &QLineEdit::textChanged, this, &EventSelectPopup::rebuildList);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, &EventSelectPopup::onCurrentRowChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rebuildList(QString());
}

void EventSelectPopup::rebuildList(const QString &text)
{
    m_list->clear();
    // Dropping the old choice first means that a search without hits leaves an empty record and a
    // disabled OK button.
    m_chosen = WidgetEventMeta();
    m_ok->setEnabled(false);
    const QString f = text.trimmed().toLower();
    for (const WidgetEventMeta &e : availableWidgetEvents(m_meta)) {
        const QString d = e.label.isEmpty() ? e.name : e.label;
        const QString shown = eventDisplayName(e);
        // The filter looks in the untranslated label and in the name, ignoring case, not in the
        // text shown.
        if (!f.isEmpty() && !d.toLower().contains(f) && !e.name.toLower().contains(f))
            continue;
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // deletes it.
        auto *item = new QListWidgetItem(shown, m_list);
        const bool bound = m_bound.contains(e.name);
        item->setData(Qt::UserRole, e.name);
        item->setData(Qt::UserRole + 1, e.description);
        item->setData(Qt::UserRole + 2, bound);
        if (!e.description.isEmpty())
            item->setToolTip(e.description);
        // Bound events stay selectable, because more targets can be added to them. The tooltip set
        // above is replaced, hence the description is appended again.
        if (bound) {
            item->setForeground(QColor(QStringLiteral("#7fb3d3")));
            item->setToolTip(tr("已有绑定（可继续追加目标）") +
                             (e.description.isEmpty() ? QString() : QStringLiteral("\n") + e.description));
        }
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void EventSelectPopup::onCurrentRowChanged(int row)
{
    // The row is -1 when the list has no current item, for example after clear().
    QListWidgetItem *item = row < 0 ? nullptr : m_list->item(row);
    if (!item) {
        m_chosen = WidgetEventMeta();
        m_ok->setEnabled(false);
        return;
    }
    // Rebuilt from the item's roles, which must match those written in rebuildList. The name
    // identifies the event; the label is display text and changes with the language.
    m_chosen = WidgetEventMeta();
    m_chosen.name = item->data(Qt::UserRole).toString();
    m_chosen.label = item->text();
    m_chosen.description = item->data(Qt::UserRole + 1).toString();
    m_ok->setEnabled(true);
}

WidgetEventMeta EventSelectPopup::selectEvent(const QPoint &globalPos, const WidgetMeta &meta, const QStringList &bound,
                                              QWidget *parent)
{
    EventSelectPopup popup(meta, bound, parent);
    // The size must be settled before popupPosition uses it to test the screen edges.
    popup.adjustSize();
    popup.move(popupPosition(globalPos, popup.size()));
    // The first row is chosen as soon as the list is filled, so chosenEvent() can hold an event
    // even after a cancel; the dialog result has to be checked first.
    if (Prompts::execDialog(&popup) != QDialog::Accepted)
        return {};
    return popup.chosenEvent();
}
