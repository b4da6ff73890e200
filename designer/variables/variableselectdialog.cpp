/*
 * Shows variables as a grouped, searchable tree and turns the chosen item into a reference such as
 * "$speed" or "$speed.unit". populate() builds the tree and stores kind, names and reference in
 * item data; filtering, selection and the context menu then work from that data and not from the
 * display text. setSelection() is the one place that changes the result, and it keeps the OK
 * button in step. Deleting gateway variables asks for confirmation, signals the owner and then
 * rebuilds the tree from the dialog's own copy of the list.
 */
#include "variables/variableselectdialog.h"

#include "foundation/prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace
{
// This text is compared with the group stored in a variable, so it is a key as well as a caption.
// Changing or translating it here would stop groupLabel() from recognising those groups.
const char kBoundGatewayGroup[] = "已绑定的网关变量";

QString withoutDollar(const QString &name)
{
    return name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
}

int kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, VariableSelectDialog::KindRole).toInt() : -1;
}

// An item hidden by the search cannot be chosen even if it is still current, and groups fail both
// the flag and the kind test.
bool choosable(const QTreeWidgetItem *item)
{
    const int kind = kindOf(item);
    return item && !item->isHidden() && (item->flags() & Qt::ItemIsSelectable) &&
           (kind == VariableSelectDialog::VariableItem || kind == VariableSelectDialog::MetaFieldItem);
}

// Visible variables below item; groups without any are hidden.
int countVisible(QTreeWidgetItem *item, const QString &needle, int &groups)
{
    // The needle must already be trimmed and in lower case. A variable matches by name or
    // description; its meta field items are shown or hidden with it and are not searched by their
    // own names.
    if (kindOf(item) == VariableSelectDialog::VariableItem) {
        const QString name = item->data(0, VariableSelectDialog::NameRole).toString().toLower();
        const QString description = item->data(0, VariableSelectDialog::DescriptionRole).toString().toLower();
        const bool visible = needle.isEmpty() || name.contains(needle) || description.contains(needle);
        item->setHidden(!visible);
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setHidden(!visible);
        if (visible)
            item->setExpanded(true);
        return visible ? 1 : 0;
    }
    int sum = 0;
    for (int i = 0; i < item->childCount(); ++i)
        sum += countVisible(item->child(i), needle, groups);
    // A group lives by the variables below it, and nested groups count one each: a single hit
    // inside "Plant.Line1" gives one variable and two groups. This agrees with populate(), which
    // counts one group per path.
    item->setHidden(sum == 0);
    if (sum > 0) {
        ++groups;
        item->setExpanded(true);
    }
    return sum;
}
} // namespace

VariableSelectDialog::VariableSelectDialog(const QList<DataVariable> &variables, const QString &currentReference,
                                           QWidget *parent)
    : QDialog(parent), m_variables(variables)
{
    setModal(true);
    setFont(QApplication::font());
    resize(660, 580);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *searchRow = new QHBoxLayout;
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("variableSearchEdit"));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchButton = new QPushButton(this);
    m_searchButton->setObjectName(QStringLiteral("variableSearchButton"));
    searchRow->addWidget(m_searchEdit, 1);
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("variableTree"));
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setAlternatingRowColors(true);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setAnimated(true);
    m_tree->setIndentation(20);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_tree, 1);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("variableCountLabel"));
    m_countLabel->setProperty("fenRole", QStringLiteral("muted"));
    layout->addWidget(m_countLabel);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = box->button(QDialogButtonBox::Ok);
    m_cancelButton = box->button(QDialogButtonBox::Cancel);
    m_okButton->setEnabled(false);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &VariableSelectDialog::onSearch);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &VariableSelectDialog::onSearch);
    connect(m_searchButton, &QPushButton::clicked, this, &VariableSelectDialog::onSearch);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &VariableSelectDialog::onVariableSelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &VariableSelectDialog::onItemDoubleClicked);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &VariableSelectDialog::onContextMenu);

    retranslate();
    // Comes last because it writes to the tree, the count label and the OK button, and it reads
    // translated type and group names.
    populate(m_variables, currentReference);
}

