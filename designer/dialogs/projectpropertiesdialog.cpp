/*
 * Builds the settings editors, fills them from a private copy of the project record and hands back
 * an edited copy when editedProject is called. The constructor runs buildUi, loadFromProject and
 * validate in that order: the editors must exist before they are filled, and the last call sets
 * the hints and the OK button even if no text changed. The three pages are built in either mode
 * and the unneeded ones only leave the tab bar, so loading and reading back can reach every
 * editor. The typed password and m_passwordCleared together decide which password is returned.
 */
#include "dialogs/projectpropertiesdialog.h"

#include "dialogs/gatewaytokensetting.h"
#include "model/fontimport.h"
#include "foundation/dialogstyle.h"
#include "foundation/prompts.h"
#include "model/compileprojectfile.h"
#include "model/passwordhash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Hidden when a server address is shown and appended again when one is entered without a port.
const QString kGatewayPortSuffix = QStringLiteral(":8085");
const QString kDefaultSeparator = QStringLiteral("||");
const QString kDefaultWsPath = QStringLiteral("/ws/");
const QString kDefaultWebroot = QStringLiteral("webroot");

QSpinBox *spinBox(int minimum, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// Puts several widgets side by side so that they can share one form row; the layout makes the
// holder their parent, whatever parent they were created with.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return holder;
}

// Treats zero and negative numbers as unset, so that a spin box shows the default and not its own
// minimum. A stored timeout of 0 is shown as 5000, where the box alone would clamp it to 1000.
int positiveOr(int value, int fallback)
{
    return value < 1 ? fallback : value;
}

// A value without an entry selects the first one: a colour depth of 8 shows as 16 bit, and the
// project view then returns 16.
void selectByData(QComboBox *box, const QVariant &data)
{
    const int index = box->findData(data);
    box->setCurrentIndex(index < 0 ? 0 : index);
}
} // namespace

ProjectPropertiesDialog::ProjectPropertiesDialog(const ProjectData &project, const QString &projectDir, QWidget *parent,
                                                 int mode)
    : QDialog(parent), m_project(project), m_projectDir(projectDir), m_mode(mode)
{
    buildUi();
    loadFromProject();
    validate();
}

ProjectPropertiesDialog::~ProjectPropertiesDialog() = default;

