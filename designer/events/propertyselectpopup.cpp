/*
 * Lets the user pick a widget property, or a method or meta field of a variable, from a searchable
 * pop-up. Either constructor turns its source into the same PropertyChoice entries and then calls
 * build(), so everything after that point is shared. fill() writes the entries that pass the
 * exclusion list and the search text into the list, keeping their fields in user roles, and
 * onCurrentRowChanged() reads the roles back into m_choice. The static selectProperty functions
 * run the dialog and return that choice, or an empty one when it was not accepted.
 */
#include "events/propertyselectpopup.h"

#include "events/eventselectpopup.h"
#include "foundation/prompts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// One character from the CJK Unified Ideographs block or its Extension A is enough, so "LED亮度"
// counts as Chinese. Ideographs stored as surrogate pairs fall outside both ranges.
bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
            return true;
    }
    return false;
}

// The label is translated here, once, so callers must pass a literal marked with QT_TRANSLATE_NOOP
// for this context. The value is what the choice proposes for the new action.
PropertyChoice method(const QString &key, const char *label, const QString &type, const QVariant &value)
{
    PropertyChoice c;
    c.key = key;
    c.label = QCoreApplication::translate("PropertySelectPopup", label);
    c.type = type;
    c.value = value;
    c.isVariableAction = true;
    return c;
}

QString shortTypeName(const QString &type)
{
    if (type == QLatin1String("boolean"))
        return PropertySelectPopup::tr("布尔");
    if (type == QLatin1String("number"))
        return PropertySelectPopup::tr("数值");
    if (type == QLatin1String("color"))
        return PropertySelectPopup::tr("颜色");
    if (type == QLatin1String("enum"))
        return PropertySelectPopup::tr("枚举");
    // Not only strings end here: an empty or unlisted type is shown as text too.
    return PropertySelectPopup::tr("文本");
}
} // namespace

