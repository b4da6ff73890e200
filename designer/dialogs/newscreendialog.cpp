/*
 * Builds the controls for choosing a page type and name, and turns the user's clicks into the
 * values the caller reads after the dialog closes. The ids of the type radio buttons link the
 * parts: onTypeChanged() maps the checked id to the type string and to the controls that apply.
 * The global-widget choice is kept up to date separately, by its own button group. onAccept() is
 * the last step and closes the dialog only when the chosen type has what it needs.
 */
#include "newscreendialog.h"

#include "foundation/prompts.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

NewScreenDialog::NewScreenDialog(const QList<WidgetMeta> &globalWidgetTypes, bool globalWidgetExists, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("新增页面"));
    setMinimumSize(420, 280);
    resize(440, 320);
    // Matches the button checked for i == 0 below, so globalWidgetType() is right even when the
    // user never clicks a type.
    if (!globalWidgetTypes.isEmpty())
        m_globalWidgetType = globalWidgetTypes.first().id;

    auto *layout = new QVBoxLayout(this);
    auto *typeBox = new QGroupBox(tr("页面类型"), this);
    auto *typeLayout = new QVBoxLayout(typeBox);
    m_typeGroup = new QButtonGroup(this);
    auto *screenButton = new QRadioButton(tr("普通图页"), typeBox);
    // Agrees with the initial "screen" in m_type and with both extra boxes starting hidden; change
    // the three together.
    screenButton->setChecked(true);
    auto *panelButton = new QRadioButton(tr("通知面板"), typeBox);
    m_globalButton = new QRadioButton(tr("全局控件（独立组态）"), typeBox);
    // onTypeChanged() tests these ids (0, 1, 2) by number, so renumbering them here means changing
    // it too.
    m_typeGroup->addButton(screenButton, 0);
    m_typeGroup->addButton(panelButton, 1);
    m_typeGroup->addButton(m_globalButton, 2);
    typeLayout->addWidget(screenButton);
    typeLayout->addWidget(panelButton);
    typeLayout->addWidget(m_globalButton);
    // idClicked comes from clicks, not from setChecked(), so code that checks a button itself must
    // call onTypeChanged() afterwards.
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &NewScreenDialog::onTypeChanged);
    layout->addWidget(typeBox);

    auto *nameBox = new QGroupBox(tr("名称"), this);
    auto *nameLayout = new QHBoxLayout(nameBox);
    m_nameEdit = new QLineEdit(QStringLiteral("Screen"), nameBox);
    m_nameEdit->setPlaceholderText(tr("输入图页名称..."));
    nameLayout->addWidget(m_nameEdit);
    layout->addWidget(nameBox);

    m_panelBox = new QGroupBox(tr("通知面板"), this);
    auto *panelLayout = new QVBoxLayout(m_panelBox);
    auto *direction = new QLabel(tr("方向：顶部（固定）"), m_panelBox);
    direction->setStyleSheet(QStringLiteral("color: #666;"));
    panelLayout->addWidget(direction);
    m_panelBox->hide();
    layout->addWidget(m_panelBox);

    m_globalBox = new QGroupBox(tr("全局控件 - 选择类型"), this);
    auto *globalLayout = new QVBoxLayout(m_globalBox);
    // One choice per global-widget type; the checked one is what the window adds.
    m_globalTypeGroup = new QButtonGroup(this);
    for (int i = 0; i < globalWidgetTypes.size(); ++i) {
        const WidgetMeta &meta = globalWidgetTypes.at(i);
        // The name is looked up in the "WidgetMeta" translation context, not the dialog's own; a
        // type without a name shows its id.
        const QString label =
            meta.name.isEmpty() ? meta.id : QCoreApplication::translate("WidgetMeta", meta.name.toUtf8().constData());
        auto *button = new QRadioButton(QStringLiteral("📌 ") + label, m_globalBox);
        button->setProperty("widgetTypeId", meta.id);
        button->setChecked(i == 0);
        // The group id equals the button's position in m_globalTypeButtons, which lets the handler
        // below index the list with it.
        m_globalTypeGroup->addButton(button, i);
        m_globalTypeButtons.append(button);
        globalLayout->addWidget(button);
    }
    connect(m_globalTypeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_globalWidgetType = m_globalTypeButtons.at(id)->property("widgetTypeId").toString(); });
    m_globalBox->hide();
    layout->addWidget(m_globalBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("取消"), this);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &NewScreenDialog::onAccept);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    if (globalWidgetExists) {
        m_globalButton->setEnabled(false);
        m_globalButton->setToolTip(tr("全局控件已存在"));
        m_globalBox->setEnabled(false);
    }
}

NewScreenDialog::~NewScreenDialog() = default;

QString NewScreenDialog::screenName() const
{
    return m_nameEdit->text().trimmed();
}

// Asks the group for the checked id instead of taking it from the signal, so it can also be called
// directly. With no button checked the id is -1: the name field is disabled, both boxes are hidden
// and m_type keeps its value.
void NewScreenDialog::onTypeChanged()
{
    const int id = m_typeGroup->checkedId();
    m_nameEdit->setEnabled(id == 0 || id == 1);
    m_panelBox->setVisible(id == 1);
    m_globalBox->setVisible(id == 2);
    if (id == 0)
        m_type = QStringLiteral("screen");
    else if (id == 1)
        m_type = QStringLiteral("notification_panel");
    else if (id == 2)
        m_type = QStringLiteral("global_widget");
}

// A global widget is accepted without a name, as its name field is disabled. For the other types a
// name of blanks only, such as "  ", trims to empty, and the dialog stays open with the focus back
// in the field.
void NewScreenDialog::onAccept()
{
    if (m_type == QLatin1String("global_widget")) {
        accept();
        return;
    }
    if (screenName().isEmpty()) {
        Prompts::warning(this, tr("提示"), tr("请输入图页名称。"));
        m_nameEdit->setFocus();
        return;
    }
    accept();
}