void VariableSelectDialog::retranslate()
{
    setWindowTitle(tr("选择网络变量"));
    m_searchEdit->setPlaceholderText(tr("搜索变量名或描述..."));
    m_searchButton->setText(tr("搜索"));
    m_okButton->setText(tr("确定"));
    m_cancelButton->setText(tr("取消"));
}

void VariableSelectDialog::changeEvent(QEvent *event)
{
    // Group captions, type names and the count are translated text inside the tree, so a language
    // change needs a rebuild and not just new button texts. Search text and selection are copied
    // first, as populate() resets the selection.
    if (event->type() == QEvent::LanguageChange && m_tree) {
        const QString search = m_searchEdit->text();
        const QString selection = m_selection;
        retranslate();
        populate(m_variables, selection);
        {
            // A textChanged signal here would run onSearch(), which drops the selection just
            // restored. The filter is applied below without that reset.
            const QSignalBlocker blocker(m_searchEdit);
            m_searchEdit->setText(search);
        }
        if (!search.isEmpty())
            applyFilter(search, false);
    }
    QDialog::changeEvent(event);
}

// Drops the variables with the given ids, then adds the gateway variables whose names are no
// longer present. If the project's imported "$speed" is removed but the gateway still offers
// "$speed", the gateway's entry takes its place and the name can still be chosen. Names already
// present are skipped, so the result gains no duplicate from the gateway list.
QList<DataVariable> VariableSelectDialog::withoutRemovedVariables(const QList<DataVariable> &variables,
                                                                  const QStringList &removedIds,
                                                                  const QList<DataVariable> &gatewayVariables)
{
    const QSet<QString> removed(removedIds.begin(), removedIds.end());
    QList<DataVariable> remaining;
    QSet<QString> present;
    for (const DataVariable &variable : variables) {
        if (removed.contains(variable.id))
            continue;
        remaining.append(variable);
        present.insert(variable.name);
    }
    for (const DataVariable &gateway : gatewayVariables) {
        if (present.contains(gateway.name))
            continue;
        present.insert(gateway.name);
        remaining.append(gateway);
    }
    return remaining;
}

void VariableSelectDialog::setGatewayVariables(const QList<DataVariable> &variables)
{
    m_gatewayVariables = variables;
}

QString VariableSelectDialog::selectedVariable() const
{
    return m_selection;
}

QString VariableSelectDialog::typeLabel(const QString &type) const
{
    if (type == QLatin1String("number"))
        return tr("数值");
    if (type == QLatin1String("string"))
        return tr("字符串");
    if (type == QLatin1String("boolean"))
        return tr("布尔");
    if (type == QLatin1String("list"))
        return tr("列表");
    return type;
}

// Returns a dotted path that populate() splits into nested groups. A stored group wins over the
// source; the source decides only when the group is empty.
QString VariableSelectDialog::groupLabel(const DataVariable &variable) const
{
    const QString bound = QString::fromUtf8(kBoundGatewayGroup);
    if (variable.group == bound)
        return tr("已绑定的网关变量");
    // Just the leading part is translated; the rest, for example ".Line1", is kept so the
    // subgroups survive.
    if (variable.group.startsWith(bound + QLatin1Char('.')))
        return tr("已绑定的网关变量") + variable.group.mid(bound.size());
    if (!variable.group.isEmpty())
        return variable.group;
    if (variable.source == QLatin1String("gateway"))
        return tr("📡 网关变量");
    if (variable.source == QLatin1String("system"))
        return tr("⚙ 系统内置");
    return tr("👤 用户变量");
}

void VariableSelectDialog::setSelection(const QString &reference)
{
    m_selection = reference;
    m_okButton->setEnabled(!reference.isEmpty());
}