void ProjectPropertiesDialog::buildUi()
{
    setWindowTitle(tr("工程属性"));
    setMinimumWidth(420);
    setStyleSheet(dialogStyleSheet());
    setAttribute(Qt::WA_StyledBackground, true);

    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setProperty("fenRole", QStringLiteral("dialogTabs"));
    outer->addWidget(m_tabs);

    // The returned layout also serves as the handle to its page: parentWidget() gives the page
    // widget that the editors are created on.
    auto page = [this](const QString &title) {
        auto *w = new QWidget(m_tabs);
        auto *layout = new QVBoxLayout(w);
        m_tabs->addTab(w, title);
        return layout;
    };
    auto group = [](QVBoxLayout *pageLayout, const QString &title) {
        auto *box = new QGroupBox(title, pageLayout->parentWidget());
        auto *form = new QFormLayout(box);
        pageLayout->addWidget(box);
        return form;
    };

    // Project page.
    QVBoxLayout *projectPage = page(tr("工程"));
    QWidget *pw = projectPage->parentWidget();
    QFormLayout *basic = group(projectPage, tr("基本信息"));
    m_name = readOnlyEdit(pw);
    m_author = new QLineEdit(pw);
    m_description = new QPlainTextEdit(pw);
    m_description->setFixedHeight(72);
    basic->addRow(tr("工程名称："), m_name);
    basic->addRow(tr("作者："), m_author);
    basic->addRow(tr("描述："), m_description);
    QFormLayout *target = group(projectPage, tr("目标配置"));
    // A stored size outside this range is clamped when it is loaded, and the project view returns
    // the clamped number.
    m_width = spinBox(1, 9999, pw);
    m_height = spinBox(1, 9999, pw);
    target->addRow(tr("分辨率（px）："), row(pw, {m_width, new QLabel(QStringLiteral("×"), pw), m_height}));
    m_colorDepth = new QComboBox(pw);
    m_colorDepth->addItem(QStringLiteral("16 bit"), 16);
    m_colorDepth->addItem(QStringLiteral("24 bit"), 24);
    m_colorDepth->addItem(QStringLiteral("32 bit"), 32);
    // Disabled for the user only; the loaded selection is still read back by editedProject.
    m_colorDepth->setEnabled(false);
    target->addRow(tr("颜色深度："), m_colorDepth);
    m_platform = new QComboBox(pw);
    m_platform->addItem(QStringLiteral("Linux"), QStringLiteral("linux"));
    m_platform->addItem(QStringLiteral("Windows"), QStringLiteral("windows"));
    m_platform->addItem(QStringLiteral("ARM"), QStringLiteral("arm"));
    m_platform->setEnabled(false);
    target->addRow(tr("目标平台："), m_platform);
    QFormLayout *resources = group(projectPage, tr("资源配置"));
    m_imagePath = readOnlyEdit(pw);
    m_linuxPath = readOnlyEdit(pw);
    resources->addRow(tr("图片资源路径："), m_imagePath);
    resources->addRow(tr("Linux 图片路径："), m_linuxPath);
    projectPage->addStretch();

    // Appearance and font page.
    QVBoxLayout *fontPage = page(tr("外观与字体"));
    QWidget *fw = fontPage->parentWidget();
    QFormLayout *font = group(fontPage, tr("字体"));
    m_fontFile = readOnlyEdit(fw);
    m_fontFile->setObjectName(QStringLiteral("fontFileEdit"));
    m_fontFile->setPlaceholderText(tr("（未选择，使用默认字体）"));
    m_fontBrowse = new QPushButton(tr("浏览…"), fw);
    auto *fontClear = new QPushButton(tr("清除"), fw);
    connect(m_fontBrowse, &QPushButton::clicked, this, &ProjectPropertiesDialog::onBrowseFont);
    connect(fontClear, &QPushButton::clicked, this, &ProjectPropertiesDialog::onClearFont);
    // An import needs the project folder as its target, so there is nothing to browse for until
    // the project has one.
    if (m_projectDir.isEmpty()) {
        m_fontBrowse->setEnabled(false);
        m_fontBrowse->setToolTip(tr("请先保存工程后再选择字体文件"));
    }
    font->addRow(tr("字体文件："), row(fw, {m_fontFile, m_fontBrowse, fontClear}));
    m_fontSize = spinBox(6, 200, fw);
    m_fontSize->setSuffix(QStringLiteral(" px"));
    font->addRow(tr("默认字号："), m_fontSize);
    QFormLayout *i18n = group(fontPage, tr("国际化"));
    m_separator = readOnlyEdit(fw);
    // The limit applies to text set by code as well, so a longer stored separator is cut to three
    // characters on load.
    m_separator->setMaxLength(3);
    m_separator->setPlaceholderText(tr("例如：: 或 ; 或 |"));
    i18n->addRow(tr("分隔符："), m_separator);
    m_locales = new QLineEdit(fw);
    m_locales->setPlaceholderText(tr("例如：en, zh_CN"));
    i18n->addRow(tr("语言顺序："), m_locales);
    auto *hint = new QLabel(tr("与网络数据中 语言1<分隔符>语言2 的先后顺序一致"), fw);
    hint->setStyleSheet(QStringLiteral("color: gray; font-size: %1px;").arg(8));
    i18n->addRow(hint);
    fontPage->addStretch();

    // Communication page.
    QVBoxLayout *commPage = page(tr("通信"));
    QWidget *cw = commPage->parentWidget();
    QFormLayout *gateway = group(commPage, tr("HMI网关配置"));
    m_server = new QLineEdit(cw);
    m_server->setObjectName(QStringLiteral("serverEdit"));
    m_server->setPlaceholderText(tr("例如：") + QStringLiteral("192.168.1.100"));
    gateway->addRow(tr("HMI 地址："), m_server);
    QFormLayout *client = group(commPage, tr("数据接口"));
    m_clientEnabled = new QCheckBox(tr("启用启动时自动连接"), cw);
    m_clientEnabled->setChecked(true);
    client->addRow(m_clientEnabled);
    m_wsPath = readOnlyEdit(cw);
    m_wsPath->setPlaceholderText(QStringLiteral("/ws/"));
    client->addRow(tr("WebSocket 路径："), m_wsPath);
    // The token is a secret the gateway accepts: editable, never shown in clear.
    m_token = new QLineEdit(cw);
    m_token->setObjectName(QStringLiteral("tokenEdit"));
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setPlaceholderText(tr("HTTP 查询 token，可为空"));
    auto *tokenDefault = new QPushButton(tr("设为默认"), cw);
    tokenDefault->setObjectName(QStringLiteral("tokenDefaultButton"));
    tokenDefault->setToolTip(tr("将此 Token 保存为设计器的默认网关 Token，用于没有 Token 的工程"));
    connect(tokenDefault, &QPushButton::clicked, this, &ProjectPropertiesDialog::onSetDefaultToken);
    client->addRow(tr("Token："), row(cw, {m_token, tokenDefault}));
    m_timeout = spinBox(1000, 60000, cw);
    m_timeout->setSingleStep(500);
    m_timeout->setSuffix(QStringLiteral(" ms"));
    // Shown for information; a stored timeout is still clamped to the range above and read back.
    m_timeout->setEnabled(false);
    client->addRow(tr("连接超时："), m_timeout);

    QFormLayout *mirror = group(commPage, tr("网页镜像"));
    m_mirrorEnabled = new QCheckBox(tr("启用（设备启动 HTTP/WS 镜像服务）"), cw);
    mirror->addRow(m_mirrorEnabled);
    m_mirrorPort = spinBox(1, 65535, cw);
    m_mirrorPort->setValue(8090);
    mirror->addRow(tr("监听端口："), m_mirrorPort);
    m_mirrorClients = spinBox(1, 16, cw);
    m_mirrorClients->setValue(4);
    mirror->addRow(tr("最大客户端："), m_mirrorClients);
    m_mirrorAuth = new QCheckBox(tr("要求访问口令"), cw);
    m_mirrorAuth->setObjectName(QStringLiteral("mirrorAuthCheck"));
    m_mirrorAuth->setChecked(true);
    mirror->addRow(m_mirrorAuth);
    // Set-only: a stored password is never shown back; typing a new one (twice) replaces it.
    m_password = new QLineEdit(cw);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordClear = new QPushButton(tr("清除口令"), cw);
    m_passwordClear->setObjectName(QStringLiteral("passwordClearButton"));
    connect(m_passwordClear, &QPushButton::clicked, this, &ProjectPropertiesDialog::onClearPassword);
    mirror->addRow(tr("口令："), row(cw, {m_password, m_passwordClear}));
    m_passwordConfirm = new QLineEdit(cw);
    m_passwordConfirm->setObjectName(QStringLiteral("passwordConfirmEdit"));
    m_passwordConfirm->setEchoMode(QLineEdit::Password);
    m_passwordConfirm->setPlaceholderText(tr("再次输入新口令"));
    mirror->addRow(tr("确认口令："), m_passwordConfirm);
    m_passwordWarning = new QLabel(tr("未设置口令：所有浏览器都将被拒绝接入。"), cw);
    m_passwordWarning->setObjectName(QStringLiteral("passwordWarning"));
    m_passwordWarning->setStyleSheet(QStringLiteral("color: #d35400;"));
    m_passwordWarning->setWordWrap(true);
    mirror->addRow(m_passwordWarning);
    m_webroot = new QLineEdit(cw);
    m_webroot->setObjectName(QStringLiteral("webrootEdit"));
    m_webroot->setPlaceholderText(QStringLiteral("webroot"));
    m_webroot->setToolTip(tr("前端页面目录，相对工程目录，随工程下装"));
    mirror->addRow(tr("页面目录："), m_webroot);
    commPage->addStretch();

    // Connected after the initial values were set, because validate uses m_error and m_buttons,
    // which are created further down. A signal fired before that point would reach null pointers.
    for (QLineEdit *edit : {m_password, m_passwordConfirm, m_webroot})
        connect(edit, &QLineEdit::textChanged, this, &ProjectPropertiesDialog::validate);
    connect(m_mirrorAuth, &QCheckBox::toggled, this, &ProjectPropertiesDialog::validate);

    auto *info = new QGroupBox(tr("工程信息"), this);
    auto *infoForm = new QFormLayout(info);
    // Filled here and not in loadFromProject, since these labels show fixed facts of the record
    // and are not kept as members.
    infoForm->addRow(tr("创建时间："), new QLabel(m_project.createdAt, info));
    infoForm->addRow(tr("更新时间："), new QLabel(m_project.updatedAt, info));
    infoForm->addRow(tr("工程 ID："), new QLabel(m_project.id, info));
    outer->addWidget(info);

    auto *bottom = new QHBoxLayout;
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_error->setWordWrap(true);
    m_error->hide();
    bottom->addWidget(m_error, 1);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(m_buttons);
    outer->addLayout(bottom);

    // removeTab takes a page off the bar without deleting it, so its editors keep working for
    // loadFromProject and editedProject. The higher index goes first, because removing page 0
    // would renumber the one after it.
    if (m_mode == 0) {
        m_tabs->removeTab(2);
    } else {
        m_tabs->removeTab(1);
        m_tabs->removeTab(0);
        setWindowTitle(tr("通信"));
    }
    style()->unpolish(this);
    style()->polish(this);
}