PropertySelectPopup::PropertySelectPopup(const QList<PropertyMeta> &properties, const QStringList &excludedKeys,
                                         QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_excluded(excludedKeys)
{
    // Read-only and hidden properties do not become entries at all, whereas excluded keys are
    // stored and left out later by fill().
    for (const PropertyMeta &p : properties) {
        if (p.readOnly || p.hidden)
            continue;
        PropertyChoice c;
        c.key = p.name;
        // A label with Chinese text is kept. Otherwise it is dropped in favour of the table entry
        // for the property's name, or the bare name if the table has none.
        c.label = hasChinese(p.label) ? p.label : propertyDisplayName(p);
        c.type = p.type;
        c.group = p.group;
        c.value = p.defaultValue;
        m_entries.append(c);
    }
    build();
}

PropertySelectPopup::PropertySelectPopup(const DataVariable &variable, const QStringList &excludedKeys, QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_excluded(excludedKeys)
{
    // A variable without a type is treated as a string and gets the string methods.
    const QString type = variable.type.isEmpty() ? QStringLiteral("string") : variable.type;
    const QString s = QStringLiteral("string"), n = QStringLiteral("number"), empty;
    // The language variable is offered set and cycle only, with cycle preset to "en,zh_CN". Append
    // and clear would leave text that is no language code.
    const bool language = variable.name == QLatin1String("$currentLanguage");
    if (type == s) {
        m_entries.append(method("set", QT_TRANSLATE_NOOP("PropertySelectPopup", "设置值 (set)"), s, empty));
        m_entries.append(method("cycle", QT_TRANSLATE_NOOP("PropertySelectPopup", "轮转值 (cycle)  — 如: en,zh_CN"), s,
                                language ? QStringLiteral("en,zh_CN") : empty));
        if (!language) {
            m_entries.append(method("append", QT_TRANSLATE_NOOP("PropertySelectPopup", "追加文本 (append)"), s, empty));
            m_entries.append(method("clear", QT_TRANSLATE_NOOP("PropertySelectPopup", "清空 (clear)"), s, empty));
        }
    } else if (type == n) {
        // set proposes 0, while increment and decrement propose a step of 1. reset takes no
        // number, so it carries the string type and an empty value, as the boolean methods below
        // do.
        m_entries.append(method("set", QT_TRANSLATE_NOOP("PropertySelectPopup", "设置值 (set)"), n, 0));
        m_entries.append(method("increment", QT_TRANSLATE_NOOP("PropertySelectPopup", "递增 (increment)"), n, 1));
        m_entries.append(method("decrement", QT_TRANSLATE_NOOP("PropertySelectPopup", "递减 (decrement)"), n, 1));
        m_entries.append(method("reset", QT_TRANSLATE_NOOP("PropertySelectPopup", "重置为默认值 (reset)"), s, empty));
    } else if (type == QLatin1String("boolean")) {
        m_entries.append(method("toggle", QT_TRANSLATE_NOOP("PropertySelectPopup", "切换 (toggle)"), s, empty));
        m_entries.append(method("set_true", QT_TRANSLATE_NOOP("PropertySelectPopup", "设为 true"), s, empty));
        m_entries.append(method("set_false", QT_TRANSLATE_NOOP("PropertySelectPopup", "设为 false"), s, empty));
    } else {
        // Other types get set alone and keep their own type, so a color variable yields a choice
        // of type "color".
        m_entries.append(method("set", QT_TRANSLATE_NOOP("PropertySelectPopup", "设置值 (set)"), type, empty));
    }
    for (const VariableMetaField &f : variable.metaFields) {
        // An empty key means that nothing was chosen, so a field without a name could not be told
        // from a cancel.
        if (f.name.isEmpty())
            continue;
        PropertyChoice c;
        // The filled metaField tells this entry from a method, since both have isVariableAction
        // set. Its value stays an invalid QVariant, as the field supplies no default.
        c.key = c.label = c.metaField = f.name;
        c.type = f.type;
        c.isVariableAction = true;
        m_entries.append(c);
    }
    // Must come last: build() ends by filling the list from m_entries.
    build();
}

PropertySelectPopup::~PropertySelectPopup() = default;

void PropertySelectPopup::build()
{
    resize(320, 380);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);
    auto *title = new QLabel(tr("选择属性"), this);
    title->setStyleSheet(
        QStringLiteral("font-weight:bold; padding:4px; background:#2c3e50; color:#ecf0f1; border-radius:3px;"));
    v->addWidget(title);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("搜索属性..."));
    m_search->setClearButtonEnabled(true);
    v->addWidget(m_search);
    m_list = new QListWidget(this);
    m_list->setAlternatingRowColors(true);
    v->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("确定"));
    // OK stays disabled until a selectable row becomes current.
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    v->addWidget(buttons);
    // Connected before the fill below, which depends on currentRowChanged to record the
    // preselected entry and enable OK.
    connect(m_search, &QLineEdit::textChanged, this, &PropertySelectPopup::fill);
    connect(m_list, &QListWidget::currentRowChanged, this, &PropertySelectPopup::onCurrentRowChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill(QString());
}

// Works from the name alone and ignores the property's label; the constructor decides when the
// label takes precedence.
QString PropertySelectPopup::propertyDisplayName(const PropertyMeta &property)
{
    const auto &table = propertyDisplayNames();
    const auto it = table.constFind(property.name);
    return it == table.constEnd() ? property.name : QCoreApplication::translate("PropertySelectPopup", it.value());
}

