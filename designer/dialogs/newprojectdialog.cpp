/*
 * Collects the name, folder, template and resolution for a new project; it creates nothing itself,
 * and the caller reads the getters after acceptance. Choosing a category refills the template
 * list, choosing a template sets the id, and changes to template, name or location end in
 * validate(), which alone decides whether the create button is enabled. The resolution stays
 * outside that check because its values come from presets or range-limited spin boxes. The widgets
 * must be built and connected before the lists are filled, since the first selections run the same
 * slots as the user's clicks.
 */
#include "dialogs/newprojectdialog.h"

#include "foundation/programenvironment.h"
#include "foundation/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Both enums start at Qt::UserRole, so TemplateIdRole and WidthRole are the same number. This
// works because each set is used on a different list; do not mix them on one item.
enum TemplateRole { TemplateIdRole = Qt::UserRole, TemplateDescriptionRole, TemplateNameRole };
enum ResolutionRole { WidthRole = Qt::UserRole, HeightRole };

// Any entry counts, a dangling link too: creating the folder there would fail.
bool hasEntry(const QDir &dir, const QString &name)
{
    const QFileInfo info(dir.filePath(name));
    // exists() follows a link and is false when its target is gone, hence the second test.
    return info.exists() || info.isSymLink();
}

// Finds characters such as tab or line feed, which the regular expression in validate() does not
// cover. The name is trimmed beforehand, so this concerns those inside it.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}
} // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. The constructor selects a row by number, so a change of order here also changes the
// starting resolution.
const QList<ResolutionPreset> &resolutionPresets()
{
    static const QList<ResolutionPreset> presets = {
        {QStringLiteral("720x720"), 720, 720},
        {QStringLiteral("1024x600"), 1024, 600},
        {QStringLiteral("1280x800"), 1280, 800},
    };
    return presets;
}

NewProjectDialog::NewProjectDialog(QWidget *parent) : QDialog(parent)
{
    // Must come first: it creates the lists filled below and connects their signals.
    buildUi();
    m_categories->addItem(tr("自定义工程"));
    // loadTemplates() compares this id and not the visible text, which varies with the UI
    // language.
    m_categories->item(0)->setData(Qt::UserRole, QStringLiteral("custom"));
    m_categories->addItem(tr("模板工程"));
    m_categories->item(1)->setData(Qt::UserRole, QStringLiteral("template"));
    for (const ResolutionPreset &preset : resolutionPresets()) {
        auto *item = new QListWidgetItem(preset.label, m_resolutions);
        item->setData(WidthRole, preset.width);
        item->setData(HeightRole, preset.height);
    }
    auto *custom = new QListWidgetItem(tr("自定义…"), m_resolutions);
    // A negative width marks the custom row; onResolutionChanged() tests for it and never takes it
    // as a size.
    custom->setData(WidthRole, -1);
    custom->setData(HeightRole, -1);
    // The row that matches the starting result 1024 x 600.
    m_resolutions->setCurrentRow(1);
    if (m_categories->count() > 0)
        m_categories->setCurrentRow(0);
    // Done last because the search needs the location that buildUi() has filled in. The text
    // change then validates again, now with a name and a template present.
    m_name->setText(uniqueProjectName(QStringLiteral("NewProject")));
}

NewProjectDialog::~NewProjectDialog() = default;