// Rebuilds the whole tree and preselects the item for the given reference, if one fits. Old item
// pointers are invalid afterwards, and an active filter has to be applied again by the caller.
void VariableSelectDialog::populate(const QList<DataVariable> &variables, const QString &currentReference)
{
    // clear() and setCurrentItem() would otherwise call onVariableSelectionChanged() in the middle
    // of the rebuild.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    setSelection(QString());

    const QString reference = currentReference.trimmed();
    // Splits the reference at its last dot: "$speed.unit" gives the base name "speed" and the
    // field "unit", while "$speed" has no field and dot stays -1.
    const qsizetype dot = reference.lastIndexOf(QLatin1Char('.'));
    const QString metaPart = dot >= 0 ? reference.mid(dot + 1) : QString();
    const QString baseName = withoutDollar(dot >= 0 ? reference.left(dot) : reference);

    QHash<QString, QTreeWidgetItem *> groups;
    QTreeWidgetItem *preselected = nullptr;
    int placed = 0;
    QFont bold = m_tree->font();
    bold.setBold(true);
    for (const DataVariable &variable : variables) {
        // A group made of nothing but dots yields no segments; such a variable is left out of the
        // tree and of the count.
        const QStringList segments = groupLabel(variable).split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (segments.isEmpty())
            continue;
        QTreeWidgetItem *parent = nullptr;
        QString path;
        for (const QString &segment : segments) {
            // Groups are keyed by their full path, so "A.Motor" and "B.Motor" remain two groups
            // although both show "Motor".
            path = path.isEmpty() ? segment : path + QLatin1Char('.') + segment;
            QTreeWidgetItem *group = groups.value(path);
            if (!group) {
                group = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
                group->setText(0, segment);
                group->setData(0, KindRole, GroupItem);
                group->setData(0, IdOrPathRole, path);
                // Leaving out the selectable flag keeps groups out of the selection while they can
                // still be expanded.
                group->setFlags(Qt::ItemIsEnabled);
                group->setFont(0, bold);
                groups.insert(path, group);
            }
            parent = group;
        }
        QString text = variable.name + QStringLiteral("  [%1]").arg(typeLabel(variable.type));
        if (!variable.description.isEmpty())
            text += QStringLiteral("  — ") + variable.description;
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, text);
        item->setData(0, KindRole, VariableItem);
        // A variable with meta fields gets an empty reference. Making it current therefore leaves
        // OK disabled, and the user has to pick one of its fields.
        item->setData(0, ReferenceRole, variable.metaFields.isEmpty() ? variable.name : QString());
        item->setData(0, NameRole, variable.name);
        item->setData(0, DescriptionRole, variable.description);
        item->setData(0, IdOrPathRole, variable.id);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setFont(0, bold);
        ++placed;
        const bool nameMatches = !baseName.isEmpty() && withoutDollar(variable.name) == baseName;
        // A variable without meta fields is chosen by its own item, so it is preselected itself.
        if (!preselected && nameMatches && variable.metaFields.isEmpty() && metaPart.isEmpty() && dot < 0)
            preselected = item;
        for (const VariableMetaField &field : variable.metaFields) {
            auto *fieldItem = new QTreeWidgetItem(item);
            fieldItem->setText(0, QStringLiteral("    ⤷  %1 (%2)").arg(field.name, field.name));
            fieldItem->setData(0, KindRole, MetaFieldItem);
            fieldItem->setData(0, ReferenceRole, variable.name + QLatin1Char('.') + field.name);
            fieldItem->setData(0, NameRole, variable.name);
            fieldItem->setData(0, DescriptionRole, variable.description);
            fieldItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Without a field in the reference, the first field of the matching variable is taken:
            // "$speed" with the fields "value" and "unit" preselects "$speed.value". An unknown
            // field preselects nothing.
            if (!preselected && nameMatches && (metaPart.isEmpty() || field.name == metaPart))
                preselected = fieldItem;
        }
    }
    if (preselected) {
        m_tree->setCurrentItem(preselected);
        m_tree->scrollToItem(preselected, QAbstractItemView::PositionAtCenter);
        // The tree's signals are blocked, so the result has to be set here explicitly.
        setSelection(preselected->data(0, ReferenceRole).toString());
    }
    m_countLabel->setText(tr("共 %1 个变量，%2 个分组").arg(placed).arg(groups.size()));
}

