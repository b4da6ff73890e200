/*
 * Fills a checkable tree with widgets, variables, pages and two script entries, and turns the
 * checked rows into SelectedTarget values. Each row carries its identity in item data under the
 * class's roles, so the selection is read back from the tree alone. A change to a target row leads
 * through onItemChanged to updateOkButton, which rebuilds m_selected and sets the OK button. The
 * search only hides rows and leaves their check marks alone.
 */
#include "events/targetselectpopup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace
{
// With a parent the header is nested below it; with a null parent it becomes a top-level item of
// the tree, the only case in which tree is used.
QTreeWidgetItem *header(QTreeWidgetItem *parent, QTreeWidget *tree, const QString &text, bool bold)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    // Without ItemIsUserCheckable, and with SelectableRole false, a header gets no check box and
    // is passed over when the selection is collected.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(0, TargetSelectPopup::SelectableRole, false);
    if (bold) {
        QFont f = item->font(0);
        f.setWeight(QFont::Bold);
        item->setFont(0, f);
    }
    return item;
}

// Sets only what all targets share. The caller adds the role that tells the kind of target on the
// returned item; a role left unset reads back as false or an empty string.
QTreeWidgetItem *target(QTreeWidgetItem *parent, const QString &text, const QString &id, const QString &name)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, TargetSelectPopup::IdRole, id);
    item->setData(0, TargetSelectPopup::NameRole, name);
    item->setData(0, TargetSelectPopup::SelectableRole, true);
    return item;
}
} // namespace

TargetSelectPopup::TargetSelectPopup(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                                     const QList<ScreenData> &screens, const QStringList &excludedIds,
                                     const QString &currentInstanceId, QWidget *parent)
    : QDialog(parent), m_instances(instances), m_variables(variables), m_screens(screens), m_excluded(excludedIds),
      m_currentId(currentInstanceId)
{
    setFont(QApplication::font());
    setWindowTitle(tr("选择目标控件 / 变量"));
    setModal(true);
    resize(560, 540);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);
    auto *hint = new QLabel(tr("勾选目标控件或变量（可多选）"), this);
    hint->setStyleSheet(QStringLiteral("color:#aaa; font-size:11px;"));
    v->addWidget(hint);
    auto *row = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("搜索控件名 / 变量名..."));
    m_search->setClearButtonEnabled(true);
    row->addWidget(m_search, 1);
    auto *find = new QPushButton(tr("搜索"), this);
    row->addWidget(find);
    v->addLayout(row);
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(1);
    m_tree->header()->hide();
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(true);
    v->addWidget(m_tree, 1);
    m_status = new QLabel(this);
    m_status->setStyleSheet(QStringLiteral("color:#aaa;"));
    v->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("确定"));
    // Nothing is checked at the start; from then on updateOkButton alone decides whether OK is
    // enabled.
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
    connect(m_search, &QLineEdit::textChanged, this, &TargetSelectPopup::applyFilter);
    connect(find, &QPushButton::clicked, this, &TargetSelectPopup::onSearch);
    connect(m_tree, &QTreeWidget::itemChanged, this, &TargetSelectPopup::onItemChanged);
    populate();
    // Fits the width to the longest row text plus 80, kept within 400 to 900: a widest text of 200
    // gives 400, 500 gives 580 and 1000 gives 900. The height set above is kept.
    int widest = 0;
    const QFontMetrics fm(m_tree->font());
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        widest = qMax(widest, fm.horizontalAdvance((*it)->text(0)));
    resize(qBound(400, widest + 80, 900), height());
    m_tree->expandAll();
}