// Copies the record into the editors and puts defaults where a value is empty or not positive.
// Setting the web root or the mirror's access check box can already trigger validate through the
// connections of buildUi, so this must run after it.
void ProjectPropertiesDialog::loadFromProject()
{
    const ProjectData &p = m_project;
    m_name->setText(p.name);
    m_author->setText(p.author);
    m_description->setPlainText(p.description);
    m_width->setValue(p.target.width);
    m_height->setValue(p.target.height);
    selectByData(m_colorDepth, p.target.colorDepth);
    selectByData(m_platform, p.target.platform);
    m_imagePath->setText(p.resources.imagePath);
    m_linuxPath->setText(p.resources.linuxPath);
    m_fontFile->setText(p.font.file);
    m_fontSize->setValue(positiveOr(p.font.size, 16));
    m_separator->setText(p.i18n.separator.isEmpty() ? kDefaultSeparator : p.i18n.separator);
    // Joined with commas, the form that editedProject splits again.
    m_locales->setText(p.i18n.locales.join(QStringLiteral(", ")));

    QString server = p.dataClient.server;
    // Only this one port is hidden: "host:8085" is shown as "host", while "host:9000" stays in
    // full so that the user sees the unusual port.
    if (server.endsWith(kGatewayPortSuffix))
        server.chop(kGatewayPortSuffix.size());
    m_server->setText(server);
    m_clientEnabled->setChecked(p.dataClient.enabled);
    m_wsPath->setText(p.dataClient.websocketPath.isEmpty() ? kDefaultWsPath : p.dataClient.websocketPath);
    // A project without a token starts from the designer's default one, and editedProject then
    // returns that text as the project's own token unless the field is changed.
    m_token->setText(p.dataClient.token.isEmpty() ? defaultGatewayToken() : p.dataClient.token);
    m_timeout->setValue(positiveOr(p.dataClient.timeoutMs, 5000));

    const WebMirrorSettings &wm = p.webmirror;
    m_mirrorEnabled->setChecked(wm.enabled);
    m_mirrorPort->setValue(positiveOr(wm.port, 8090));
    m_mirrorClients->setValue(positiveOr(wm.maxClients, 4));
    m_mirrorAuth->setChecked(wm.auth);
    m_webroot->setText(wm.webroot.isEmpty() ? kDefaultWebroot : wm.webroot);
}

