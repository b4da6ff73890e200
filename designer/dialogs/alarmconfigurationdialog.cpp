/*
 * Edits a list of alarm rules in memory and writes it to alarm_config.json in the project folder
 * when the user confirms. m_rules holds the data and the list widget shows one row per rule in the
 * same order, so m_selected, the current row, indexes both. Selecting a row copies the rule into
 * the editors with their signals blocked; an edit signal copies the one changed field back.
 * Loading, adding and deleting go through refreshRuleList, which rebuilds the rows and selects one
 * again.
 */
#include "alarmconfigurationdialog.h"

#include "dialogparts.h"
#include "foundation/prompts.h"
#include "variables/variableselectdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The order matters: an index here is also the index into kKindsEnglish and the row in the kind
// combo, and kindIndex relies on all three agreeing.
const char *const kKinds[] = {AlarmRule::kOutOfRange, AlarmRule::kQualityNotGood};
// The English catalogue's texts, which rules saved under the English UI stored before kinds
// were kept as source text.
const char *const kKindsEnglish[] = {"Point Value Out\u2011of\u2011Range", "Quality Not Good"};
const char *const kUnits[] = {"sec", "min", "hour"};

const char kSectionStyle[] = "font-weight: bold; padding: 4px 8px; margin-top: 8px;background-color: rgba(255, 255, "
                             "255, 12); border-radius: 3px;";
constexpr int kLabelWidth = 90;

// The source text is looked up in the dialog's translation context; without a translation it comes
// back unchanged.
QString kindText(int i)
{
    return QCoreApplication::translate("AlarmConfigurationDialog", kKinds[i]);
}

// The kind a stored text names, in either language; -1 for any other text.
int kindIndex(const QString &text)
{
    // Three spellings count as a match: the source text, the fixed English text and the text in
    // the current UI language. The result can be used directly as a combo row, where -1 selects
    // nothing.
    for (int i = 0; i < 2; ++i)
        if (text == QString::fromUtf8(kKinds[i]) || text == QString::fromUtf8(kKindsEnglish[i]) || text == kindText(i))
            return i;
    return -1;
}

QLabel *rowLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFixedWidth(kLabelWidth);
    return label;
}

// Adds one line to the form and returns it for the caller to fill. A null label, as QString()
// gives, leaves a gap as wide as the label column; an empty but non-null string would still create
// a label.
QHBoxLayout *row(QVBoxLayout *into, const QString &label)
{
    auto *h = new QHBoxLayout;
    if (label.isNull())
        h->addSpacing(kLabelWidth);
    else
        h->addWidget(rowLabel(label));
    into->addLayout(h);
    return h;
}

} // namespace