void TargetSelectPopup::populate()
{
    // itemChanged is already connected, and each setData on a target row would otherwise walk the
    // whole tree through updateOkButton. Only the widget's own signals are blocked, so the view
    // still follows its model.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    // Widgets.
    QList<WidgetInstance> groups;
    // Points into m_instances, so that list must not change before the self row is built.
    const WidgetInstance *self = nullptr;
    // QMap keeps its keys sorted, so the widget types appear in order of widgetId, and the
    // instances of one type in their input order.
    QMap<QString, QList<WidgetInstance>> byType;
    int widgetCount = 0;
    for (const WidgetInstance &inst : m_instances) {
        if (m_excluded.contains(inst.instanceId))
            continue;
        // The group test comes first, so a current instance that is a group is listed as a group
        // and not as self. Only instances that go into byType are counted in widgetCount.
        if (inst.isGroup)
            groups.append(inst);
        else if (inst.instanceId == m_currentId)
            self = &inst;
        else {
            byType[inst.widgetId].append(inst);
            ++widgetCount;
        }
    }
    if (!groups.isEmpty() || self || !byType.isEmpty()) {
        QTreeWidgetItem *section = header(nullptr, m_tree, tr("🖼  控件"), true);
        for (const WidgetInstance &g : groups) {
            const QString n = g.name.isEmpty() ? g.instanceId : g.name;
            // The two-argument arg() fills both places in one pass, so a "%2" inside a user-given
            // name is not substituted again.
            target(section, QStringLiteral("📁 %1   [%2]").arg(n, tr("组合")), g.instanceId, n)
                ->setData(0, WidgetTypeRole, QStringLiteral("__group__"));
        }
        if (self) {
            const QString n = self->name.isEmpty() ? self->widgetId : self->name;
            QTreeWidgetItem *item = target(
                section, QStringLiteral("🔄 %1  [%2]  [%3]").arg(n, tr("自身"), self->widgetId), self->instanceId, n);
            item->setData(0, WidgetTypeRole, self->widgetId);
            item->setForeground(0, QColor(QStringLiteral("#d97706")));
            item->setToolTip(0, tr("自身引用：修改显示属性（颜色/文字/可见性）完全安全。") + QLatin1Char('\n') +
                                    tr("如需修改 value 且同一事件也监听 value，建议添加条件防护。"));
        }
        for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
            // A type gets its own header only from two instances on; a single instance sits
            // directly under the section.
            QTreeWidgetItem *parent =
                it.value().size() > 1 ? header(section, m_tree, QStringLiteral("[%1]").arg(it.key()), false) : section;
            for (const WidgetInstance &inst : it.value()) {
                const QString n = inst.name.isEmpty() ? inst.widgetId : inst.name;
                target(parent, QStringLiteral("  %1   [%2]").arg(n, inst.widgetId), inst.instanceId, n)
                    ->setData(0, WidgetTypeRole, inst.widgetId);
            }
        }
    }
    // Variables, grouped by their group, else their source.
    QMap<QString, QList<DataVariable>> byGroup;
    int variableCount = 0;
    for (const DataVariable &var : m_variables) {
        if (m_excluded.contains(var.name))
            continue;
        // Group and source share one key space: a variable in group "user" and one without a group
        // whose source is "user" land under the same header.
        byGroup[var.group.isEmpty() ? var.source : var.group].append(var);
        ++variableCount;
    }
    if (variableCount > 0) {
        QTreeWidgetItem *section = header(nullptr, m_tree, tr("📊  变量"), true);
        for (auto it = byGroup.constBegin(); it != byGroup.constEnd(); ++it) {
            const QString key = it.key();
            const QString title = key == QLatin1String("gateway")  ? QStringLiteral("📡 网关变量")
                                  : key == QLatin1String("system") ? QStringLiteral("⚙ 系统变量")
                                  : key == QLatin1String("user")   ? QStringLiteral("👤 用户变量")
                                                                   : key;
            QTreeWidgetItem *group = header(section, m_tree, title, false);
            for (const DataVariable &var : it.value()) {
                const QString typeLabel = var.type == QLatin1String("number")    ? tr("数值")
                                          : var.type == QLatin1String("string")  ? tr("字符串")
                                          : var.type == QLatin1String("boolean") ? tr("布尔")
                                                                                 : var.type;
                QString text = QStringLiteral("  %1  [%2]").arg(var.name, typeLabel);
                if (!var.description.isEmpty())
                    text += QStringLiteral(" — ") + var.description;
                // Variables are identified by name, so the name serves as both id and display
                // name, and the exclusion test above compares names as well.
                QTreeWidgetItem *item = target(group, text, var.name, var.name);
                item->setData(0, IsVariableRole, true);
                QFont f = item->font(0);
                f.setWeight(QFont::Bold);
                item->setFont(0, f);
            }
        }
    }
    // Pages.
    int pageCount = 0;
    if (!m_screens.isEmpty()) {
        QTreeWidgetItem *section = header(nullptr, m_tree, tr("🗺️  页面"), true);
        for (const ScreenData &s : m_screens) {
            if (m_excluded.contains(s.id))
                continue;
            const QString n = s.name.isEmpty() ? s.id : s.name;
            target(section, QStringLiteral("  %1   [%2]").arg(n, s.id), s.id, n)->setData(0, IsPageRole, true);
            ++pageCount;
        }
        // The section is created before the exclusions are known, so it is hidden again when no
        // page is left.
        section->setHidden(pageCount == 0);
    }
    // These two rows are added without looking at m_excluded, so they are present even when all
    // three input lists are empty.
    QTreeWidgetItem *scripts = header(nullptr, m_tree, tr("📝  自定义脚本"), true);
    target(scripts, QStringLiteral("  %1").arg(tr("自定义 Lua 脚本 (custom_code)")), QStringLiteral("__custom_code__"),
           tr("自定义脚本"))
        ->setData(0, IsCustomCodeRole, true);
    target(scripts, QStringLiteral("  %1").arg(tr("Call Module")), QStringLiteral("__call_module__"), tr("Call Module"))
        ->setData(0, IsCallModuleRole, true);
    m_status->setText(tr("共 %n 个控件", nullptr, widgetCount) + tr("，%n 个变量", nullptr, variableCount) +
                      tr("，%n 个页面可选", nullptr, pageCount));
}