bool ProjectPropertiesDialog::isValidWebRoot(const QString &text)
{
    // Trimmed as in editedProject, so the text that is checked is the text that gets stored.
    // Blanks alone count as empty.
    const QString t = text.trimmed();
    return t.isEmpty() || isProjectWebRoot(t);
}

QString ProjectPropertiesDialog::validationError() const
{
    // The project view has no editor for these rows: a stored web root is written back as it was.
    if (m_mode == 0)
        return QString();
    // Two empty fields match and mean that no new password is wanted. Text in the second field
    // alone is a mismatch too, so a half-finished entry cannot be accepted unnoticed.
    if (m_password->text() != m_passwordConfirm->text())
        return tr("两次输入的口令不一致。");
    if (!isValidWebRoot(m_webroot->text()))
        return tr("页面目录必须位于工程目录内（不能是绝对路径，不能包含 \"..\"）。");
    return QString();
}

// Brings the error line, the OK button and the password hints in line with the current input. It
// changes no record data, so it may run at any time once the widgets exist.
void ProjectPropertiesDialog::validate()
{
    const QString error = validationError();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(error.isEmpty());

    // True while a stored password would survive OK with the field left empty, the same decision
    // as in the last line of storedPasswordForResult.
    const bool hasStored = !m_passwordCleared && !m_project.webmirror.password.isEmpty();
    m_password->setPlaceholderText(hasStored ? tr("已设置；留空则保持原口令")
                                             : tr("开启口令时必填；留空则一律拒绝接入"));
    m_passwordClear->setEnabled(hasStored);
    // A warning only: it does not disable OK, so access control can be saved without a password.
    // It goes away as soon as one is typed.
    m_passwordWarning->setVisible(m_mirrorAuth->isChecked() && !hasStored && m_password->text().isEmpty());
}

