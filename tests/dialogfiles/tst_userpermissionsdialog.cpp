// The user-permission dialog: "user_permissions.json" read with its fallbacks and written byte
// for byte, groups and users edited, and the passwords: the committed fixture (one hash with a
// fixed salt, one older clear text, one empty) kept, hashed at save, set with "设置密码…", and a
// managing user without one asked for at save.

#include "dialogfilesfixture.h"
#include "dialogs/passwordentrydialog.h"
#include "dialogs/userpermissionsdialog.h"
#include "filelimit.h"
#include "model/passwordhash.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Exercises the user-permission dialog by calling its slots directly, with the inherited prompt
// recorder answering questions and handing nested dialogs to a handler. Each test opens the dialog
// on a fixture, on raw JSON or on an empty folder, and then compares the groups in memory, the
// recorded messages and the saved file. Clear text from a file stays as it is until a save,
// whereas passwords typed into a dialog are hashed at once. An answer or handler stays in force
// until it is replaced, so the order of steps within a test matters.
const char kAdminPassword[] = "Tarn-2026!";

// Gives the bytes 0 to 15 in order. The first byte is zero, so the salt cannot come from a plain C
// string, which would end before its first character.
QByteArray fixtureSalt()
{
    QByteArray salt;
    for (char i = 0; i < 16; ++i)
        salt.append(i);
    return salt;
}

// The default groups as the dialog writes them, with the admin's password in place.
QByteArray defaultGroupsFile(const QString &adminPassword)
{
    // The keys stand in alphabetical order because QJsonObject keeps them sorted, and an empty
    // array spans two lines as in Qt's indented output. Both have to stay so, since the result is
    // compared byte for byte.
    return QStringLiteral(R"([
    {
        "name": "管理员组",
        "users": [
            {
                "canManage": true,
                "name": "admin",
                "notes": "默认管理员",
                "password": "%1"
            }
        ]
    },
    {
        "name": "工程师组",
        "users": [
        ]
    },
    {
        "name": "普通用户组",
        "users": [
        ]
    }
]
)")
        .arg(adminPassword)
        .toUtf8();
}

// Fills a password dialog with the text (twice) and accepts it; any other dialog is rejected.
std::function<int(QDialog *)> typePassword(const QString &text, QStringList *titles = nullptr)
{
    // The titles pointer is copied into the handler, so the list it points to must outlive every
    // call of that handler.
    return [text, titles](QDialog *d) {
        auto *p = qobject_cast<PasswordEntryDialog *>(d);
        if (titles)
            *titles << d->windowTitle();
        if (!p)
            return int(QDialog::Rejected);
        p->passwordEdit()->setText(text);
        p->repeatEdit()->setText(text);
        // The answer follows the OK button, so a text that the dialog refuses ends as a cancel
        // here and not as an acceptance a user could never reach.
        return p->okButton()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Reads the shown texts from top to bottom. Each cell of the column needs an item, because
// QTableWidget::item() returns null for a cell that was never set.
QStringList tableColumn(QTableWidget *table, int column)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, column)->text();
    return out;
}

} // namespace

class TstUserPermissionsDialog : public DialogFilesTest
{
    Q_OBJECT

    QString configPath() const { return m_dir->filePath(QStringLiteral("user_permissions.json")); }

