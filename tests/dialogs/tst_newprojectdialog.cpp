// The new-project dialog: validation order and the Create button, the unique default name, the
// resolution presets and the remembered custom size, the two template categories and the folder
// chooser.

#include "dialogprompts.h"
#include "dialogs/newprojectdialog.h"
#include "foundation/programenvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace
{
// Creates an empty file, or empties an existing one; the QFile destructor closes it. Fails when
// the parent folder is missing.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Returns the shown names in row order, so a comparison checks sorting as well as content.
QStringList templateNames(NewProjectDialog &d)
{
    QStringList names;
    for (int i = 0; i < d.templateList()->count(); ++i)
        names << d.templateList()->item(i)->text();
    return names;
}
} // namespace

// Each test builds its own dialog, but the two temporary folders are shared by the whole run. A
// test that puts files into them removes them again, so that the next one starts from the same
// state.
class TestNewProjectDialog : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_home;
    QTemporaryDir m_program;

  private slots:
    // Qt Test runs this before the first test, so the environment is set before a dialog looks up
    // its default location.
    void initTestCase()
    {
        // The documents folder the dialog starts in: $HOME/Documents without a user-dirs file.
        qputenv("HOME", m_home.path().toUtf8());
        // Points at a folder that is not created here. Without this, the settings of whoever runs
        // the test could move the documents folder.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        // The default location has to exist, or the dialog would start with a location error and a
        // disabled Create button.
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
        ProgramEnvironment::setProgramDir(m_program.path());
    }
    void cleanupTestCase() { ProgramEnvironment::setProgramDir(QString()); }

    // First checks a dialog opened on an empty documents folder, then one opened after two default
    // names are taken: NewProject and NewProject1 exist, so the offer is NewProject2.
    void defaultsAndUniqueName()
    {
        const QDir docs(m_home.filePath(QStringLiteral("Documents")));
        {
            NewProjectDialog d;
            QCOMPARE(d.windowTitle(), QStringLiteral("新建工程"));
            QCOMPARE(d.projectLocation(), docs.absolutePath());
            QCOMPARE(d.projectName(), QStringLiteral("NewProject"));
            QCOMPARE(d.templateId(), QStringLiteral("hmi"));
            QCOMPARE(d.resolutionWidth(), 1024);
            QCOMPARE(d.resolutionHeight(), 600);
            QVERIFY(d.createButton()->isEnabled());
            // The dialog is never shown, so isVisible() would be false for its children in any
            // case; isHidden() tells whether the label itself was hidden.
            QVERIFY(d.findChild<QLabel *>(QStringLiteral("errorLabel"))->isHidden());
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("templateTitle"))->text(), QStringLiteral("组态工程"));
        }
        QVERIFY(docs.mkdir(QStringLiteral("NewProject")));
        // A plain file, not a folder: it must block the name just the same.
        QVERIFY(touch(docs.filePath(QStringLiteral("NewProject1"))));
        NewProjectDialog d;
        QCOMPARE(d.projectName(), QStringLiteral("NewProject2"));
        // Empties the documents folder again, so later dialogs find the default name free.
        QVERIFY(docs.rmdir(QStringLiteral("NewProject")));
        QVERIFY(QFile::remove(docs.filePath(QStringLiteral("NewProject1"))));
    }

    // In the location column "docs" is a placeholder that validation() replaces with a temporary
    // folder. An empty error means the input is accepted.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid, trimmed") << "  plant  "
                                        << "docs"
                                        << "";
        // Dots and spaces are refused neither inside the name nor for looking like a suffix.
        QTest::newRow("dot and space inside") << "line 2.v1"
                                              << "docs"
                                              << "";
        QTest::newRow("blank") << "   "
                               << "docs"
                               << "工程名称不能为空。";
        QTest::newRow("backslash") << "a\\b"
                                   << "docs"
                                   << "工程名称包含非法字符。";
        // The location is empty as well, yet the name's error is expected: the name is checked
        // before the location.
        QTest::newRow("colon") << "a:b"
                               << ""
                               << "工程名称包含非法字符。";
        QTest::newRow("bar") << "a|b"
                             << "docs"
                             << "工程名称包含非法字符。";
        // The tab sits between letters, so trimming cannot remove it and the character check has
        // to catch it.
        QTest::newRow("control character") << "a\tb"
                                           << "docs"
                                           << "工程名称包含非法字符。";
        // A single blank counts as no location, which gives a different message from a path that
        // does not exist.
        QTest::newRow("no location") << "plant"
                                     << " "
                                     << "请选择存储路径。";
        QTest::newRow("missing location") << "plant"
                                          << "docs/none"
                                          << "存储路径不存在，请选择有效目录。";
        // The path exists but is a file, so a mere existence check would not be enough.
        QTest::newRow("file as location") << "plant"
                                          << "docs/file"
                                          << "存储路径不存在，请选择有效目录。";
        QTest::newRow("taken folder") << "taken"
                                      << "docs"
                                      << "该路径下已存在同名目录，请修改工程名称。";
        // The name is trimmed to "file" before the lookup and then meets the plain file of that
        // name; the message is the same as for a folder.
        QTest::newRow("taken by a file") << " file "
                                         << "docs"
                                         << "该路径下已存在同名目录，请修改工程名称。";
    }
    // Runs once per row with a fresh folder holding a subfolder "taken" and a file "file", the two
    // entries the rows collide with.
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, error);
        QTemporaryDir docs;
        QVERIFY(QDir(docs.path()).mkdir(QStringLiteral("taken")));
        QVERIFY(touch(docs.filePath(QStringLiteral("file"))));
        // For example, "docs/none" becomes the temporary path followed by "/none"; rows without
        // the placeholder stay as they are.
        location.replace(QStringLiteral("docs"), docs.path());
        NewProjectDialog d;
        // Setting the texts must be enough to refresh the button and the error label, since no
        // other call triggers it.
        d.locationEdit()->setText(location);
        d.nameEdit()->setText(name);
        QCOMPARE(d.validationError(), error);
        QCOMPARE(d.createButton()->isEnabled(), error.isEmpty());
        auto *label = d.findChild<QLabel *>(QStringLiteral("errorLabel"));
        QCOMPARE(label->isHidden(), error.isEmpty());
        QCOMPARE(label->text(), error);
        // The trimmed getters are compared just for accepted input, where their values would be
        // used.
        if (error.isEmpty()) {
            QCOMPARE(d.projectName(), name.trimmed());
            QCOMPARE(d.projectLocation(), location.trimmed());
        }
    }

    // Switches between presets and the custom row to show that the custom size outlives a visit to
    // a preset.
    void resolutionMemory()
    {
        NewProjectDialog d;
        QListWidget *list = d.resolutionList();
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->text(), QStringLiteral("720x720"));
        QCOMPARE(list->item(3)->text(), QStringLiteral("自定义…"));
        // The custom row carries -1 in the role where a preset keeps its width; the next role
        // holds the height, 800 for the 1280-wide row 2.
        QCOMPARE(list->item(3)->data(Qt::UserRole).toInt(), -1);
        QCOMPARE(list->item(2)->data(Qt::UserRole + 1).toInt(), 800);
        // The panel is reached through the spin box, so the box has to stay a direct child of the
        // widget that is hidden and shown.
        QWidget *panel = d.widthBox()->parentWidget();
        QVERIFY(panel->isHidden());

        list->setCurrentRow(3);
        QVERIFY(!panel->isHidden());
        d.widthBox()->setValue(800);
        d.heightBox()->setValue(480);
        QCOMPARE(d.resolutionWidth(), 800);
        QCOMPARE(d.resolutionHeight(), 480);
        // The preset must win while it is selected, without writing its 720x720 into the spin
        // boxes; otherwise the return to row 3 below would not give 800x480.
        list->setCurrentRow(0);
        QVERIFY(panel->isHidden());
        QCOMPARE(d.resolutionWidth(), 720);
        QCOMPARE(d.resolutionHeight(), 720);
        list->setCurrentRow(3);
        QCOMPARE(d.resolutionWidth(), 800);
        QCOMPARE(d.resolutionHeight(), 480);
        list->setCurrentRow(2);
        QCOMPARE(d.resolutionWidth(), 1280);
    }

    // Covers the built-in category, then the file category, first without and then with a template
    // folder. The second dialog is built after the files exist, so the test does not depend on an
    // open dialog noticing them.
    void templates()
    {
        NewProjectDialog d;
        QCOMPARE(d.categoryList()->count(), 2);
        QCOMPARE(d.categoryList()->item(1)->data(Qt::UserRole).toString(), QStringLiteral("template"));
        QCOMPARE(templateNames(d), QStringList{QStringLiteral("组态工程")});

        // No "template" folder beside the program: nothing to choose, Create disabled.
        d.categoryList()->setCurrentRow(1);
        QCOMPARE(d.templateList()->count(), 0);
        QCOMPARE(d.templateId(), QString());
        // Name and location are still the valid defaults, so the missing template alone causes
        // this error.
        QCOMPARE(d.validationError(), QStringLiteral("请选择一个工程模板。"));
        QVERIFY(!d.createButton()->isEnabled());
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("templateTitle"))->text(), QString());

        QDir program(m_program.path());
        // A folder with the right suffix, which must not be listed as a template.
        QVERIFY(program.mkpath(QStringLiteral("template/folder.tarn")));
        QVERIFY(touch(program.filePath(QStringLiteral("template/b.tarn"))));
        QVERIFY(touch(program.filePath(QStringLiteral("template/Line.Overview.tarn"))));
        QVERIFY(touch(program.filePath(QStringLiteral("template/notes.txt"))));
        NewProjectDialog withFiles;
        withFiles.categoryList()->setCurrentRow(1);
        // The order is case-sensitive: "L" sorts before "b". Just the last suffix is cut off, so
        // the inner dot of "Line.Overview" stays.
        QCOMPARE(templateNames(withFiles), (QStringList{QStringLiteral("Line.Overview"), QStringLiteral("b")}));
        const QString expected =
            QStringLiteral("tpl_file:") +
            QFileInfo(program.filePath(QStringLiteral("template/Line.Overview.tarn"))).absoluteFilePath();
        // The first file is selected without a click, and its id is the prefix plus the absolute
        // path.
        QCOMPARE(withFiles.templateId(), expected);
        QVERIFY(withFiles.createButton()->isEnabled());
        QVERIFY(withFiles.findChild<QLabel *>(QStringLiteral("templateDescription"))
                    ->text()
                    .contains(QStringLiteral("Line.Overview")));
        withFiles.templateList()->setCurrentRow(1);
        QVERIFY(withFiles.templateId().endsWith(QStringLiteral("/template/b.tarn")));
        // Going back must replace the file's id with the built-in one.
        withFiles.categoryList()->setCurrentRow(0);
        QCOMPARE(withFiles.templateId(), QStringLiteral("hmi"));
        // Restores the state without templates, since the program folder is shared by the tests.
        QVERIFY(QDir(program.filePath(QStringLiteral("template"))).removeRecursively());
    }

    // Presses the button twice: an empty answer, as from a cancelled chooser, leaves the location
    // alone, and a real folder replaces it.
    void browseLocation()
    {
        DialogPrompts prompts;
        QTemporaryDir chosen;
        NewProjectDialog d;
        const QString before = d.projectLocation();
        // Takes the first tool button found, so another one placed before it in the dialog would
        // break the test.
        QToolButton *browse = d.findChild<QToolButton *>();
        browse->click();
        QCOMPARE(prompts.captions, QStringList{QStringLiteral("选择存储路径")});
        QCOMPARE(d.projectLocation(), before);
        prompts.directory = chosen.path();
        browse->click();
        QCOMPARE(d.projectLocation(), chosen.path());
        QVERIFY(d.createButton()->isEnabled());
    }
};

QTEST_MAIN(TestNewProjectDialog)
#include "tst_newprojectdialog.moc"