void TargetSelectPopup::onSearch()
{
    applyFilter(m_search->text());
}

void TargetSelectPopup::onItemChanged(QTreeWidgetItem *item, int column)
{
    // The signal fires for any data change of a row, not just its check mark; that does no harm,
    // as updateOkButton recomputes everything.
    if (column == 0 && item->data(0, SelectableRole).toBool())
        updateOkButton();
}

void TargetSelectPopup::updateOkButton()
{
    // Rebuilt from scratch on each change, which gives tree order rather than click order. The
    // iterator also visits hidden rows, so a target that was checked and then filtered out stays
    // selected.
    m_selected.clear();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (!item->data(0, SelectableRole).toBool() || item->checkState(0) != Qt::Checked)
            continue;
        SelectedTarget t;
        t.id = item->data(0, IdRole).toString();
        t.name = item->data(0, NameRole).toString();
        t.isVariable = item->data(0, IsVariableRole).toBool();
        t.isPage = item->data(0, IsPageRole).toBool();
        t.isCustomCode = item->data(0, IsCustomCodeRole).toBool();
        t.isCallModule = item->data(0, IsCallModuleRole).toBool();
        t.widgetType = item->data(0, WidgetTypeRole).toString();
        m_selected.append(t);
    }
    m_ok->setEnabled(!m_selected.isEmpty());
    m_status->setText(tr("已选 %1 个目标").arg(m_selected.size()));
}

void TargetSelectPopup::applyFilter(const QString &text)
{
    // Blank input becomes an empty filter, which shows every target and with it every header that
    // has one below.
    const QString f = text.trimmed().toLower();
    // Decides an item's visibility from its children first; a header shown only when something
    // below it is.
    std::function<bool(QTreeWidgetItem *, bool)> visit = [&](QTreeWidgetItem *item, bool headerMatched) -> bool {
        // The visible text is searched too, so a widget is also found by its type and a variable
        // by its description.
        if (item->data(0, SelectableRole).toBool()) {
            const bool show =
                f.isEmpty() || headerMatched || item->data(0, NameRole).toString().toLower().contains(f) ||
                item->data(0, IdRole).toString().toLower().contains(f) || item->text(0).toLower().contains(f);
            item->setHidden(!show);
            return show;
        }
        // A match on a header passes down to everything below it: typing "网关" matches "📡 网关变量" and
        // shows all variables of that group, whatever their names.
        const bool matched = headerMatched || (!f.isEmpty() && item->text(0).toLower().contains(f));
        bool any = false;
        // visit() stands before "|| any" so that it runs for every child; the other way round, the
        // first visible child would stop the later ones from being updated.
        for (int i = 0; i < item->childCount(); ++i)
            any = visit(item->child(i), matched) || any;
        // A header without a visible child is hidden even if its own text matches.
        item->setHidden(!any);
        return any;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        visit(m_tree->topLevelItem(i), false);
}
