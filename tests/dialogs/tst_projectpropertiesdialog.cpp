// The project properties dialog: what each editor shows and what the edited copy receives, the
// repairs of stored values, the two views, the gateway token and its designer default, the web
// mirror's set-only password and web root, and the font import.

#include "dialogprompts.h"
#include "dialogs/gatewaytokensetting.h"
#include "dialogs/projectpropertiesdialog.h"
#include "foundation/programenvironment.h"
#include "model/passwordhash.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Searches all descendants by object name. The result is null when the dialog has no such line
// edit, and the tests use it unchecked, so renaming an editor in the dialog crashes a test instead
// of failing a comparison.
QLineEdit *edit(ProjectPropertiesDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(QLatin1String(name));
}

// The button box is found by type alone, which works as long as the dialog holds a single one.
QPushButton *okButton(ProjectPropertiesDialog &d)
{
    return d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// The two fields are set one after the other, so the dialog passes through a mismatched pair, for
// instance "pw" against an empty confirmation. Tests look at the result only after both calls.
void setPassword(ProjectPropertiesDialog &d, const QString &first, const QString &second)
{
    edit(d, "passwordEdit")->setText(first);
    edit(d, "passwordConfirmEdit")->setText(second);
}

// True only when the file opens and the whole array is taken. An existing file is truncated, the
// parent folder must exist, and the file is closed on return, so the bytes are there for the next
// reader.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// The dialogs are never shown or executed: a test builds a ProjectData, sets editors directly and
// compares what editedProject() returns. The last constructor argument picks the view: 0, the
// default, is the project view with two tabs, and 1 is the communication view with one.
class TestProjectPropertiesDialog : public QObject
{
    Q_OBJECT

  private:
    // One folder for the whole run, so a default token saved by one test would still be there for
    // the next if init() did not remove it.
    QTemporaryDir m_config;

  private slots:
    void init()
    {
        // No default token unless a test sets one.
        ProgramEnvironment::setConfigDir(m_config.path());
        // The result is ignored on purpose: remove() returns false when there is no file, which is
        // the usual case here.
        QFile::remove(defaultGatewayTokenFilePath());
    }
    // Runs once after the last test, while m_config still exists, so the environment does not keep
    // pointing at a folder that is deleted with the test object.
    void cleanupTestCase() { ProgramEnvironment::setConfigDir(QString()); }

    // No editor is touched, so the repair happens between loading and editedProject(). The project
    // view also repairs the connection and mirror values: port 0 becomes 8090 and -3 clients
    // become 4. The communication view does not do the reverse, see
    // communicationViewKeepsProjectFields().
    void repairsOutOfRangeValues()
    {
        ProjectData p;
        p.target.colorDepth = 8;
        p.target.platform = QStringLiteral("dos");
        p.font.size = 0;
        p.i18n.separator.clear();
        p.dataClient.websocketPath.clear();
        p.dataClient.timeoutMs = 0;
        p.webmirror.port = 0;
        p.webmirror.maxClients = -3;
        p.webmirror.webroot.clear();
        ProjectPropertiesDialog d(p, QString());
        const ProjectData out = d.editedProject();
        QCOMPARE(out.target.colorDepth, 16);
        QCOMPARE(out.target.platform, QStringLiteral("linux"));
        QCOMPARE(out.font.size, 16);
        QCOMPARE(out.i18n.separator, QStringLiteral("||"));
        QCOMPARE(out.dataClient.websocketPath, QStringLiteral("/ws/"));
        QCOMPARE(out.dataClient.timeoutMs, 5000);
        QCOMPARE(out.webmirror.port, 8090);
        QCOMPARE(out.webmirror.maxClients, 4);
        QCOMPARE(out.webmirror.webroot, QStringLiteral("webroot"));
        // Stays empty only because init() removed the default token; a leftover default would be
        // filled in here.
        QCOMPARE(out.dataClient.token, QString());
    }

    // A null "typed" leaves the editor alone, while a blank one such as " " is really entered.
    // "shown" is checked before typing, "result" after it.
    void serverAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("default port hidden") << "10.0.0.5:8085"
                                             << "10.0.0.5" << QString() << "10.0.0.5:8085";
        QTest::newRow("other port kept") << "10.0.0.5:9000"
                                         << "10.0.0.5:9000" << QString() << "10.0.0.5:9000";
        // The text is trimmed first and then gets the default port, giving "gw.local:8085" with no
        // space inside.
        QTest::newRow("typed without port") << ""
                                            << ""
                                            << " gw.local "
                                            << "gw.local:8085";
        // Blank text means no server at all, so no port may be added: the result is empty and not
        // ":8085".
        QTest::newRow("emptied") << "10.0.0.5:8085"
                                 << "10.0.0.5"
                                 << " "
                                 << "";
    }
    void serverAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        ProjectData p;
        p.dataClient.server = stored;
        ProjectPropertiesDialog d(p, QString(), nullptr, 1);
        QCOMPARE(edit(d, "serverEdit")->text(), shown);
        // Tests for null rather than empty, so that a row can tell "not touched" from "emptied".
        if (!typed.isNull())
            edit(d, "serverEdit")->setText(typed);
        QCOMPARE(d.editedProject().dataClient.server, result);
    }

    void fieldsOfTheProjectView()
    {
        ProjectData p;
        p.name = QStringLiteral("Plant");
        p.author = QStringLiteral("old");
        p.id = QStringLiteral("id-1");
        p.createdAt = QStringLiteral("2026-01-01");
        ProjectPropertiesDialog d(p, QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("工程属性"));
        auto *tabs = d.findChild<QTabWidget *>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->property("fenRole").toString(), QStringLiteral("dialogTabs"));
        // These two editors are recognised by content, the author by its stored text "old" and the
        // languages by their placeholder. The other stored values must therefore differ from
        // "old", or a second editor would be changed too.
        for (QLineEdit *e : d.findChildren<QLineEdit *>()) {
            if (e->text() == QStringLiteral("old"))
                e->setText(QStringLiteral("  Ann  "));
            if (e->placeholderText() == QStringLiteral("例如：en, zh_CN"))
                e->setText(QStringLiteral(" en , ,zh_CN,"));
        }
        const ProjectData out = d.editedProject();
        QCOMPARE(out.author, QStringLiteral("Ann"));
        // " en , ,zh_CN," splits into four parts. Each is trimmed, and the blank second and last
        // ones are dropped.
        QCOMPARE(out.i18n.locales, (QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")}));
        // The id and creation time were set on the record and never edited, so they must pass
        // through unchanged.
        QCOMPARE(out.id, p.id);
        QCOMPARE(out.createdAt, p.createdAt);
        // Each call starts again from the copy: two calls give the same record.
        QCOMPARE(d.editedProject(), out);
    }

    // Padded text, colour depth 8 and font size 0 are values that would show up any trimming or
    // repair: the project view turns that depth and that size into 16. Here they must come back
    // exactly as stored, so that accepting communication settings never alters project fields.
    void communicationViewKeepsProjectFields()
    {
        ProjectData p;
        p.name = QStringLiteral("  Plant ");
        p.description = QStringLiteral(" text ");
        p.target.colorDepth = 8;
        p.font.size = 0;
        p.i18n.locales = {QStringLiteral(" en ")};
        p.webmirror.enabled = false;
        ProjectPropertiesDialog d(p, QString(), nullptr, 1);
        QCOMPARE(d.windowTitle(), QStringLiteral("通信"));
        QCOMPARE(d.findChild<QTabWidget *>()->count(), 1);
        // The box is found by the start of its label. The stored flag is false, so the check for
        // "enabled" below also proves that the box was found.
        for (QCheckBox *c : d.findChildren<QCheckBox *>())
            if (c->text().startsWith(QStringLiteral("启用（")))
                c->setChecked(true);
        ProjectData out = d.editedProject();
        QVERIFY(out.webmirror.enabled);
        QCOMPARE(out.name, p.name);
        QCOMPARE(out.description, p.description);
        QCOMPARE(out.target, p.target);
        QCOMPARE(out.resources, p.resources);
        QCOMPARE(out.font, p.font);
        QCOMPARE(out.i18n, p.i18n);
    }

    // The button stores the typed token as the designer default without the dialog being accepted.
    // Projects with no token of their own then receive it, while a project's own token takes
    // precedence.
    void gatewayTokenAndItsDefault()
    {
        ProjectData empty;
        ProjectData own;
        own.dataClient.token = QStringLiteral("projectTok");
        {
            ProjectPropertiesDialog d(empty, QString(), nullptr, 1);
            QCOMPARE(edit(d, "tokenEdit")->echoMode(), QLineEdit::Password);
            QVERIFY(!edit(d, "tokenEdit")->isReadOnly());
            QCOMPARE(d.editedProject().dataClient.token, QString());
            // The surrounding spaces must be gone from the saved default.
            edit(d, "tokenEdit")->setText(QStringLiteral(" abcdefghij "));
            d.findChild<QPushButton *>(QStringLiteral("tokenDefaultButton"))->click();
        }
        QCOMPARE(defaultGatewayToken(), QStringLiteral("abcdefghij"));
        // An exact comparison: a permission bit for group or others fails it, since the file holds
        // a token.
        QCOMPARE(QFile::permissions(defaultGatewayTokenFilePath()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Both views must apply the default in the same way, although the token is only typed in
        // the communication view here.
        for (int mode : {0, 1}) {
            QCOMPARE(ProjectPropertiesDialog(empty, QString(), nullptr, mode).editedProject().dataClient.token,
                     QStringLiteral("abcdefghij"));
            QCOMPARE(ProjectPropertiesDialog(own, QString(), nullptr, mode).editedProject().dataClient.token,
                     QStringLiteral("projectTok"));
        }
    }

    // The stored hash never appears in the editor, so an empty editor has to mean "unchanged".
    // Removing the password therefore needs its own button.
    void mirrorPasswordIsSetOnly()
    {
        const QString storedHash = hashPasswordWith(QStringLiteral("old"), QByteArray(16, 'k'), 1000);
        ProjectData p;
        p.webmirror.password = storedHash;
        ProjectPropertiesDialog d(p, QString(), nullptr, 1);
        QCOMPARE(edit(d, "passwordEdit")->text(), QString());
        QCOMPARE(edit(d, "passwordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(d.editedProject().webmirror.password, storedHash);

        // Two spaces against one. The comparison must not trim, or both would count as blank and
        // OK would stay enabled.
        setPassword(d, QStringLiteral("  "), QStringLiteral(" "));
        QVERIFY(!okButton(d)->isEnabled());
        QVERIFY(!d.validationError().isEmpty());
        // Unlike the server address and the token, a password keeps its spaces, so two spaces are
        // a valid password.
        setPassword(d, QStringLiteral("  "), QStringLiteral("  "));
        QVERIFY(okButton(d)->isEnabled());
        const QString set = d.editedProject().webmirror.password;
        QVERIFY(isPasswordHash(set));
        QVERIFY(passwordMatches(set, QStringLiteral("  ")));
        // A hash made again with a fresh salt would differ, so equal results show that repeated
        // calls return the same one.
        QCOMPARE(d.editedProject().webmirror.password, set);

        // The fields still hold the two spaces at this point, so clearing has to override the
        // typed password as well as the stored hash.
        d.findChild<QPushButton *>(QStringLiteral("passwordClearButton"))->click();
        QCOMPARE(d.editedProject().webmirror.password, QString());
    }

    void authWithoutPasswordWarns()
    {
        ProjectData p;
        p.webmirror.auth = true;
        ProjectPropertiesDialog d(p, QString(), nullptr, 1);
        auto *warning = d.findChild<QLabel *>(QStringLiteral("passwordWarning"));
        // isHidden() is used because the dialog is never shown: isVisible() would be false for
        // each child whatever its own state.
        QVERIFY(!warning->isHidden());
        // Text in the first field is enough to hide the warning, even though the confirmation does
        // not match yet.
        setPassword(d, QStringLiteral("pw"), QString());
        QVERIFY(warning->isHidden());
        // Emptying the fields restores the starting state, so the next check depends on the
        // authentication box alone.
        setPassword(d, QString(), QString());
        d.findChild<QCheckBox *>(QStringLiteral("mirrorAuthCheck"))->setChecked(false);
        QVERIFY(warning->isHidden());
        p.webmirror.password = QStringLiteral("x");
        ProjectPropertiesDialog withPassword(p, QString(), nullptr, 1);
        QVERIFY(withPassword.findChild<QLabel *>(QStringLiteral("passwordWarning"))->isHidden());
    }

    // "valid" is the expected state of the OK button once the text is in the editor.
    void webRootStaysInsideTheProject_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "webroot" << true;
        QTest::newRow("nested") << "web/ui" << true;
        // Two dots count only as a whole path segment; here they are part of one name.
        QTest::newRow("dots in a name") << "web..ui" << true;
        // Accepted because editedProject() replaces an empty root with "webroot".
        QTest::newRow("empty") << "" << true;
        QTest::newRow("absolute") << "/var/www" << false;
        QTest::newRow("backslash root") << "\\www" << false;
        // On Unix this is a relative path, so a check for a leading slash alone would let it
        // through.
        QTest::newRow("drive") << "C:/www" << false;
        QTest::newRow("parent") << "../www" << false;
        // The first ".." undoes "a" and the second leaves the project folder, so looking at the
        // start of the path is not enough.
        QTest::newRow("parent inside") << "a/../../b" << false;
        QTest::newRow("parent backslash") << "a\\..\\b" << false;
        // This path would stay inside the project, which shows that the backslash itself is
        // refused.
        QTest::newRow("backslash inside") << "web\\ui" << false;
        QTest::newRow("project folder itself") << "." << false;
    }
    void webRootStaysInsideTheProject()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        ProjectPropertiesDialog d(ProjectData(), QString(), nullptr, 1);
        edit(d, "webrootEdit")->setText(text);
        QCOMPARE(okButton(d)->isEnabled(), valid);
        if (valid)
            QCOMPARE(d.editedProject().webmirror.webroot, text.isEmpty() ? QStringLiteral("webroot") : text);

        // The project view cannot edit the web root, so a stored one never blocks it.
        ProjectData stored;
        // The same text goes in as a stored value, without typing. Only an empty one is replaced;
        // the others come back as they were.
        stored.webmirror.webroot = text;
        ProjectPropertiesDialog projectView(stored, QString(), nullptr, 0);
        QVERIFY(okButton(projectView)->isEnabled());
        QCOMPARE(projectView.editedProject().webmirror.webroot, text.isEmpty() ? QStringLiteral("webroot") : text);
    }

    void fontImport()
    {
        DialogPrompts prompts;
        QTemporaryDir project, outside;
        const QString source = outside.filePath(QStringLiteral("plant.ttf"));
        QVERIFY(writeFile(source, "font"));
        {
            // Braces are needed: with parentheses, ProjectData() and QString() could be read as
            // parameter types and the line would declare a function.
            ProjectPropertiesDialog unsaved{ProjectData(), QString()};
            QPushButton *browse = nullptr;
            for (QPushButton *b : unsaved.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("浏览…"))
                    browse = b;
            QVERIFY(browse && !browse->isEnabled());
            QCOMPARE(browse->toolTip(), QStringLiteral("请先保存工程后再选择字体文件"));
        }
        ProjectPropertiesDialog d(ProjectData(), project.path());
        QPushButton *browse = nullptr;
        QPushButton *clear = nullptr;
        for (QPushButton *b : d.findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("浏览…"))
                browse = b;
            if (b->text() == QStringLiteral("清除"))
                clear = b;
        }
        QVERIFY(browse && clear);

        // An empty path stands for a cancelled file dialog, which must leave the field as it was.
        prompts.openFile.clear();
        browse->click();
        QCOMPARE(edit(d, "fontFileEdit")->text(), QString());

        // The chosen file lies outside the project, so it is copied to "fonts" and the field gets
        // the path relative to the project folder.
        prompts.openFile = source;
        browse->click();
        QCOMPARE(edit(d, "fontFileEdit")->text(), QStringLiteral("fonts/plant.ttf"));
        QVERIFY(QFile::exists(project.filePath(QStringLiteral("fonts/plant.ttf"))));
        QCOMPARE(d.editedProject().font.file, QStringLiteral("fonts/plant.ttf"));

        // A font already in place is taken as it is.
        clear->click();
        QCOMPARE(d.editedProject().font.file, QString());
        // The project's own copy is chosen this time. The empty message list covers all picks so
        // far, the cancelled one included.
        prompts.openFile = project.filePath(QStringLiteral("fonts/plant.ttf"));
        browse->click();
        QCOMPARE(edit(d, "fontFileEdit")->text(), QStringLiteral("fonts/plant.ttf"));
        QVERIFY(prompts.messages.isEmpty());

        // "fonts" taken by a file: the folder cannot be made, the field keeps its text.
        QTemporaryDir blocked;
        // A plain file in the folder's place makes creation fail for every user, whereas missing
        // write permission would not stop root.
        QVERIFY(writeFile(blocked.filePath(QStringLiteral("fonts")), "x"));
        ProjectPropertiesDialog failing(ProjectData(), blocked.path());
        // prompts.openFile still names the existing font in the other project, so the pick itself
        // succeeds and only creating the folder can fail.
        for (QPushButton *b : failing.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("浏览…"))
                b->click();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().startsWith(QStringLiteral("字体: 无法创建字体目录：")));
        QCOMPARE(edit(failing, "fontFileEdit")->text(), QString());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// it.
QTEST_MAIN(TestProjectPropertiesDialog)
#include "tst_projectpropertiesdialog.moc"