void VariableSelectDialog::applyFilter(const QString &text, bool resetSelection)
{
    const QString needle = text.trimmed().toLower();
    int matches = 0;
    int groups = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        matches += countVisible(m_tree->topLevelItem(i), needle, groups);
    if (needle.isEmpty())
        m_countLabel->setText(tr("共 %1 个变量，%2 个分组").arg(matches).arg(groups));
    else
        m_countLabel->setText(tr("搜索 \"%1\"：找到 %2 个结果").arg(text.trimmed()).arg(matches));
    // The current item may just have been hidden, and OK must not return something the user no
    // longer sees. changeEvent() passes false because it restores an earlier state.
    if (resetSelection) {
        const QSignalBlocker blocker(m_tree);
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
        setSelection(QString());
    }
}

void VariableSelectDialog::onSearch()
{
    applyFilter(m_searchEdit->text(), true);
}

// The tree allows several selected items for deletion, but the result comes from the current item
// alone.
void VariableSelectDialog::onVariableSelectionChanged()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    setSelection(choosable(item) ? item->data(0, ReferenceRole).toString() : QString());
}

void VariableSelectDialog::onItemDoubleClicked(QTreeWidgetItem *item)
{
    if (!choosable(item))
        return;
    // For a variable with meta fields the reference is empty, so a double click on it does not
    // close the dialog.
    setSelection(item->data(0, ReferenceRole).toString());
    if (!m_selection.isEmpty())
        accept();
}

void VariableSelectDialog::onContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *under = m_tree->itemAt(pos);
    if (!under)
        return;
    // A right click outside the selection replaces it, as in file managers; one inside keeps the
    // whole selection for the batch.
    if (!under->isSelected()) {
        m_tree->clearSelection();
        under->setSelected(true);
    }
    // Holds the variables that may be deleted, by id. The pointers refer into m_variables, so that
    // list must not change while the map is in use; what goes on to the deletion is copied into
    // ids and names.
    QHash<QString, const DataVariable *> deletable;
    for (const DataVariable &variable : m_variables)
        if (!variable.id.isEmpty() && variable.source == QLatin1String("gateway") && variable.removable &&
            !deletable.contains(variable.id))
            deletable.insert(variable.id, &variable);

    // In tree order, so the owner removes them as the user sees them listed.
    QStringList ids;
    QStringList names;
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) {
        if (kindOf(item) == VariableItem) {
            bool selected = item->isSelected();
            // A selected meta field stands for its variable. Selecting two fields of "$speed"
            // still yields one id, because each variable is visited once and known ids are
            // skipped.
            for (int i = 0; !selected && i < item->childCount(); ++i)
                selected = item->child(i)->isSelected();
            const QString id = item->data(0, IdOrPathRole).toString();
            if (selected && deletable.contains(id) && !ids.contains(id)) {
                ids.append(id);
                names.append(deletable.value(id)->name);
            }
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            visit(item->child(i));
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        visit(m_tree->topLevelItem(i));
    if (ids.isEmpty())
        return;

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("variableContextMenu"));
    QAction *remove = menu.addAction(tr("批量删除选中的网关变量（%1 个）").arg(ids.size()));
    // exec() returns null when the menu is dismissed, which does not equal the action, so nothing
    // is deleted.
    if (menu.exec(m_tree->viewport()->mapToGlobal(pos)) == remove)
        deleteGatewayVariables(ids, names);
}

void VariableSelectDialog::deleteGatewayVariables(const QStringList &ids, const QStringList &names)
{
    const QMessageBox::StandardButton answer = Prompts::question(
        this, tr("确认删除"),
        tr("确定删除选中的 %1 个网关变量吗？\n%2", nullptr, int(ids.size())).arg(ids.size()).arg(names.join(QStringLiteral("、"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Closing the question by any other way than Yes leaves everything as it was.
    if (answer != QMessageBox::Yes)
        return;
    // The signal goes out before the local update. The dialog then adjusts its own copy by the
    // same rule the binding dialog uses, so both show the same variables.
    emit removeGatewayVariablesRequested(ids);
    m_variables = withoutRemovedVariables(m_variables, ids, m_gatewayVariables);
    const QString search = m_searchEdit->text();
    populate(m_variables, QString());
    // populate() shows every item again, so the search still standing in the edit is applied to
    // the new tree.
    applyFilter(search, true);
}