  private slots:
    void theFixtureIsReadAndItsPasswordsKeptOrHashed()
    {
        // QFile::copy() does not overwrite, so this relies on a folder without the file.
        QVERIFY(QFile::copy(QStringLiteral(TARN_USERS_FIXTURE), configPath()));
        // QFile::copy() carries the permissions over as well. A read-only fixture would give a
        // read-only copy, so the owner gets write access before any save.
        QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
        UserPermissionsDialog dialog(m_dir->path());
        const QList<UserGroup> groups = dialog.groups();
        QCOMPARE(groups.size(), 2);
        // The same text, salt and count give the same hash, so the admin's stored password can be
        // compared as a whole string.
        const QString adminHash = hashPasswordWith(QString::fromUtf8(kAdminPassword), fixtureSalt(), 100000);
        QCOMPARE(groups.at(0).users.at(0).password, adminHash);
        QVERIFY(passwordMatches(adminHash, QString::fromUtf8(kAdminPassword)));
        QVERIFY(!passwordMatches(adminHash, QString()));
        // Loading leaves the older clear text as it is; it is replaced by a hash at the save
        // below.
        QCOMPARE(groups.at(1).users.at(0).password, QStringLiteral("1234"));
        QCOMPARE(dialog.userCaption()->text(), QString::fromUtf8("管理员组 下的用户"));
        dialog.groupList()->setCurrentRow(1);
        QCOMPARE(tableColumn(dialog.userTable(), 0), (QStringList{"operator", "guest"}));
        QCOMPARE(tableColumn(dialog.userTable(), 1), (QStringList{"普通", "普通"}));
        QCOMPARE(tableColumn(dialog.userTable(), 2), (QStringList{"早班", "无数据"}));
        // None of the three columns may show the password, neither in its own cell nor as part of
        // another text.
        for (int r = 0; r < dialog.userTable()->rowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY(!dialog.userTable()->item(r, c)->text().contains(QStringLiteral("1234")));

        dialog.onSave();
        QCOMPARE(m_prompts->dialogs, 0); // the admin has a password: nothing to ask
        QCOMPARE(m_prompts->messages,
                 QStringList{QString::fromUtf8("保存成功|用户权限数据已保存到：\n") + configPath()});
        const QJsonArray saved = QJsonDocument::fromJson(readBytes(configPath())).array();
        const QList<UserGroup> written = UserGroup::listFromJson(saved);
        QCOMPARE(written.at(0).users.at(0).password, adminHash);
        // This hash is made during the save and is not known beforehand, so it is checked by
        // matching the old text and refusing a longer one.
        const QString operatorStored = written.at(1).users.at(0).password;
        QVERIFY(isPasswordHash(operatorStored));
        QVERIFY(passwordMatches(operatorStored, QStringLiteral("1234")));
        QVERIFY(!passwordMatches(operatorStored, QStringLiteral("12345")));
        // An empty password stays empty and is not turned into the hash of an empty text.
        QCOMPARE(written.at(1).users.at(1).password, QString());
        QVERIFY(!readBytes(configPath()).contains("\"1234\""));
        // Everything else of the fixture is written as it was read.
        UserGroup expected =
            UserGroup::listFromJson(QJsonDocument::fromJson(readBytes(QStringLiteral(TARN_USERS_FIXTURE))).array())[1];
        // Only the operator's password may differ from the fixture. Copying the new hash into the
        // expected group lets one comparison cover all the rest.
        expected.users[0].password = operatorStored;
        QCOMPARE(written.at(1), expected);
    }

    void shapesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("message");
        // The salt is fixed here so that the expected files can be put together before the dialog
        // runs; the test later swaps the hash it really finds for this one.
        const QByteArray admin = hashPasswordWith(QStringLiteral("pw"), "0123456789abcdef", 1000).toUtf8();
        QTest::newRow("empty array") << QByteArray("[]") << defaultGroupsFile(admin) << QString();
        // Elements that are not objects are skipped. Nothing remains of this array, so it ends
        // like the empty one: default groups and no message.
        QTest::newRow("no object element") << QByteArray("[1, \"x\"]") << defaultGroupsFile(admin) << QString();
        QTest::newRow("missing") << QByteArray() << defaultGroupsFile(admin) << QString();
        // The 7 and the "u" are dropped, while objects survive with defaults for fields of the
        // wrong type: users 5 becomes an empty list, name 3 an empty text and canManage "yes"
        // false. The unknown "extra" key is lost, but the spaces in " sp " and " n " are kept,
        // since loading does not trim.
        QTest::newRow("wrong types") << QByteArray(R"([7, {"name": "", "users": 5, "extra": 1},
                           {"name": "G", "users": ["u", {"name": 3, "canManage": "yes", "notes": null,
                                                         "password": ["p"]}, {"name": " sp ", "notes": " n "}]}])")
                                     << QByteArray(R"([
    {
        "name": "",
        "users": [
        ]
    },
    {
        "name": "G",
        "users": [
            {
                "canManage": false,
                "name": "",
                "notes": "",
                "password": ""
            },
            {
                "canManage": false,
                "name": " sp ",
                "notes": " n ",
                "password": ""
            }
        ]
    }
]
)") << QString();
        // The root has to be an array, so even an empty object is reported and kept aside, unlike
        // the empty array above.
        QTest::newRow("object") << QByteArray("{}") << defaultGroupsFile(admin)
                                << QString::fromUtf8("加载失败|JSON 格式错误：期望数组格式");
        QTest::newRow("malformed") << QByteArray("[{") << defaultGroupsFile(admin)
                                   << QString::fromUtf8("加载失败|JSON 解析错误：");
    }
    void shapesRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QString, message);
        // Only the "missing" row has a null input; it leaves the folder without a file.
        if (!input.isNull())
            writeBytes(configPath(), input);
        UserPermissionsDialog dialog(m_dir->path());
        if (message.isEmpty()) {
            QCOMPARE(m_prompts->messages, QStringList());
        } else {
            QCOMPARE(m_prompts->messages.size(), 1);
            QVERIFY2(m_prompts->messages.at(0).startsWith(message) &&
                         m_prompts->messages.at(0).contains(configPath() + ".bak"),
                     qPrintable(m_prompts->messages.at(0)));
        }
        // The default admin gets its password at the first save; a known one keeps the bytes exact.
        m_prompts->dialogAnswer = [](QDialog *d) {
            // The cast is not checked, so this handler only suits saves whose sole nested dialog
            // is the password entry.
            auto *p = qobject_cast<PasswordEntryDialog *>(d);
            p->passwordEdit()->setText(QStringLiteral("pw"));
            p->repeatEdit()->setText(QStringLiteral("pw"));
            return int(QDialog::Accepted);
        };
        dialog.onSave();
        const QList<UserGroup> written =
            UserGroup::listFromJson(QJsonDocument::fromJson(readBytes(configPath())).array());
        QByteArray bytes = readBytes(configPath());
        // Only a file whose first user is a manager had a password set at the save. In the "wrong
        // types" row the first group has no users, so its bytes are compared untouched.
        if (!written.isEmpty() && !written.at(0).users.isEmpty() && written.at(0).users.at(0).canManage) {
            const QString stored = written.at(0).users.at(0).password;
            QVERIFY(passwordMatches(stored, QStringLiteral("pw")));
            // With the real hash replaced by the one from the table, every other byte of the file
            // can still be compared exactly.
            bytes.replace(stored.toUtf8(), hashPasswordWith(QStringLiteral("pw"), "0123456789abcdef", 1000).toUtf8());
        }
        QCOMPARE(bytes, output);
        // The ".bak" file holds the rejected input unchanged, and it exists only for the rows that
        // expect a message.
        QCOMPARE(readBytes(configPath() + ".bak"), message.isEmpty() ? QByteArray("<missing>") : input);
    }

    void aManagingUserWithoutPasswordIsAskedForOne()
    {
        // There is no file yet, so the dialog starts with the default groups, whose admin has no
        // password.
        UserPermissionsDialog dialog(m_dir->path());
        // Cancel writes nothing.
        QStringList titles;
        m_prompts->dialogAnswer = [&](QDialog *d) {
            titles << d->windowTitle();
            return int(QDialog::Rejected);
        };
        dialog.onSave();
        // The title differs from the one used when a password is set for a selected user, which
        // tells the two uses of the entry dialog apart.
        QCOMPARE(titles, QStringList{QString::fromUtf8("设置管理员密码")});
        QVERIFY(!QFile::exists(configPath()));
        QCOMPARE(m_prompts->messages, QStringList());

        // Two different entries never accept.
        m_prompts->dialogAnswer = [](QDialog *d) {
            auto *p = qobject_cast<PasswordEntryDialog *>(d);
            p->passwordEdit()->setText(QStringLiteral("a"));
            p->repeatEdit()->setText(QStringLiteral("b"));
            // The OK button and the error text must already react to setText(), without any click.
            // Both fields also have to hide what is typed.
            const bool blocked = !p->okButton()->isEnabled() &&
                                 p->errorLabel()->text() == QString::fromUtf8("两次输入的密码不一致。") &&
                                 p->passwordEdit()->echoMode() == QLineEdit::Password &&
                                 p->repeatEdit()->echoMode() == QLineEdit::Password;
            // Clearing both fields makes them equal again, so a disabled OK button now shows that
            // an empty password is refused too.
            p->repeatEdit()->setText(QString());
            p->passwordEdit()->setText(QString());
            const bool emptyBlocked = !p->okButton()->isEnabled();
            // The checks are reported through the result, because QVERIFY returns without a value
            // and cannot be used in a lambda that returns int. Rejected means that both held;
            // Accepted would let the save go on towards the file check below.
            return blocked && emptyBlocked ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        dialog.onSave();
        QVERIFY(!QFile::exists(configPath()));

        // The surrounding spaces are part of the password: the stored hash has to match " s3cret "
        // and refuse "s3cret".
        m_prompts->dialogAnswer = typePassword(QStringLiteral(" s3cret "));
        dialog.onSave();
        const QList<UserGroup> written =
            UserGroup::listFromJson(QJsonDocument::fromJson(readBytes(configPath())).array());
        QVERIFY(passwordMatches(written.at(0).users.at(0).password, QStringLiteral(" s3cret ")));
        QVERIFY(!passwordMatches(written.at(0).users.at(0).password, QStringLiteral("s3cret")));
        // Asked once: the next save keeps that hash.
        const int asked = m_prompts->dialogs;
        // The handler is still installed and would answer again, so the unchanged counter proves
        // that no dialog was shown. Equal groups then show that the hash was not hashed a second
        // time.
        dialog.onSave();
        QCOMPARE(m_prompts->dialogs, asked);
        QCOMPARE(UserGroup::listFromJson(QJsonDocument::fromJson(readBytes(configPath())).array()), written);
    }

    void setPasswordReplacesTheSelectedUsersPassword()
    {
        QVERIFY(QFile::copy(QStringLiteral(TARN_USERS_FIXTURE), configPath()));
        QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
        UserPermissionsDialog dialog(m_dir->path());
        QCOMPARE(dialog.setPasswordButton()->text(), QString::fromUtf8("设置密码…"));
        dialog.groupList()->setCurrentRow(1);
        // Choosing a group does not select a user, so the request ends with a hint and opens no
        // entry dialog.
        dialog.onSetPassword();
        QCOMPARE(m_prompts->messages, QStringList{QString::fromUtf8("提示|请先在右侧表格中选择一个用户。")});
        // Row 1 of the second group is "guest", whose password was empty until now.
        dialog.userTable()->setCurrentCell(1, 0);
        QStringList titles;
        m_prompts->dialogAnswer = typePassword(QStringLiteral("guest-pw"), &titles);
        dialog.onSetPassword();
        QCOMPARE(titles, QStringList{QString::fromUtf8("设置密码")});
        // The new hash is read from the dialog's own groups before any save, so it is made when
        // the entry is accepted.
        const QString stored = dialog.groups().at(1).users.at(1).password;
        QVERIFY(isPasswordHash(stored) && passwordMatches(stored, QStringLiteral("guest-pw")));
        // A cancelled entry keeps the password.
        m_prompts->dialogAnswer = nullptr;
        // Without a handler the entry dialog counts as cancelled.
        dialog.onSetPassword();
        QCOMPARE(dialog.groups().at(1).users.at(1).password, stored);
    }

    void groupsAndUsersAreEdited()
    {
        UserPermissionsDialog dialog(m_dir->path());
        QCOMPARE(dialog.groupList()->count(), 3);
        // Each queued text answers one question. The second call below finds none left and counts
        // as cancelled.
        m_prompts->texts = {QStringLiteral("  Ops  ")};
        dialog.onAddGroup();
        QCOMPARE(dialog.groupList()->currentItem()->text(), QStringLiteral("Ops"));
        dialog.onAddGroup(); // cancelled
        m_prompts->texts = {QStringLiteral("   ")};
        dialog.onAddGroup();
        // Three default groups plus "Ops" make four, so neither the cancelled nor the blank name
        // added a group.
        QCOMPARE(dialog.groups().size(), 4);

        // A new user: name and notes trimmed, the password hashed as typed, never a manager.
        m_prompts->dialogAnswer = [](QDialog *d) {
            // The fields are found by object name. Renaming one in the dialog makes findChild()
            // return null, and this handler would then crash.
            d->findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(QStringLiteral(" op "));
            d->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral(" pw "));
            d->findChild<QLineEdit *>(QStringLiteral("notesEdit"))->setText(QStringLiteral(" night "));
            return int(QDialog::Accepted);
        };
        dialog.onAddUser();
        // The new group was appended at index 3 and selected, so the user lands there without
        // another selection.
        const UserAccount user = dialog.groups().at(3).users.at(0);
        QCOMPARE(user.name, QStringLiteral("op"));
        QCOMPARE(user.notes, QStringLiteral("night"));
        QVERIFY(!user.canManage);
        QVERIFY(isPasswordHash(user.password) && passwordMatches(user.password, QStringLiteral(" pw ")));
        QCOMPARE(tableColumn(dialog.userTable(), 0), QStringList{"op"});
        m_prompts->dialogAnswer = [](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(QStringLiteral("  "));
            return int(QDialog::Accepted);
        };
        dialog.onAddUser();
        QCOMPARE(m_prompts->messages.last(), QString::fromUtf8("提示|用户名不能为空。"));
        // The blank name was accepted in the input dialog but refused afterwards, so the group
        // still has its one user.
        QCOMPARE(dialog.groups().at(3).users.size(), 1);

        // The trimmed name already belongs to the group in row 1. The duplicate is accepted, so a
        // name does not identify a group; its row does.
        m_prompts->texts = {QStringLiteral(" 工程师组 ")};
        dialog.onEditGroup();
        QCOMPARE(dialog.groups().at(3).name, QString::fromUtf8("工程师组"));
        QCOMPARE(dialog.groupList()->currentRow(), 3);
        QCOMPARE(dialog.userCaption()->text(), QString::fromUtf8("工程师组 下的用户"));

        dialog.userTable()->setCurrentCell(0, 0);
        // Deletion depends on the recorded answer: No keeps the user, and Yes removes it.
        m_prompts->answer = QMessageBox::No;
        dialog.onDeleteUser();
        QCOMPARE(dialog.groups().at(3).users.size(), 1);
        m_prompts->answer = QMessageBox::Yes;
        dialog.onDeleteUser();
        QCOMPARE(m_prompts->messages.last(), QString::fromUtf8("确认删除|确定要删除用户「op」吗？"));
        QCOMPARE(dialog.groups().at(3).users.size(), 0);

        // Every group can go; the first remaining one is shown after each deletion.
        dialog.groupList()->setCurrentRow(1);
        // The answer is still Yes from the user deletion, so the group goes without further setup.
        dialog.onDeleteGroup();
        QCOMPARE(dialog.groupList()->currentRow(), 0);
        QCOMPARE(dialog.userCaption()->text(), QString::fromUtf8("管理员组 下的用户"));
        // This loop ends only because each deletion is confirmed; with No as the answer the count
        // would never fall.
        while (dialog.groupList()->count() > 0)
            dialog.onDeleteGroup();
        // With no group left the selection is -1, and the table must not keep rows of the last
        // group.
        QCOMPARE(dialog.selectedGroup(), -1);
        QCOMPARE(dialog.userTable()->rowCount(), 0);
        m_prompts->messages.clear();
        dialog.onAddUser();
        dialog.onEditGroup();
        dialog.onDeleteGroup();
        // Each of the three calls must stop at the missing selection with the same hint, giving
        // exactly three messages.
        QCOMPARE(m_prompts->messages, QStringList(3, QString::fromUtf8("提示|请先选择一个用户组。")));
        dialog.onSave();
        // Without groups there is no managing user, so the save asks for no password and writes an
        // empty array.
        QCOMPARE(readBytes(configPath()), QByteArray("[\n]\n"));
        UserPermissionsDialog reopened(m_dir->path());
        // An empty array loads as the three default groups, so deleting every group does not
        // outlast reopening the dialog.
        QCOMPARE(reopened.groupList()->count(), 3);
    }

    void failedSavesKeepTheFileAndTheData()
    {
        // With an empty folder path there is nowhere to write, so the save stops with a hint
        // before it asks for the default admin's password.
        UserPermissionsDialog none{QString()};
        none.onSave();
        QCOMPARE(m_prompts->messages,
                 QStringList{QString::fromUtf8("提示|当前工程尚未保存，无法写入权限文件。\n请先保存工程后再试。")});

        QVERIFY(QFile::copy(QStringLiteral(TARN_USERS_FIXTURE), configPath()));
        QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray old = readBytes(configPath());
        m_prompts->messages.clear();
        UserPermissionsDialog dialog(m_dir->path());
        {
            // The fixture's admin already has a password, so the save gets as far as writing, and
            // there the limit makes it fail.
            FileSizeLimit limit(100);
            dialog.onSave();
        }
        QCOMPARE(readBytes(configPath()), old);
        QCOMPARE(m_prompts->messages.size(), 1);
        const QString prefix = QString::fromUtf8("保存失败|无法写入文件：") + configPath() + QLatin1Char('\n');
        // The message has to be longer than the fixed text, so a reason must follow the path.
        QVERIFY2(m_prompts->messages.at(0).startsWith(prefix) && m_prompts->messages.at(0).size() > prefix.size(),
                 qPrintable(m_prompts->messages.at(0)));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"user_permissions.json"});
        // Once the limit is gone, the same dialog can save without being reopened.
        dialog.onSave();
        QVERIFY(m_prompts->messages.last().startsWith(QString::fromUtf8("保存成功|")));
    }

    void aFolderInPlaceOfTheFileIsReportedAndLeftAlone()
    {
        // A folder takes the file's name, so the path exists but can be neither read nor written
        // as a file. The folder inside keeps it from being empty, and an ordinary directory
        // removal would fail on it.
        QVERIFY(QDir().mkpath(configPath() + "/inside"));
        UserPermissionsDialog dialog(m_dir->path());
        QCOMPARE(dialog.groupList()->count(), 3);
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY2(m_prompts->messages.at(0).startsWith(QString::fromUtf8("加载失败|无法读取文件：")),
                 qPrintable(m_prompts->messages.at(0)));
        // The unreadable path led to the default groups, so the admin needs a password before the
        // save reaches the write that is to fail.
        m_prompts->dialogAnswer = typePassword(QStringLiteral("pw"));
        dialog.onSave();
        QCOMPARE(m_prompts->messages.size(), 2);
        QVERIFY2(m_prompts->messages.at(1).startsWith(QString::fromUtf8("保存失败|无法写入文件：")),
                 qPrintable(m_prompts->messages.at(1)));
        // The inner folder must survive both the failed load and the failed save, so the obstacle
        // is neither cleared nor moved aside.
        QVERIFY(QFileInfo(configPath() + "/inside").isDir());
        QCOMPARE(dialog.groups().size(), 3);
    }
};

// Defines main() for this test class alone, so each test file becomes a program of its own. The
// moc file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TstUserPermissionsDialog)
#include "tst_userpermissionsdialog.moc"