AlarmConfigurationDialog::AlarmConfigurationDialog(const QString &projectDir, const QList<DataVariable> &variables,
                                                   QWidget *parent)
    : QDialog(parent), m_projectDir(projectDir), m_variables(variables),
      m_file(projectDir + QLatin1String("/alarm_config.json"))
{
    setWindowTitle(tr("报警与事件编辑"));
    setMinimumSize(750, 520);
    resize(960, 660);

    auto *top = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    top->addLayout(body, 1);

    const SideListPanel side = makeSideListPanel(tr("报警规则"), tr("新增规则"), 220);
    m_list = side.list;
    QPushButton *addRule = side.addButton;
    body->addWidget(side.panel);

    auto *detailPanel = new QWidget;
    auto *detailLayout = new QVBoxLayout(detailPanel);
    detailLayout->setContentsMargins(4, 4, 4, 4);
    detailLayout->addWidget(makeSectionTitle(tr("规则详情")));
    auto *editor = new QWidget;
    auto *rows = new QVBoxLayout(editor);
    rows->setContentsMargins(0, 8, 0, 0);

    m_enabled = new QCheckBox(tr("启用"));
    m_enabled->setChecked(true);
    row(rows, QString())->addWidget(m_enabled);
    m_name = new QLineEdit;
    m_name->setPlaceholderText(tr("New Event"));
    row(rows, tr("报警名称："))->addWidget(m_name);
    m_description = new QLineEdit;
    m_description->setPlaceholderText(tr("报警描述"));
    row(rows, tr("报警描述："))->addWidget(m_description);
    auto *section = new QLabel(tr("报警来源"));
    section->setStyleSheet(QLatin1String(kSectionStyle));
    rows->addWidget(section);
    m_kind = new QComboBox;
    m_kind->setEditable(false);
    // The shown text is translated while the item data keeps the source text. onDetailChanged
    // stores the data, so a kind picked here is saved the same way under any UI language.
    for (int i = 0; i < 2; ++i)
        m_kind->addItem(kindText(i), QString::fromUtf8(kKinds[i]));
    row(rows, tr("报警种类："))->addWidget(m_kind);
    m_interval = new QSpinBox;
    m_interval->setRange(0, 86400);
    m_interval->setValue(30);
    m_unit = new QComboBox;
    for (const char *unit : kUnits)
        m_unit->addItem(QLatin1String(unit));
    m_unit->setCurrentText(QStringLiteral("min"));
    QHBoxLayout *intervalRow = row(rows, tr("间隔时间："));
    intervalRow->addWidget(m_interval, 1);
    intervalRow->addWidget(new QLabel(tr("单位：")));
    intervalRow->addWidget(m_unit);
    m_point = new QLineEdit;
    m_point->setPlaceholderText(tr("关联点ID"));
    m_addPoint = new QPushButton(QStringLiteral("ADD"));
    QHBoxLayout *pointRow = row(rows, tr("关联点ID："));
    pointRow->addWidget(m_point, 1);
    pointRow->addWidget(m_addPoint);
    // Index 0 to 3 means low-low, low, high and high-high; showSelectedRule and onDetailChanged
    // copy the values by these same positions.
    const QString limitLabels[4] = {tr("下下限："), tr("下限："), tr("上限："), tr("上上限：")};
    for (int i = 0; i < 4; ++i) {
        m_limits[i] = new QDoubleSpinBox;
        m_limits[i]->setRange(-999999, 999999);
        m_limits[i]->setDecimals(3);
        m_limits[i]->setValue(0);
        row(rows, limitLabels[i])->addWidget(m_limits[i]);
    }
    m_delay = new QSpinBox;
    m_delay->setRange(0, 600000);
    m_delay->setValue(0);
    row(rows, tr("抖动延时(ms)："))->addWidget(m_delay);
    rows->addStretch();
    detailLayout->addWidget(editor, 1);
    auto *deleteRow = new QHBoxLayout;
    deleteRow->addStretch();
    m_deleteRule = new QPushButton(tr("删除此规则"));
    deleteRow->addWidget(m_deleteRule);
    detailLayout->addLayout(deleteRow);
    body->addWidget(detailPanel, 1);

    auto *buttonBar = new QWidget;
    auto *buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(8, 4, 8, 4);
    // From here on this variable hides the row() helper, so form lines have to be added above.
    const OkCancelRow row = makeOkCancelRow(tr("确定"), tr("取消"));
    buttons->addLayout(row.layout);
    QPushButton *ok = row.ok;
    QPushButton *cancel = row.cancel;
    top->addWidget(buttonBar);

    // Connected before the rules are loaded, so that the first selection reaches onRuleSelected
    // and fills the editors. The field editors share one slot, which tells them apart by sender; a
    // new editor needs a connection here and a branch there.
    connect(m_list, &QListWidget::currentRowChanged, this, &AlarmConfigurationDialog::onRuleSelected);
    connect(addRule, &QPushButton::clicked, this, &AlarmConfigurationDialog::onAddRule);
    connect(m_deleteRule, &QPushButton::clicked, this, &AlarmConfigurationDialog::onDeleteRule);
    connect(m_addPoint, &QPushButton::clicked, this, &AlarmConfigurationDialog::onAddPoint);
    connect(ok, &QPushButton::clicked, this, &AlarmConfigurationDialog::onSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enabled, &QCheckBox::toggled, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_name, &QLineEdit::textChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_description, &QLineEdit::textChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_kind, &QComboBox::currentTextChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_interval, &QSpinBox::valueChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_unit, &QComboBox::currentTextChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_point, &QLineEdit::textChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    for (QDoubleSpinBox *limit : m_limits)
        connect(limit, &QDoubleSpinBox::valueChanged, this, &AlarmConfigurationDialog::onDetailChanged);
    connect(m_delay, &QSpinBox::valueChanged, this, &AlarmConfigurationDialog::onDetailChanged);

    // Without a folder there is no file to read, so the dialog starts with one default rule, which
    // onSave declines to store.
    if (m_projectDir.isEmpty())
        resetRules();
    else
        loadRules();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

AlarmConfigurationDialog::~AlarmConfigurationDialog() = default;

// Fills m_rules from the file or falls back to one default rule. A missing file does so silently;
// any other failure is passed to reportUnusable first.
void AlarmConfigurationDialog::loadRules()
{
    QJsonDocument document;
    QString reason;
    const ProjectConfigFile::Status status = m_file.read(&document, &reason);
    // A file can parse and still have the wrong shape: for an object the status is Loaded, so the
    // file is marked and the reason set here.
    if (status == ProjectConfigFile::Loaded && !document.isArray()) {
        m_file.markUnusable();
        reason = tr("JSON 格式错误：期望数组格式");
    }
    if (status != ProjectConfigFile::Loaded || !document.isArray()) {
        if (status != ProjectConfigFile::Missing)
            m_file.reportUnusable(this, tr("加载失败"), tr("无法读取报警配置：%1").arg(reason));
        resetRules();
        return;
    }
    m_rules.clear();
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array)
        m_rules.append(AlarmRule::fromJson(element));
    // An empty array gets the default rule too, so loading leaves at least one row to select.
    if (m_rules.isEmpty())
        resetRules();
    refreshRuleList();
}

bool AlarmConfigurationDialog::saveRules(QString *error)
{
    // Rules are written in list order, which is the order the next load shows them in.
    QJsonArray array;
    for (const AlarmRule &rule : std::as_const(m_rules))
        array.append(rule.toJson());
    return m_file.write(QJsonDocument(array), error);
}

void AlarmConfigurationDialog::resetRules()
{
    m_rules.clear();
    AlarmRule rule;
    rule.name = tr("New Event");
    m_rules.append(rule);
    if (m_list)
        refreshRuleList();
}

QString AlarmConfigurationDialog::entryText(const AlarmRule &rule) const
{
    return (rule.enabled ? QStringLiteral("● %1") : QStringLiteral("○ %1")).arg(rule.name);
}

void AlarmConfigurationDialog::refreshRuleList()
{
    // Read before clear(), which loses the current row.
    const int remembered = m_list->currentRow();
    {
        // clear() moves the current row to -1, which would otherwise reach onRuleSelected and
        // blank the editors in the middle of the rebuild.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const AlarmRule &rule : std::as_const(m_rules))
            m_list->addItem(entryText(rule));
    }
    // The list has no current row at this point, so setting even the old number counts as a change
    // and refills the editors. Of three rules, deleting row 1 selects the rule that moved up into
    // row 1; deleting row 2 leaves that number out of range, and row 0 is selected.
    if (remembered >= 0 && remembered < m_list->count())
        m_list->setCurrentRow(remembered);
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // With no rows there is no selection signal to do this, as after the last rule is deleted.
    if (m_list->count() == 0) {
        m_selected = -1;
        clearEditor();
    }
}

void AlarmConfigurationDialog::onRuleSelected(int index)
{
    // The index is -1 when no row is current; showSelectedRule answers that with cleared, disabled
    // editors.
    m_selected = index;
    showSelectedRule();
}

void AlarmConfigurationDialog::setEditorsEnabled(bool on)
{
    // The add-point and delete buttons belong here as well, since both act on the selected rule.
    const QList<QWidget *> editors = {m_enabled,   m_name,  m_description, m_kind,      m_interval,
                                      m_unit,      m_point, m_limits[0],   m_limits[1], m_limits[2],
                                      m_limits[3], m_delay, m_addPoint,    m_deleteRule};
    for (QWidget *w : editors)
        w->setEnabled(on);
}

void AlarmConfigurationDialog::showSelectedRule()
{
    if (m_selected < 0 || m_selected >= m_rules.size()) {
        clearEditor();
        return;
    }
    const AlarmRule &rule = m_rules.at(m_selected);
    {
        // Without the blockers, filling an editor would call onDetailChanged, and a value the
        // editor had to adjust would go back into the rule. An interval of 100000 is shown as
        // 86400, the top of the spin box, but the rule must keep 100000.
        const QSignalBlocker b0(m_enabled), b1(m_name), b2(m_description), b3(m_kind), b4(m_interval), b5(m_unit),
            b6(m_point), b7(m_limits[0]), b8(m_limits[1]), b9(m_limits[2]), b10(m_limits[3]), b11(m_delay);
        m_enabled->setChecked(rule.enabled);
        m_name->setText(rule.name);
        m_description->setText(rule.description);
        // A kind or unit the combo does not offer selects nothing; the rule keeps its text.
        m_kind->setCurrentIndex(kindIndex(rule.alarmType));
        // The whole text must match, case included: a stored "Min" selects nothing and is not
        // taken for "min".
        m_unit->setCurrentIndex(m_unit->findText(rule.intervalUnit, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        m_interval->setValue(rule.interval);
        m_point->setText(rule.relatedPointId);
        m_limits[0]->setValue(rule.lowLow);
        m_limits[1]->setValue(rule.low);
        m_limits[2]->setValue(rule.high);
        m_limits[3]->setValue(rule.highHigh);
        m_delay->setValue(rule.jitterDelayMs);
    }
    setEditorsEnabled(true);
}

// Puts back the values the constructor gave the editors, such as 30 min, and disables them;
// m_rules is not touched.
void AlarmConfigurationDialog::clearEditor()
{
    {
        const QSignalBlocker b0(m_enabled), b1(m_name), b2(m_description), b3(m_kind), b4(m_interval), b5(m_unit),
            b6(m_point), b7(m_limits[0]), b8(m_limits[1]), b9(m_limits[2]), b10(m_limits[3]), b11(m_delay);
        m_enabled->setChecked(true);
        m_name->clear();
        m_description->clear();
        m_point->clear();
        m_kind->setCurrentIndex(0);
        m_interval->setValue(30);
        m_unit->setCurrentText(QStringLiteral("min"));
        for (QDoubleSpinBox *limit : m_limits)
            limit->setValue(0);
        m_delay->setValue(0);
    }
    setEditorsEnabled(false);
}

void AlarmConfigurationDialog::onDetailChanged()
{
    if (m_selected < 0 || m_selected >= m_rules.size())
        return;
    // Only the edited field changes: a kind, unit or value the editors cannot show (another
    // language's text, an interval past the spin box) stays as read until it is edited itself.
    AlarmRule &rule = m_rules[m_selected];
    // Needs a signal being delivered: outside one, sender() is null, no branch below matches and
    // no field changes.
    QObject *from = sender();
    if (from == m_enabled)
        rule.enabled = m_enabled->isChecked();
    else if (from == m_name)
        rule.name = m_name->text();
    else if (from == m_description)
        rule.description = m_description->text();
    else if (from == m_kind && m_kind->currentIndex() >= 0)
        rule.alarmType = m_kind->currentData().toString();
    else if (from == m_interval)
        rule.interval = m_interval->value();
    else if (from == m_unit && m_unit->currentIndex() >= 0)
        rule.intervalUnit = m_unit->currentText();
    else if (from == m_point)
        rule.relatedPointId = m_point->text();
    else if (from == m_limits[0])
        rule.lowLow = m_limits[0]->value();
    else if (from == m_limits[1])
        rule.low = m_limits[1]->value();
    else if (from == m_limits[2])
        rule.high = m_limits[2]->value();
    else if (from == m_limits[3])
        rule.highHigh = m_limits[3]->value();
    else if (from == m_delay)
        rule.jitterDelayMs = m_delay->value();
    // The row shows the name and the enabled mark, so its text is renewed in place. A call to
    // refreshRuleList would also refill the editor the user is typing in.
    if (QListWidgetItem *item = m_list->item(m_selected))
        item->setText(entryText(rule));
}

void AlarmConfigurationDialog::onAddRule()
{
    AlarmRule rule;
    // The number comes from the count, so with three rules the new one is "New Event 4". Names
    // need not be unique here, since rules are told apart by position.
    rule.name = tr("New Event %1").arg(m_rules.size() + 1);
    m_rules.append(rule);
    refreshRuleList();
    // refreshRuleList restores the earlier selection, so the move to the new last row has to come
    // after it.
    m_list->setCurrentRow(m_list->count() - 1);
}

void AlarmConfigurationDialog::onDeleteRule()
{
    if (m_selected < 0 || m_selected >= m_rules.size())
        return;
    // No is the default button, so pressing Enter at once does not delete the rule.
    const QMessageBox::StandardButton answer =
        Prompts::question(this, tr("删除确认"), tr("确定要删除报警规则「%1」吗？").arg(m_rules.at(m_selected).name),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_rules.removeAt(m_selected);
    // After removeAt the old index means the next rule or lies past the end, so it is dropped
    // until refreshRuleList selects a row and onRuleSelected sets it again.
    m_selected = -1;
    refreshRuleList();
}

void AlarmConfigurationDialog::onAddPoint()
{
    if (m_variables.isEmpty()) {
        Prompts::information(this, tr("无可用变量"), tr("当前工程没有可选择的数据变量，请先在工程中导入变量。"));
        return;
    }
    VariableSelectDialog picker(m_variables, m_point->text(), this);
    if (Prompts::execDialog(&picker) != QDialog::Accepted)
        return;
    const QString reference = picker.selectedVariable();
    if (reference.isEmpty())
        return;
    // This fires textChanged, through which onDetailChanged stores the reference in the rule.
    m_point->setText(reference);
    // Listeners get the part before the first dot: "pump.speed" sends "pump", and a reference
    // without a dot is sent whole.
    emit pointSelected(reference.section(QLatin1Char('.'), 0, 0));
}

void AlarmConfigurationDialog::onSave()
{
    // Closing on "确定" without a folder, or after a failed write, would drop the rules unseen.
    if (m_projectDir.isEmpty()) {
        Prompts::warning(this, tr("保存失败"), tr("请先打开或保存工程。"));
        return;
    }
    QString error;
    if (!saveRules(&error)) {
        Prompts::warning(this, tr("保存失败"), tr("无法写入文件：%1\n%2").arg(m_file.path(), error));
        return;
    }
    // Reached only when saveRules reports success, so a caller can take Accepted to mean that the
    // rules were written.
    accept();
}