void NewProjectDialog::buildUi()
{
    setWindowTitle(tr("新建工程"));
    setMinimumSize(860, 620);
    resize(920, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *headings = new QHBoxLayout;
    headings->setContentsMargins(12, 8, 12, 0);
    headings->setSpacing(12);
    auto *typeHeading = new QLabel(tr("工程类型"), this);
    typeHeading->setFixedWidth(160);
    headings->addWidget(typeHeading);
    headings->addWidget(new QLabel(tr("模板"), this), 1);
    headings->addWidget(new QLabel(tr("详情"), this), 2);
    outer->addLayout(headings);

    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(12, 4, 12, 0);
    lists->setSpacing(1);
    m_categories = new QListWidget(this);
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_categories->setFixedWidth(160);
    m_categories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_templates = new QListWidget(this);
    m_templates->setObjectName(QStringLiteral("templateList"));
    m_templates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *details = new QWidget(this);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(20, 12, 20, 12);
    detailsLayout->setSpacing(8);
    m_title = new QLabel(details);
    m_title->setObjectName(QStringLiteral("templateTitle"));
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_description = new QLabel(details);
    m_description->setObjectName(QStringLiteral("templateDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Descriptions are shown as HTML, so any outside text put into them must be escaped, as
    // loadTemplateFiles() does with file names.
    m_description->setTextFormat(Qt::RichText);
    detailsLayout->addWidget(m_title);
    detailsLayout->addWidget(m_description);
    detailsLayout->addStretch();
    lists->addWidget(m_categories);
    lists->addWidget(m_templates, 1);
    lists->addWidget(details, 2);
    outer->addLayout(lists, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *formArea = new QVBoxLayout;
    formArea->setContentsMargins(16, 12, 16, 12);
    formArea->setSpacing(8);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("projectNameEdit"));
    m_name->setPlaceholderText(tr("输入工程名称"));
    grid->addWidget(new QLabel(tr("工程名称："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("projectLocationEdit"));
    m_location->setPlaceholderText(tr("选择保存目录"));
    // Set before the signals are connected, so validate() does not run while the error label and
    // create button are still null.
    m_location->setText(defaultLocation());
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(tr("浏览…"));
    grid->addWidget(new QLabel(tr("存储路径："), this), 1, 0);
    grid->addWidget(m_location, 1, 1);
    grid->addWidget(browse, 1, 2);
    formArea->addLayout(grid);

    auto *resolution = new QHBoxLayout;
    resolution->setSpacing(8);
    resolution->addWidget(new QLabel(tr("分辨率："), this));
    m_resolutions = new QListWidget(this);
    m_resolutions->setObjectName(QStringLiteral("resolutionList"));
    m_resolutions->setFlow(QListView::LeftToRight);
    m_resolutions->setMaximumHeight(28);
    m_resolutions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resolutions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resolution->addWidget(m_resolutions, 1);
    m_customPanel = new QWidget(this);
    auto *customLayout = new QHBoxLayout(m_customPanel);
    customLayout->setContentsMargins(0, 0, 0, 0);
    m_customWidth = new QSpinBox(m_customPanel);
    // The spin boxes keep a custom size within 480 to 3840 by 320 to 2160, so no later range check
    // is needed. They start at the same 1024 x 600 as the selected preset.
    m_customWidth->setRange(480, 3840);
    m_customWidth->setValue(1024);
    m_customHeight = new QSpinBox(m_customPanel);
    m_customHeight->setRange(320, 2160);
    m_customHeight->setValue(600);
    customLayout->addWidget(new QLabel(tr("宽："), m_customPanel));
    customLayout->addWidget(m_customWidth);
    customLayout->addWidget(new QLabel(tr("高："), m_customPanel));
    customLayout->addWidget(m_customHeight);
    customLayout->addStretch();
    m_customPanel->hide();
    resolution->addWidget(m_customPanel);
    formArea->addLayout(resolution);

    auto *buttons = new QHBoxLayout;
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_errorLabel->hide();
    buttons->addWidget(m_errorLabel);
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("取消"), this);
    m_create = new QPushButton(tr("创建"), this);
    m_create->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addSpacing(8);
    buttons->addWidget(m_create);
    formArea->addLayout(buttons);
    outer->addLayout(formArea);

    // Connected at the end because the slots reach widgets from all parts of the dialog.
    connect(m_categories, &QListWidget::currentItemChanged, this, &NewProjectDialog::onCategoryChanged);
    connect(m_templates, &QListWidget::currentItemChanged, this, &NewProjectDialog::onTemplateChanged);
    connect(m_resolutions, &QListWidget::currentItemChanged, this, &NewProjectDialog::onResolutionChanged);
    connect(browse, &QToolButton::clicked, this, &NewProjectDialog::onBrowseLocation);
    connect(m_name, &QLineEdit::textChanged, this, &NewProjectDialog::onProjectNameChanged);
    connect(m_location, &QLineEdit::textChanged, this, &NewProjectDialog::validate);
    // Accepts directly; what holds back invalid input is that validate() has disabled the button.
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Trimmed in the getter, so validate() checks exactly the text the caller receives.
QString NewProjectDialog::projectName() const
{
    return m_name->text().trimmed();
}

QString NewProjectDialog::projectLocation() const
{
    return m_location->text().trimmed();
}

// Either "hmi", or "tpl_file:" followed by an absolute path, or empty while no template is
// current.
QString NewProjectDialog::templateId() const
{
    return m_templateId;
}

// The custom flag picks the source. After 1280x800 and then the custom row, the spin box value
// counts, while the preset stays remembered.
int NewProjectDialog::resolutionWidth() const
{
    return m_custom ? m_customWidth->value() : m_presetWidth;
}

int NewProjectDialog::resolutionHeight() const
{
    return m_custom ? m_customHeight->value() : m_presetHeight;
}

// The description is taken as HTML and the name as plain text. Passing the list to the item's
// constructor appends the item and gives the list ownership.
void NewProjectDialog::addTemplate(const QString &id, const QString &name, const QString &description)
{
    auto *item = new QListWidgetItem(name, m_templates);
    item->setData(TemplateIdRole, id);
    item->setData(TemplateDescriptionRole, description);
    item->setData(TemplateNameRole, name);
}

void NewProjectDialog::loadTemplates(const QString &categoryId)
{
    // If a template was current, clearing also makes onTemplateChanged() run with null, which
    // drops the old id before the new rows arrive.
    m_templates->clear();
    if (categoryId == QLatin1String("custom")) {
        addTemplate(QStringLiteral("hmi"), tr("组态工程"),
                    tr("通用 HMI 组态工程，适用于工业控制面板、楼宇自动化、设备监控等场景。<br/><br/><b>特性：</b><br/>"
                       "• 可视化拖拽布局，支持多图页管理<br/>• 内置丰富组件库<br/>• 工程自动编译为 Lua 脚本<br/>"
                       "• 支持分辨率、颜色深度、目标平台灵活配置"));
    } else if (categoryId == QLatin1String("template")) {
        // That method selects its own first row, so the selection at the end is not needed here.
        // An unknown category id matches neither branch and leaves the list empty.
        loadTemplateFiles();
        return;
    }
    if (m_templates->count() > 0)
        m_templates->setCurrentRow(0);
}

void NewProjectDialog::loadTemplateFiles()
{
    m_templates->clear();
    const QDir folder(QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("template")));
    // Without the folder the list stays empty, no id is set, and validate() asks for a template.
    if (!folder.exists())
        return;
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.tarn")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // Removes only the last suffix: "pump.v2.tarn" is shown as "pump.v2".
        const QString name = file.completeBaseName();
        // The prefix tells a file template from a built-in id, and the absolute path keeps the id
        // independent of the working directory. The name is escaped only for the description, so
        // "A&B" stays as it is in the list.
        addTemplate(QStringLiteral("tpl_file:") + file.absoluteFilePath(), name,
                    tr("模板工程").toHtmlEscaped() + QStringLiteral("<br/><br/><b>%1</b>").arg(name.toHtmlEscaped()));
    }
    if (m_templates->count() > 0)
        m_templates->setCurrentRow(0);
}

void NewProjectDialog::onCategoryChanged(QListWidgetItem *current, QListWidgetItem *)
{
    // A null item means that no category is current; the templates shown are then left alone.
    if (!current)
        return;
    loadTemplates(current->data(Qt::UserRole).toString());
}

void NewProjectDialog::onTemplateChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (current) {
        m_templateId = current->data(TemplateIdRole).toString();
        m_templateName = current->data(TemplateNameRole).toString();
        m_title->setText(m_templateName);
        m_description->setText(current->data(TemplateDescriptionRole).toString());
    } else {
        // The id has to go along with the labels; a stale one would let validate() pass with no
        // template selected.
        m_templateId.clear();
        m_templateName.clear();
        m_title->clear();
        m_description->clear();
    }
    validate();
}

void NewProjectDialog::onResolutionChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (!current)
        return;
    const int width = current->data(WidthRole).toInt();
    // The custom row returns early, so its -1 values never reach the preset size.
    if (width < 0) {
        m_custom = true;
        m_customPanel->show();
        return;
    }
    m_custom = false;
    m_customPanel->hide();
    m_presetWidth = width;
    m_presetHeight = current->data(HeightRole).toInt();
}

void NewProjectDialog::onBrowseLocation()
{
    const QString start = m_location->text().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_location->text();
    const QString chosen = Prompts::handler()->getExistingDirectory(this, tr("选择存储路径"), start);
    // An empty result keeps the present path. Otherwise the text change triggers validate()
    // through the connected signal.
    if (!chosen.isEmpty())
        m_location->setText(chosen);
}

void NewProjectDialog::onProjectNameChanged(const QString &)
{
    validate();
}

// Returns the base name if it is free, else the first free number behind it: with "NewProject" and
// "NewProject1" present, the result is "NewProject2". If the location is empty or no folder, there
// is nothing to collide with and the base is returned. The constructor calls this once; a clash
// after a later change of location is reported by validate().
QString NewProjectDialog::uniqueProjectName(const QString &base) const
{
    const QString location = projectLocation();
    if (location.isEmpty() || !QFileInfo(location).isDir())
        return base;
    const QDir dir(location);
    if (!hasEntry(dir, base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!hasEntry(dir, candidate))
            return candidate;
    }
}

// The returned folder need not exist yet, which validate() takes into account.
QString NewProjectDialog::defaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Shows one error at a time: the first failing test wins, so a later one can rely on the earlier
// ones. The search for an existing entry, for instance, runs only with a usable name and a
// location that is not empty.
void NewProjectDialog::validate()
{
    // Static, so the pattern is built once and not on each keystroke. It matches both slashes and
    // the characters that Windows forbids in file names.
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|]"));
    const QString name = projectName();
    const QString location = projectLocation();
    QString error;
    // A name of blanks only counts as empty, as it was trimmed. Further down, a location that is
    // no folder is refused, with one exception: the default location may be missing, provided
    // nothing else, such as a plain file, exists at that path.
    if (name.isEmpty())
        error = tr("工程名称不能为空。");
    else if (name.contains(forbidden) || hasControlCharacter(name))
        error = tr("工程名称包含非法字符。");
    else if (m_templateId.isEmpty())
        error = tr("请选择一个工程模板。");
    else if (location.isEmpty())
        error = tr("请选择存储路径。");
    else if (!QFileInfo(location).isDir() && (location != defaultLocation() || QFileInfo::exists(location)))
        error = tr("存储路径不存在，请选择有效目录。");
    else if (hasEntry(QDir(location), name))
        error = tr("该路径下已存在同名目录，请修改工程名称。");
    // Message, label and button are updated together on every run, so a cleared error also hides
    // the label and enables the button again.
    m_error = error;
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
    m_create->setEnabled(error.isEmpty());
}