void ProjectPropertiesDialog::onClearPassword()
{
    // Set before the fields are emptied, because clear() may run validate, which reads the flag.
    // The flag is not taken back while the dialog lives, but a password typed afterwards still
    // wins.
    m_passwordCleared = true;
    m_password->clear();
    m_passwordConfirm->clear();
    // Needed when both fields were empty already: clear() then sends no textChanged, and the hints
    // would keep speaking of a stored password.
    validate();
}

void ProjectPropertiesDialog::onSetDefaultToken()
{
    QString error;
    // Runs on the click itself and does not wait for OK; the project record is not touched here.
    if (!setDefaultGatewayToken(m_token->text(), &error))
        Prompts::warning(this, tr("Token"), tr("无法保存默认 Token：%1").arg(error));
}

void ProjectPropertiesDialog::onBrowseFont()
{
    // The button is disabled in this case; the check keeps the slot from importing without a
    // target folder when it is reached in another way.
    if (m_projectDir.isEmpty())
        return;
    const QString file = Prompts::handler()->getOpenFileName(this, tr("选择字体文件"), m_projectDir,
                                                             tr("字体文件 (*.ttf *.otf);;所有文件 (*.*)"));
    if (file.isEmpty())
        return;
    QString relative;
    QString error;
    // The field receives the path reported by the import, not the one chosen in the file dialog.
    // On failure the earlier font stays selected.
    if (!importFontFile(m_projectDir, file, &relative, &error)) {
        Prompts::warning(this, tr("字体"), error);
        return;
    }
    m_fontFile->setText(relative);
}