void PropertySelectPopup::fill(const QString &text)
{
    m_list->clear();
    // Reset before filtering, so a search without hits leaves an empty choice instead of the
    // previous one.
    m_choice = PropertyChoice();
    m_ok->setEnabled(false);
    const QString f = text.trimmed().toLower();
    // Remembers the last header written. Entries of a group share a header only while no other
    // named group comes between them: A, A, B, A gives the headers A, B, A. An entry without a
    // group does not reset it.
    QString group;
    int first = -1;
    for (const PropertyChoice &c : m_entries) {
        // Keys are compared exactly, and for a variable they cover method names and meta field
        // names alike.
        if (m_excluded.contains(c.key))
            continue;
        if (!f.isEmpty() && !c.label.toLower().contains(f) && !c.key.toLower().contains(f))
            continue;
        // Reached only for an entry that passed both filters, so a group without hits shows no
        // header.
        if (!c.group.isEmpty() && c.group != group) {
            auto *header = new QListWidgetItem(QStringLiteral("── %1 ──").arg(c.group), m_list);
            // Without flags the header cannot be selected, and onCurrentRowChanged() uses this to
            // tell it from an entry.
            header->setFlags(Qt::NoItemFlags);
            header->setForeground(QColor(QStringLiteral("#888")));
            group = c.group;
        }
        // The type suffix belongs to the visible text only; the plain label goes into a role so
        // that the result does not contain it. The two-argument arg() fills both places in one
        // pass, so a "%2" inside a label stays as it is.
        auto *item = new QListWidgetItem(QStringLiteral("%1  [%2]").arg(c.label, shortTypeName(c.type)), m_list);
        item->setData(Qt::UserRole, c.key);
        item->setData(Qt::UserRole + 1, c.label);
        item->setData(Qt::UserRole + 2, c.type);
        item->setData(Qt::UserRole + 3, c.value);
        item->setData(Qt::UserRole + 4, c.isVariableAction);
        item->setData(Qt::UserRole + 5, c.metaField);
        // Holds the row of the first real entry. If a header occupies row 0, the entry after it
        // makes the count 2, and first becomes 1.
        if (first < 0)
            first = m_list->count() - 1;
    }
    // Selecting the row triggers onCurrentRowChanged(), which sets the choice; with no entries
    // left, OK stays disabled.
    if (first >= 0)
        m_list->setCurrentRow(first);
}

void PropertySelectPopup::onCurrentRowChanged(int row)
{
    QListWidgetItem *item = row < 0 ? nullptr : m_list->item(row);
    // Cleared before the test, so moving to a header or to no row discards the earlier choice.
    m_choice = PropertyChoice();
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) {
        m_ok->setEnabled(false);
        return;
    }
    // The role numbers must stay in step with those in fill(). The value is taken as a QVariant,
    // which preserves its type: a number default stays a number.
    m_choice.key = item->data(Qt::UserRole).toString();
    m_choice.label = item->data(Qt::UserRole + 1).toString();
    m_choice.type = item->data(Qt::UserRole + 2).toString();
    m_choice.value = item->data(Qt::UserRole + 3);
    m_choice.isVariableAction = item->data(Qt::UserRole + 4).toBool();
    m_choice.metaField = item->data(Qt::UserRole + 5).toString();
    m_ok->setEnabled(true);
}

PropertyChoice PropertySelectPopup::selectProperty(const QPoint &globalPos, const QList<PropertyMeta> &properties,
                                                   const QStringList &excludedKeys, QWidget *parent)
{
    PropertySelectPopup popup(properties, excludedKeys, parent);
    // The size has to be final before the position is worked out from it.
    popup.adjustSize();
    popup.move(popupPosition(globalPos, popup.size()));
    // The first entry is preselected, so currentChoice() may be filled even after a cancel; only
    // an accepted dialog passes it on.
    return Prompts::execDialog(&popup) == QDialog::Accepted ? popup.currentChoice() : PropertyChoice();
}

PropertyChoice PropertySelectPopup::selectProperty(const QPoint &globalPos, const DataVariable &variable,
                                                   const QStringList &excludedKeys, QWidget *parent)
{
    // Differs from the overload above only in the constructor used, so the result comes from the
    // variable's methods and meta fields and has isVariableAction set.
    PropertySelectPopup popup(variable, excludedKeys, parent);
    popup.adjustSize();
    popup.move(popupPosition(globalPos, popup.size()));
    return Prompts::execDialog(&popup) == QDialog::Accepted ? popup.currentChoice() : PropertyChoice();
}
