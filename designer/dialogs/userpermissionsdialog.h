#pragma once

#include "projectconfigfile.h"
#include "usergroup.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// Edits the project's user groups and users and writes them to "user_permissions.json" in the
// project folder on "保存". Passwords are never shown; they are stored hashed, in the form the
// device checks.
class UserPermissionsDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit UserPermissionsDialog(const QString &projectDir, QWidget *parent = nullptr);
    ~UserPermissionsDialog() override;

    QList<UserGroup> groups() const { return m_groups; }
    int selectedGroup() const { return m_selected; }

    // The controls, for tests.
    QListWidget *groupList() const { return m_list; }
    QTableWidget *userTable() const { return m_table; }
    QLabel *userCaption() const { return m_caption; }
    QPushButton *setPasswordButton() const { return m_setPassword; }

  public slots:
    void onGroupSelected(int index);
    void onAddGroup();
    void onDeleteGroup();
    void onEditGroup();
    void onAddUser();
    void onDeleteUser();
    void onSave();
    void onSetPassword();

  private:
    void defaultGroups();
    void loadGroups();
    bool saveGroups();
    void refreshGroupList();
    void refreshUserTable();
    bool hasSelectedGroup() const { return m_selected >= 0 && m_selected < m_groups.size(); }
    // The table row of the selected user, or -1 after telling the user what to select first.
    int selectedUserRow();
    // Asks for the passwords that managing users lack; false when the user cancelled.
    bool askManagerPasswords();

    QString m_projectDir;
    QList<UserGroup> m_groups;
    int m_selected = -1;
    ProjectConfigFile m_file;

    QListWidget *m_list = nullptr;
    QLabel *m_caption = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_setPassword = nullptr;
};
