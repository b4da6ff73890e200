/*
 * Edits user groups in m_groups, the working copy that the group list and the user table only
 * mirror. The constructor fills it from the file or with defaults; refreshGroupList then rebuilds
 * the list, whose row signal reaches onGroupSelected, which sets m_selected and refills the table.
 * The slots change m_groups first and then refresh what shows the change, so list and table rows
 * serve as indexes into it. Edits reach the file only through onSave and saveGroups, which asks
 * for missing manager passwords, hashes clear text and writes; closing the dialog drops unsaved
 * edits.
 */
#include "userpermissionsdialog.h"

#include "dialogparts.h"
#include "foundation/prompts.h"
#include "model/passwordhash.h"
#include "passwordentrydialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
}

UserPermissionsDialog::UserPermissionsDialog(const QString &projectDir, QWidget *parent)
    : QDialog(parent), m_projectDir(projectDir), m_file(projectDir + QLatin1String("/user_permissions.json"))
{
    setWindowTitle(tr("用户权限管理"));
    setMinimumSize(700, 500);
    resize(900, 640);

    auto *top = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    top->addLayout(body, 1);

    const SideListPanel side = makeSideListPanel(tr("用户组"), tr("新增用户组"), 200);
    m_list = side.list;
    QPushButton *addGroup = side.addButton;
    body->addWidget(side.panel);

    auto *userPanel = new QWidget;
    auto *userLayout = new QVBoxLayout(userPanel);
    userLayout->setContentsMargins(4, 4, 4, 4);
    m_caption = makeSectionTitle(tr("用户"));
    userLayout->addWidget(m_caption);
    m_table = new QTableWidget(0, 3);
    m_table->setHorizontalHeaderLabels({tr("用户名"), tr("可管理"), tr("备注")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are read-only because nothing copies an edited cell back into m_groups.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    userLayout->addWidget(m_table, 1);
    auto *userButtons = new QHBoxLayout;
    auto *addUser = new QPushButton(tr("新增用户"));
    auto *deleteUser = new QPushButton(tr("删除用户"));
    m_setPassword = new QPushButton(tr("设置密码…"));
    userButtons->addWidget(addUser);
    userButtons->addWidget(deleteUser);
    userButtons->addWidget(m_setPassword);
    userButtons->addStretch();
    userLayout->addLayout(userButtons);
    body->addWidget(userPanel, 1);

    auto *buttonBar = new QWidget;
    auto *buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addStretch();
    auto *editGroup = new QPushButton(tr("编辑用户组"));
    auto *deleteGroup = new QPushButton(tr("删除用户组"));
    auto *save = new QPushButton(tr("保存"));
    auto *close = new QPushButton(tr("关闭"));
    for (QPushButton *b : {editGroup, deleteGroup, save, close})
        buttons->addWidget(b);
    top->addWidget(buttonBar);

    // Connected before the groups are loaded, so that the first row selected during loading
    // already fills the caption and the table.
    connect(m_list, &QListWidget::currentRowChanged, this, &UserPermissionsDialog::onGroupSelected);
    connect(addGroup, &QPushButton::clicked, this, &UserPermissionsDialog::onAddGroup);
    connect(addUser, &QPushButton::clicked, this, &UserPermissionsDialog::onAddUser);
    connect(deleteUser, &QPushButton::clicked, this, &UserPermissionsDialog::onDeleteUser);
    connect(m_setPassword, &QPushButton::clicked, this, &UserPermissionsDialog::onSetPassword);
    connect(editGroup, &QPushButton::clicked, this, &UserPermissionsDialog::onEditGroup);
    connect(deleteGroup, &QPushButton::clicked, this, &UserPermissionsDialog::onDeleteGroup);
    connect(save, &QPushButton::clicked, this, &UserPermissionsDialog::onSave);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // With an empty folder m_file was built for "/user_permissions.json" at the file system root,
    // so it is not read; onSave refuses to write in the same case.
    if (m_projectDir.isEmpty())
        defaultGroups();
    else
        loadGroups();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

UserPermissionsDialog::~UserPermissionsDialog() = default;

// Fills m_groups with three groups and a single user, "admin", who may manage but has no password.
// Saving these defaults unchanged therefore makes askManagerPasswords ask for one first.
void UserPermissionsDialog::defaultGroups()
{
    UserAccount admin;
    admin.name = QStringLiteral("admin");
    admin.canManage = true;
    admin.notes = tr("默认管理员");
    m_groups = {UserGroup{tr("管理员组"), {admin}}, UserGroup{tr("工程师组"), {}}, UserGroup{tr("普通用户组"), {}}};
    if (m_list)
        refreshGroupList();
}

// Ends with the default groups unless the file holds an array with at least one object. A missing
// file matches none of the branches and gets the defaults without a message, while the other
// failures are reported first.
void UserPermissionsDialog::loadGroups()
{
    QJsonDocument document;
    QString reason;
    const ProjectConfigFile::Status status = m_file.read(&document, &reason);
    if (status == ProjectConfigFile::Unreadable) {
        m_file.reportUnusable(this, tr("加载失败"), tr("无法读取文件：%1").arg(reason));
    } else if (status == ProjectConfigFile::Malformed) {
        m_file.reportUnusable(this, tr("加载失败"), tr("JSON 解析错误：%1").arg(reason));
    } else if (status == ProjectConfigFile::Loaded && !document.isArray()) {
        // The text parsed, so read returned Loaded; only this check finds the wrong root, and the
        // file has to be marked by hand.
        m_file.markUnusable();
        m_file.reportUnusable(this, tr("加载失败"), tr("JSON 格式错误：期望数组格式"));
    } else if (status == ProjectConfigFile::Loaded) {
        m_groups = UserGroup::listFromJson(document.array());
        // Reached for [] and also for an array such as [1, 2], whose elements listFromJson skips.
        if (m_groups.isEmpty())
            defaultGroups();
        refreshGroupList();
        return;
    }
    defaultGroups();
    refreshGroupList();
}

// Rebuilds the list from m_groups and reselects the former row, which also brings m_selected, the
// caption and the table up to date through onGroupSelected.
void UserPermissionsDialog::refreshGroupList()
{
    int row = m_list->currentRow();
    {
        // Blocked so that onGroupSelected does not run on a half-built list. Clearing leaves no
        // current row, so the setCurrentRow after this block is a real change and emits the
        // signal, even for the same row number.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const UserGroup &group : std::as_const(m_groups))
            m_list->addItem(group.name);
    }
    // After the last of three groups is deleted, row 2 no longer exists in a list of two, and the
    // selection falls back to row 0.
    if (row < 0 || row >= m_list->count())
        row = 0;
    // An empty list has no row to select and so sends no signal; the selection, caption and table
    // are reset directly instead.
    if (m_list->count() == 0) {
        m_selected = -1;
        m_caption->setText(tr("用户"));
        refreshUserTable();
        return;
    }
    m_list->setCurrentRow(row);
}

// An index outside m_groups, such as the -1 sent when the list loses its current row, leaves the
// selection and the table as they are.
void UserPermissionsDialog::onGroupSelected(int index)
{
    if (index < 0 || index >= m_groups.size())
        return;
    m_selected = index;
    m_caption->setText(tr("%1 下的用户").arg(m_groups.at(index).name));
    refreshUserTable();
}

void UserPermissionsDialog::refreshUserTable()
{
    // Dropping the rows first deletes the old items, which the table owns, and leaves an empty
    // table when no group is selected.
    m_table->setRowCount(0);
    if (!hasSelectedGroup())
        return;
    const QList<UserAccount> &users = m_groups.at(m_selected).users;
    m_table->setRowCount(users.size());
    // Row i shows users[i], and selectedUserRow relies on that match; sorting the table would make
    // the other slots act on the wrong user.
    for (int i = 0; i < users.size(); ++i) {
        const UserAccount &user = users.at(i);
        m_table->setItem(i, 0, new QTableWidgetItem(user.name));
        m_table->setItem(i, 1, new QTableWidgetItem(user.canManage ? tr("可管理") : tr("普通")));
        m_table->setItem(i, 2, new QTableWidgetItem(user.notes.isEmpty() ? tr("无数据") : user.notes));
    }
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    m_table->horizontalHeader()->setStretchLastSection(true);
}

// Adds an empty group under the trimmed name; a cancelled prompt or a blank name adds nothing.
// Names are not compared, so equal ones stay separate groups told apart by their index.
void UserPermissionsDialog::onAddGroup()
{
    QString name;
    if (!Prompts::handler()->getText(this, tr("新增用户组"), tr("请输入用户组名称:"), QString(), &name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    m_groups.append(UserGroup{name, {}});
    refreshGroupList();
    // The new group was appended, so it is the last row; refreshGroupList had gone back to the
    // former one.
    m_list->setCurrentRow(m_list->count() - 1);
}

void UserPermissionsDialog::onDeleteGroup()
{
    if (!hasSelectedGroup()) {
        Prompts::information(this, tr("提示"), tr("请先选择一个用户组。"));
        return;
    }
    const QMessageBox::StandardButton answer = Prompts::question(
        this, tr("确认删除"), tr("确定要删除用户组「%1」及其下的所有用户吗？").arg(m_groups.at(m_selected).name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_groups.removeAt(m_selected);
    // The old index now means the following group, or none, so it is cleared until the list
    // reports a new selection.
    m_selected = -1;
    refreshGroupList();
    // Deleting row 1 of three makes refreshGroupList choose row 1 again; this moves on to the
    // first group, so a deletion ends there wherever it happened.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void UserPermissionsDialog::onEditGroup()
{
    if (!hasSelectedGroup()) {
        Prompts::information(this, tr("提示"), tr("请先选择一个用户组。"));
        return;
    }
    QString name;
    if (!Prompts::handler()->getText(this, tr("重命名用户组"), tr("请输入新的用户组名称:"),
                                     m_groups.at(m_selected).name, &name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // Copied because rebuilding the list writes m_selected again through onGroupSelected.
    const int row = m_selected;
    m_groups[row].name = name;
    refreshGroupList();
    m_list->setCurrentRow(row);
    onGroupSelected(row);
}

void UserPermissionsDialog::onAddUser()
{
    if (!hasSelectedGroup()) {
        Prompts::information(this, tr("提示"), tr("请先选择一个用户组。"));
        return;
    }
    // The dialog lives on the stack and owns its line edits, so their text stays readable after it
    // closes, until this method returns.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("新增用户"));
    dialog.setMinimumWidth(360);
    auto *form = new QFormLayout(&dialog);
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("userNameEdit"));
    name->setPlaceholderText(tr("必填"));
    auto *password = new QLineEdit;
    password->setObjectName(QStringLiteral("passwordEdit"));
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(tr("可选"));
    auto *notes = new QLineEdit;
    notes->setObjectName(QStringLiteral("notesEdit"));
    notes->setPlaceholderText(tr("备注（可选）"));
    form->addRow(tr("用户名:"), name);
    form->addRow(tr("密码:"), password);
    form->addRow(tr("备注:"), notes);
    const OkCancelRow buttons = makeOkCancelRow(tr("确定"), tr("取消"));
    form->addRow(buttons.layout);
    connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    UserAccount user;
    user.name = name->text().trimmed();
    // Checked after the dialog has closed: a name of blanks only drops the whole entry, and
    // m_groups stays unchanged.
    if (user.name.isEmpty()) {
        Prompts::warning(this, tr("提示"), tr("用户名不能为空。"));
        return;
    }
    // The form has no control for canManage, so it keeps its default false and askManagerPasswords
    // passes over users added here.
    user.password = hashPassword(password->text());
    user.notes = notes->text().trimmed();
    m_groups[m_selected].users.append(user);
    refreshUserTable();
}

int UserPermissionsDialog::selectedUserRow()
{
    if (!hasSelectedGroup()) {
        Prompts::information(this, tr("提示"), tr("请先选择一个用户组。"));
        return -1;
    }
    const int row = m_table->currentRow();
    // Checked against m_groups because the callers index the user list with this row without a
    // test of their own. The row is -1 when no cell is current.
    if (row < 0 || row >= m_groups.at(m_selected).users.size()) {
        Prompts::information(this, tr("提示"), tr("请先在右侧表格中选择一个用户。"));
        return -1;
    }
    return row;
}

void UserPermissionsDialog::onDeleteUser()
{
    const int row = selectedUserRow();
    if (row < 0)
        return;
    // A reference into m_groups, not a copy, so that the removal below changes the data that is
    // saved.
    QList<UserAccount> &users = m_groups[m_selected].users;
    const QMessageBox::StandardButton answer =
        Prompts::question(this, tr("确认删除"), tr("确定要删除用户「%1」吗？").arg(users.at(row).name),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    users.removeAt(row);
    refreshUserTable();
}

void UserPermissionsDialog::onSetPassword()
{
    const int row = selectedUserRow();
    if (row < 0)
        return;
    QList<UserAccount> &users = m_groups[m_selected].users;
    PasswordEntryDialog dialog(tr("设置密码"), tr("为用户「%1」设置新密码。").arg(users.at(row).name), this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    // Only the hash is kept. The table has no password column, so it needs no refresh.
    users[row].password = hashPassword(dialog.password());
}

// Goes through the groups in order and stores each password at once. When the user cancels at the
// second prompt, the first password stays in m_groups although the save is abandoned.
bool UserPermissionsDialog::askManagerPasswords()
{
    for (UserGroup &group : m_groups) {
        for (UserAccount &user : group.users) {
            if (!user.canManage || !user.password.isEmpty())
                continue;
            PasswordEntryDialog dialog(
                tr("设置管理员密码"),
                tr("用户「%1」（%2）可以管理，但还没有密码。请先为其设置密码，然后再保存。").arg(user.name, group.name),
                this);
            if (Prompts::execDialog(&dialog) != QDialog::Accepted)
                return false;
            user.password = hashPassword(dialog.password());
        }
    }
    return true;
}

void UserPermissionsDialog::onSave()
{
    if (m_projectDir.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("当前工程尚未保存，无法写入权限文件。\n请先保存工程后再试。"));
        return;
    }
    saveGroups();
}

// Changes m_groups itself before writing, so a failed write leaves the edits and the hashes in
// memory and the user can save again. The isPasswordHash test keeps a later save from hashing a
// hash, which would no longer match the password.
bool UserPermissionsDialog::saveGroups()
{
    // A managing user without a password would let anyone manage the panel.
    if (!askManagerPasswords())
        return false;
    // Clear text read from an older file leaves the designer only as a hash.
    for (UserGroup &group : m_groups)
        for (UserAccount &user : group.users)
            if (!user.password.isEmpty() && !isPasswordHash(user.password))
                user.password = hashPassword(user.password);
    QString error;
    if (!m_file.write(QJsonDocument(UserGroup::listToJson(m_groups)), &error)) {
        Prompts::warning(this, tr("保存失败"), tr("无法写入文件：%1\n%2").arg(m_file.path(), error));
        return false;
    }
    Prompts::information(this, tr("保存成功"), tr("用户权限数据已保存到：\n%1").arg(m_file.path()));
    return true;
}