void ProjectPropertiesDialog::onClearFont()
{
    // Empties the field only: the record changes when editedProject reads it, and an imported font
    // file is left on disk.
    m_fontFile->clear();
}

// Picks the password for the returned record in a fixed order: a typed one, hashed, comes first,
// then an empty one after clearing, then the stored one unchanged.
QString ProjectPropertiesDialog::storedPasswordForResult() const
{
    const QString typed = m_password->text();
    if (!typed.isEmpty()) {
        // Hashes again only for a new text. As the hash is salted, repeated calls of editedProject
        // would otherwise return different records for the same input. An empty m_hashed also
        // leads to a new attempt, even if the text is the same.
        if (m_hashedText != typed || m_hashed.isEmpty()) {
            m_hashedText = typed;
            m_hashed = hashPassword(typed);
        }
        return m_hashed;
    }
    // Nothing typed: the stored form stays (an old clear-text one is hashed when the project is saved).
    return m_passwordCleared ? QString() : m_project.webmirror.password;
}

ProjectData ProjectPropertiesDialog::editedProject() const
{
    // Starting from the stored record carries over what has no editor, such as the ID and the time
    // stamps. m_project itself stays as it was, so the method can be called repeatedly.
    ProjectData p = m_project;
    // In the communication view these rows keep their stored values, even where an editor clamped
    // or replaced one on load.
    if (m_mode == 0) {
        p.name = m_name->text().trimmed();
        p.author = m_author->text().trimmed();
        p.description = m_description->toPlainText().trimmed();
        p.target.width = m_width->value();
        p.target.height = m_height->value();
        p.target.colorDepth = m_colorDepth->currentData().toInt();
        p.target.platform = m_platform->currentData().toString();
        p.resources.imagePath = m_imagePath->text().trimmed();
        p.resources.linuxPath = m_linuxPath->text().trimmed();
        p.font.file = m_fontFile->text().trimmed();
        p.font.size = m_fontSize->value();
        p.i18n.separator = m_separator->text().trimmed();
        QStringList locales;
        // Empty and blank pieces are dropped, the order is kept: "en, ,zh_CN," gives "en" and
        // "zh_CN". Duplicates stay in the list.
        for (const QString &part : m_locales->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = part.trimmed();
            if (!t.isEmpty())
                locales << t;
        }
        p.i18n.locales = locales;
    }

    // From here on the rows are read in both modes. In the project view their editors hold what
    // loadFromProject put there, so a default filled in on load, such as "/ws/" for an empty
    // WebSocket path, ends up in the result.
    QString server = m_server->text().trimmed();
    // A colon anywhere counts as a port already given: "host" becomes "host:8085" and "host:9000"
    // stays. An empty address stays empty and does not turn into a bare port.
    if (!server.isEmpty() && !server.contains(QLatin1Char(':')))
        server += kGatewayPortSuffix;
    p.dataClient.server = server;
    p.dataClient.enabled = m_clientEnabled->isChecked();
    p.dataClient.websocketPath = m_wsPath->text().trimmed();
    p.dataClient.token = m_token->text().trimmed();
    p.dataClient.timeoutMs = m_timeout->value();

    p.webmirror.enabled = m_mirrorEnabled->isChecked();
    p.webmirror.port = m_mirrorPort->value();
    p.webmirror.maxClients = m_mirrorClients->value();
    p.webmirror.auth = m_mirrorAuth->isChecked();
    p.webmirror.password = storedPasswordForResult();
    const QString webroot = m_webroot->text().trimmed();
    // An emptied field is stored as the explicit default folder, in line with isValidWebRoot
    // accepting empty text.
    p.webmirror.webroot = webroot.isEmpty() ? kDefaultWebroot : webroot;
    return p;
}
