// The editor factory and what each editor writes; colour, frame-list, image, font and user-group
// editors in temporary project folders; the path and font helpers.
#include "panelfixture.h"

#include "docks/boundlabel.h"
#include "docks/colorswatch.h"
#include "model/fontimport.h"
#include "model/projectpaths.h"
#include "filelimit.h"
#include "testfiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace
{
// Builds an enum property "mode" with options v0, v1 and so on, labelled L0, L2 and so on. Option
// 1 alone gets an empty label, so a list of two or more also covers the fallback from label to
// value: enumMeta(3) gives v0/L0, v1/empty, v2/L2. With 0 the option list stays empty.
PropertyMeta enumMeta(int options)
{
    PropertyMeta p = prop(QStringLiteral("mode"), QStringLiteral("enum"));
    for (int i = 0; i < options; ++i)
        p.options << PropertyOption{QStringLiteral("v%1").arg(i), i == 1 ? QString() : QStringLiteral("L%1").arg(i)};
    return p;
}
} // namespace

// Tests that need a panel build their own PanelFixture, so no scene, undo step or prepared dialog
// answer passes from one slot to the next. An editor made with createPropertyEditor is owned by
// the test through a unique_ptr; one fetched with dock->editor() belongs to the page and must not
// be deleted here.
class TstPropertyPanelEditors : public QObject
{
    Q_OBJECT

    // A scene with one instance "a" of type gauge, shown by the panel.
    void showGauge(PanelFixture &f, const QString &projectDir = QString())
    {
        f.load({inst(QStringLiteral("a"), QStringLiteral("gauge"))});
        // The folder is set before the selection, so the page built for "a" already knows it. The
        // default empty string stands for a project that was not saved yet.
        f.scene->setProjectDir(projectDir);
        // Editors write to the panel's current instance, so without this selection the write
        // checks would find nothing stored.
        f.select({QStringLiteral("a")});
    }

  private slots:
    // Checks which editor the factory picks for a type, a name and a value together, first by
    // class and then by the editorKind property where the class alone says too little.
    void factoryTable()
    {
        PanelFixture f;
        showGauge(f);
        // The class name is compared as text with what the meta object reports, so a subclass with
        // its own Q_OBJECT in place of, say, QSpinBox would fail its row.
        struct Case {
            PropertyMeta meta;
            QVariant value;
            const char *editorClass;
        };
        // The multiline flag outranks the type: this string property gets the plain-text editor,
        // while the string property "s" without the flag gets a line edit.
        PropertyMeta multi = prop(QStringLiteral("notes"), QStringLiteral("string"));
        multi.multiline = true;
        // The rows pin the order of the decisions. Type names match without regard to case
        // ("Boolean"), a "$" value turns an int into a line edit, and the name permission_group is
        // matched with its exact case, so "Permission_group" stays an ordinary string.
        const QList<Case> cases = {
            {prop(QStringLiteral("b"), QStringLiteral("Boolean")), true, "QCheckBox"},
            {prop(QStringLiteral("i"), QStringLiteral("integer")), 3, "QSpinBox"},
            {prop(QStringLiteral("d"), QStringLiteral("number")), 2.5, "QDoubleSpinBox"},
            {prop(QStringLiteral("n"), QStringLiteral("int")), QStringLiteral("$level"), "QLineEdit"},
            {prop(QStringLiteral("permission_group"), QStringLiteral("enum")), QString(), "QWidget"},
            {prop(QStringLiteral("Permission_group"), QStringLiteral("string")), QString(), "QLineEdit"},
            {prop(QStringLiteral("permission_group"), QStringLiteral("string")), QString(), "QWidget"},
            {prop(QStringLiteral("c"), QStringLiteral("code")), QStringLiteral("x"), "QPlainTextEdit"},
            {multi, QStringLiteral("x"), "QPlainTextEdit"},
            {prop(QStringLiteral("s"), QStringLiteral("string")), QStringLiteral("x"), "QLineEdit"},
        };
        for (const Case &c : cases) {
            // The editor has no other owner here, so the unique_ptr deletes it at the end of each
            // pass.
            std::unique_ptr<QWidget> w(f.dock->createPropertyEditor(c.meta, c.value));
            QCOMPARE(w->metaObject()->className(), c.editorClass);
        }
        // A plain QWidget in the table only shows a composite editor. The editorKind property
        // tells whether it is the user-group editor or the row of buttons.
        std::unique_ptr<QWidget> groups(
            f.dock->createPropertyEditor(prop(QStringLiteral("permission_group"), QStringLiteral("string")), {}));
        QCOMPARE(groups->property("editorKind").toString(), QStringLiteral("userGroups"));
        // For the same name the enum type wins: the options decide before the special name is
        // looked at, so this one is segmented and not a user-group picker.
        std::unique_ptr<QWidget> enumGroups(
            f.dock->createPropertyEditor(prop(QStringLiteral("permission_group"), QStringLiteral("enum")), {}));
        QCOMPARE(enumGroups->property("editorKind").toString(), QStringLiteral("segmented"));
        // A spin box made for a number has no place for "$level", hence the line edit; it is
        // read-only so that typing cannot replace the binding.
        std::unique_ptr<QWidget> bound(
            f.dock->createPropertyEditor(prop(QStringLiteral("n"), QStringLiteral("int")), QStringLiteral("$level")));
        QVERIFY(qobject_cast<QLineEdit *>(bound.get())->isReadOnly());
    }

    // The number of options chooses the editor: up to five become a row of buttons, six or more a
    // combo box. Both sides of that border are tested, and the small counts 1 and 0.
    void enumerations()
    {
        PanelFixture f;
        showGauge(f);
        std::unique_ptr<QWidget> five(f.dock->createPropertyEditor(enumMeta(5), QStringLiteral("v3")));
        QCOMPARE(five->property("editorKind").toString(), QStringLiteral("segmented"));
        // findChildren returns the buttons in the order they were added, so index i below is
        // option i.
        const QList<QPushButton *> buttons = five->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 5);
        QStringList pos;
        for (QPushButton *b : buttons)
            pos << b->property("segPos").toString();
        // The position word comes from the index: 0 is "first", 4 is "last" and 1 to 3 are
        // "middle".
        QCOMPARE(pos, (QStringList{"first", "middle", "middle", "middle", "last"}));
        QCOMPARE(buttons[1]->text(), QStringLiteral("v1")); // no label: the value
        QVERIFY(buttons[3]->isChecked());
        // A refresh checks the button of the value, not of the label.
        f.dock->setEditorValue(five.get(), QStringLiteral("v0"));
        // Both halves matter: the new button must be checked and the old one released, since a
        // group with two checked buttons would show two values for one property.
        QVERIFY(buttons[0]->isChecked() && !buttons[3]->isChecked());

        // A lone button is both ends of the row at once; "first" takes precedence over "last".
        std::unique_ptr<QWidget> one(f.dock->createPropertyEditor(enumMeta(1), QString()));
        QCOMPARE(one->findChild<QPushButton *>()->property("segPos").toString(), QStringLiteral("first"));
        // No options still give a widget, not null, so a caller can put the result in a row
        // without a special case.
        std::unique_ptr<QWidget> none(f.dock->createPropertyEditor(enumMeta(0), QString()));
        QVERIFY(none->findChildren<QPushButton *>().isEmpty());

        std::unique_ptr<QWidget> six(f.dock->createPropertyEditor(enumMeta(6), QStringLiteral("v4")));
        auto *combo = qobject_cast<QComboBox *>(six.get());
        QVERIFY(combo);
        // The option is found by its value: "v4" sits at index 4, while the label shown there is
        // "L4".
        QCOMPARE(combo->currentIndex(), 4);
        // A value outside the list selects index 0 for display, so what the combo shows can differ
        // from the value it was given.
        std::unique_ptr<QWidget> unknown(f.dock->createPropertyEditor(enumMeta(6), QStringLiteral("nope")));
        QCOMPARE(qobject_cast<QComboBox *>(unknown.get())->currentIndex(), 0);
    }

    // Operates each kind of editor as a user would and reads back what reached instance "a". The
    // editors stand outside the page, yet they write to the current instance under the name in
    // their meta.
    void writes()
    {
        PanelFixture f;
        showGauge(f);
        auto value = [&](const QString &n) { return f.stored(QStringLiteral("a"), n); };
        std::unique_ptr<QWidget> check(f.dock->createPropertyEditor(prop("b", "bool"), false));
        // The box starts unchecked, so this is a real change and emits the signal the write hangs
        // on; setting it to false again would emit nothing.
        qobject_cast<QCheckBox *>(check.get())->setChecked(true);
        QCOMPARE(value("b"), QVariant(true));

        // The starting value 2 has no fraction, so the spin box shows no decimals, although the
        // property type is "number".
        std::unique_ptr<QWidget> whole(f.dock->createPropertyEditor(prop("d", "number"), 2));
        auto *dspin = qobject_cast<QDoubleSpinBox *>(whole.get());
        QCOMPARE(dspin->decimals(), 0);
        dspin->stepUp();
        QCOMPARE(value("d").typeId(), QMetaType::Double);
        QCOMPARE(value("d").toDouble(), 3.0);

        std::unique_ptr<QWidget> seg(f.dock->createPropertyEditor(enumMeta(3), QString()));
        // The third button is option 2, labelled "L2"; the write must carry its value "v2".
        seg->findChildren<QPushButton *>()[2]->click();
        QCOMPARE(value("mode").toString(), QStringLiteral("v2"));

        // Seven options give a combo box. Index 6 shows "L6", while the stored text is "v6".
        std::unique_ptr<QWidget> combo(f.dock->createPropertyEditor(enumMeta(7), QString()));
        qobject_cast<QComboBox *>(combo.get())->setCurrentIndex(6);
        QCOMPARE(value("mode").toString(), QStringLiteral("v6"));

        // The plain-text editor writes on every change; the line edit only when editing ends.
        std::unique_ptr<QWidget> plain(f.dock->createPropertyEditor(prop("c", "code"), QString()));
        qobject_cast<QPlainTextEdit *>(plain.get())->setPlainText(QStringLiteral("a = 1"));
        QCOMPARE(value("c").toString(), QStringLiteral("a = 1"));
        std::unique_ptr<QWidget> line(f.dock->createPropertyEditor(prop("s", "string"), QString()));
        auto *edit = qobject_cast<QLineEdit *>(line.get());
        edit->setText(QStringLiteral("typed"));
        // setText() does not emit editingFinished, so nothing may be stored yet; an invalid
        // variant means the property is absent. The signal is then sent by hand in place of Return
        // or a loss of focus.
        QVERIFY(!value("s").isValid());
        emit edit->editingFinished();
        QCOMPARE(value("s").toString(), QStringLiteral("typed"));
    }

    // Typed digits do not write until Return; the arrows write each step.
    void spinBoxesDoNotTrackTyping()
    {
        PanelFixture f;
        showGauge(f);
        auto *spin = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("value")));
        // The spy counts writes. With keyboard tracking on, typing "123" would change the value at
        // 1, 12 and 123 and leave three writes where one is wanted.
        QSignalSpy changed(f.scene.data(), &CanvasScene::instanceChanged);
        // Focus and typed keys need a visible field, so the dock is shown first.
        f.dock->show();
        spin->setFocus();
        // Selecting all makes the digits replace the present number instead of being added to it.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("123"));
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("value")), QVariant(123));
        // An arrow step has no unfinished state, so 123 becomes 124 and is written at once,
        // without Return.
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("value")), QVariant(124));
        // The size rows write once too and do not rebuild the page in between.
        auto *width = qobject_cast<QSpinBox *>(f.dock->editor(QStringLiteral("width")));
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("250"));
        // The same pointer shows that the page was not rebuilt; a rebuild during typing would
        // destroy the field under the user's hands and lose the digits typed so far.
        QCOMPARE(f.dock->editor(QStringLiteral("width")), width);
        QTest::keyClick(width, Qt::Key_Return);
        // Width is a field of the instance and not an entry in its property map, so it is read
        // through instanceData() and not through f.stored().
        WidgetInstance i;
        f.scene->instanceData(QStringLiteral("a"), &i);
        QCOMPARE(i.width, 250);
    }

    // Positive line counts here fit 16 pixels a line plus 28: 10 * 16 + 28 = 188 and 1 * 16 + 28 =
    // 44. Zero and negative counts mean "not given" and fall back to 80. No instance is loaded, so
    // the factory also has to work without one.
    void plainTextHeights()
    {
        PanelFixture f;
        for (const auto &[lines, height] : QList<QPair<int, int>>{{10, 188}, {0, 80}, {1, 44}, {-3, 80}}) {
            PropertyMeta p = prop(QStringLiteral("c"), QStringLiteral("code"));
            p.lines = lines;
            std::unique_ptr<QWidget> w(f.dock->createPropertyEditor(p, QString()));
            QCOMPARE(w->height(), height);
        }
    }

    void noWriteWithoutCurrentInstance()
    {
        PanelFixture f;
        // The instance is loaded but not selected, so the panel has no current instance and
        // currentInstanceId() is empty.
        f.load({inst(QStringLiteral("a"), QStringLiteral("gauge"))});
        QVERIFY(f.dock->currentInstanceId().isEmpty());
        QSignalSpy changed(f.scene.data(), &CanvasScene::instanceChanged);
        std::unique_ptr<QWidget> w(f.dock->createPropertyEditor(prop("b", "bool"), false));
        // The widget itself still toggles. Only the write is dropped, because there is no id to
        // write under.
        qobject_cast<QCheckBox *>(w.get())->setChecked(true);
        QVERIFY(qobject_cast<QCheckBox *>(w.get())->isChecked());
        QCOMPARE(changed.count(), 0);
    }

    // The colour editor is a line edit and a swatch button in one wrapper. The test goes through
    // typing, the picker, a binding and an empty value, checking that text, swatch and stored
    // value agree.
    void colorEditor()
    {
        PanelFixture f;
        showGauge(f);
        QWidget *wrap = f.dock->editor(QStringLiteral("color"));
        auto *hex = wrap->findChild<QLineEdit *>();
        auto *swatch = wrap->findChild<QPushButton *>();
        QCOMPARE(hex->text(), QStringLiteral("#112233"));
        // Types a text, ends the editing and returns what the scene holds afterwards, which for a
        // refused text is the value from before.
        const auto typed = [&](const QString &t) {
            hex->setText(t);
            emit hex->editingFinished();
            return f.stored(QStringLiteral("a"), QStringLiteral("color")).toString();
        };
        // Colour names are accepted but stored as hex, so the scene holds one notation whatever
        // was typed.
        QCOMPARE(typed(QStringLiteral("red")), QStringLiteral("#ff0000"));
        // Five hex digits fit none of the notations QColor accepts. The input is refused, and both
        // the stored value and the swatch stay red.
        QCOMPARE(typed(QStringLiteral("#12345")), QStringLiteral("#ff0000")); // not a colour
        QCOMPARE(swatch->property("currentColor").value<QColor>(), QColor(Qt::red));
        f.prompts.answerColor(QColor(QStringLiteral("#ABCDEF")));
        swatch->click();
        // The field shows upper case while the scene stores lower case, so the two must not be
        // compared as plain text.
        QCOMPARE(hex->text(), QStringLiteral("#ABCDEF"));
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("color")).toString(), QStringLiteral("#abcdef"));
        // A cancelled dialog changes nothing.
        f.prompts.dialogAnswer = {};
        swatch->click();
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("color")).toString(), QStringLiteral("#abcdef"));

        // A long bound reference is shown whole and never cut by the field.
        f.dock->setEditorValue(wrap, QStringLiteral("$temperature.meta"));
        QCOMPARE(hex->text(), QStringLiteral("$temperature.meta"));
        // A reference has no colour of its own. The property is left invalid, because black here
        // would look like a real choice.
        QVERIFY(!swatch->property("currentColor").isValid());
        // An empty value shows black without writing.
        QSignalSpy changed(f.scene.data(), &CanvasScene::instanceChanged);
        // The spy exists before the editor is built, so a write made during construction would be
        // counted. The black on display is only a fallback and must not become a value of the
        // instance.
        std::unique_ptr<QWidget> empty(f.dock->createPropertyEditor(prop("k", "color"), QString()));
        QCOMPARE(empty->findChild<QLineEdit *>()->text(), QStringLiteral("#000000"));
        QCOMPARE(changed.count(), 0);
    }

    // Checks the conversion to a colour, the swatch styling and the bound label directly, without
    // a panel or a scene.
    void colorHelpers()
    {
        QCOMPARE(colorFromVariant(QColor(Qt::blue)), QColor(Qt::blue));
        QCOMPARE(colorFromVariant(QStringLiteral("#00ff00")), QColor(Qt::green));
        QCOMPARE(colorFromVariant(QStringLiteral("white")), QColor(Qt::white));
        // Whatever is no colour becomes black, be it a reference or an empty variant, so callers
        // get a valid QColor back.
        QCOMPARE(colorFromVariant(QStringLiteral("$v")), QColor(Qt::black));
        QCOMPARE(colorFromVariant(QVariant()), QColor(Qt::black));
        QPushButton b;
        // An invalid colour is painted as black too. The tool tip carries the upper-case form, the
        // style sheet the lower-case one.
        setColorSwatch(&b, QColor());
        QCOMPARE(b.toolTip(), QStringLiteral("#000000"));
        setColorSwatch(&b, QColor(QStringLiteral("#abcdef")));
        QCOMPARE(b.toolTip(), QStringLiteral("#ABCDEF"));
        QVERIFY(b.styleSheet().contains(QStringLiteral("#abcdef")));

        QLabel label;
        // The narrow width forces the long name to be shortened, so the check for the ellipsis
        // (U+2026) below has something to find. The tool tip keeps the full name.
        label.setMaximumWidth(60);
        showBoundLabel(&label, QStringLiteral("plain"));
        QVERIFY(label.isHidden());
        const QString longName = QStringLiteral("$a_very_long_variable_name_for_the_label");
        showBoundLabel(&label, longName);
        QVERIFY(!label.isHidden());
        QVERIFY(label.text().contains(QChar(0x2026)));
        QCOMPARE(label.toolTip(), QStringLiteral("Bound data point: ") + longName);
        // A null label is accepted. There is no result to compare; the call just has to return.
        showBoundLabel(nullptr, longName);
    }

    // Follows a list of frames through adding, removing, an outside refresh and an unsaved
    // project. Each change writes the whole list back, not a single entry.
    void frameList()
    {
        // The picture lies outside the project folder, so choosing it has to import a copy under
        // image/ and store the relative path.
        QTemporaryDir project, source;
        writeFile(source.filePath(QStringLiteral("f.png")), "PNG1");
        PanelFixture f;
        showGauge(f, project.path());
        std::unique_ptr<QWidget> editor(f.dock->createPropertyEditor(prop("frames", "frame_list"), QStringList()));
        auto *list = editor->findChild<QListWidget *>(QStringLiteral("frameList"));
        auto *add = editor->findChild<QPushButton *>();
        auto *remove = editor->findChild<QToolButton *>();
        QVERIFY(!remove->isEnabled());
        // One answer for each of the two clicks. The same picture twice is intended: it is copied
        // once, and the list keeps both entries.
        f.prompts.files = {source.filePath(QStringLiteral("f.png")), source.filePath(QStringLiteral("f.png"))};
        add->click();
        add->click();
        const QVariant stored = f.stored(QStringLiteral("a"), QStringLiteral("frames"));
        // The exact type is checked because a QVariantList of strings would also pass through
        // toStringList() below.
        QCOMPARE(stored.typeId(), QMetaType::QStringList);
        QCOMPARE(stored.toStringList(), (QStringList{"image/f.png", "image/f.png"}));
        QVERIFY(remove->isEnabled());
        remove->click();
        // The row is chosen explicitly before the second removal, so the test does not depend on
        // which row is current after the first.
        list->setCurrentRow(0);
        remove->click();
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("frames")).toStringList(), QStringList());
        QVERIFY(!remove->isEnabled());
        // Refresh from outside.
        f.dock->setEditorValue(editor.get(), QStringList{"image/x.png"});
        QCOMPARE(list->item(0)->text(), QStringLiteral("image/x.png"));

        // Unsaved project: the hint, nothing else.
        f.scene->setProjectDir(QString());
        // The editor was built while the folder was set, so the hint shows that the folder is
        // looked up at each click and not remembered from construction.
        add->click();
        QCOMPARE(f.prompts.messages.last(), QStringLiteral("提示|请先保存工程后再导入图片。"));
    }

    void imageEditor()
    {
        QTemporaryDir project, source;
        writeFile(source.filePath(QStringLiteral("logo.png")), "AAAA");
        // Equal size and different content: a comparison by size alone would take the two pictures
        // for the same one and silently show the wrong image.
        writeFile(QDir(project.path()).filePath(QStringLiteral("image/logo.png")), "BBBB"); // same size, other bytes
        PanelFixture f;
        showGauge(f, project.path());
        std::unique_ptr<QWidget> editor(f.dock->createPropertyEditor(prop("src", "resource"), QString()));
        auto *edit = editor->findChild<QLineEdit *>();
        auto *browse = editor->findChild<QPushButton *>();
        f.prompts.files = {source.filePath(QStringLiteral("logo.png"))};
        browse->click();
        // image/logo.png is taken by other content, so the copy gets the next free name,
        // logo_1.png, and the existing file is left alone.
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("src")).toString(), QStringLiteral("image/logo_1.png"));
        // The same picture again reuses its copy.
        f.prompts.files = {source.filePath(QStringLiteral("logo.png"))};
        // This time logo.png still differs but logo_1.png has the same bytes, so its path is used
        // again and no logo_2.png appears.
        browse->click();
        QCOMPARE(edit->text(), QStringLiteral("image/logo_1.png"));
        QVERIFY(!QFile::exists(QDir(project.path()).filePath(QStringLiteral("image/logo_2.png"))));

        // Typed paths: inside the project written (backslashes made "/"), outside refused.
        const auto typed = [&](const QString &t) {
            // Returns the field's text together with the stored value, so a refused path can be
            // seen to leave the scene alone and to be taken back out of the field.
            edit->setText(t);
            emit edit->editingFinished();
            return qMakePair(edit->text(), f.stored(QStringLiteral("a"), QStringLiteral("src")).toString());
        };
        // The literal holds two backslashes in a row. They become "//" and are then reduced to one
        // "/", so the stored path is image/logo.png.
        QCOMPARE(typed(QStringLiteral("image\\\\logo.png")),
                 qMakePair(QStringLiteral("image/logo.png"), QStringLiteral("image/logo.png")));
        QCOMPARE(typed(QStringLiteral("../outside.png")),
                 qMakePair(QStringLiteral("image/logo.png"), QStringLiteral("image/logo.png")));
        QCOMPARE(typed(QStringLiteral("/etc/passwd")),
                 qMakePair(QStringLiteral("image/logo.png"), QStringLiteral("image/logo.png")));
        // An empty text is no path outside the project but the way to clear the picture, so it is
        // written.
        QCOMPARE(typed(QString()), qMakePair(QString(), QString()));
        // Outside changes are followed.
        f.dock->setEditorValue(editor.get(), QStringLiteral("image/other.png"));
        QCOMPARE(edit->text(), QStringLiteral("image/other.png"));

        // A missing source: the error, nothing changed.
        f.prompts.files = {source.filePath(QStringLiteral("missing.png"))};
        // The import fails before anything is written, so the field keeps the path it had and the
        // user sees the reason.
        browse->click();
        QVERIFY(f.prompts.messages.last().startsWith(QStringLiteral("图片文件|Source image not found: ")));
        QCOMPARE(edit->text(), QStringLiteral("image/other.png"));

        f.scene->setProjectDir(QString());
        browse->click();
        QVERIFY(f.prompts.messages.last().startsWith(QStringLiteral("提示|请先保存工程（Ctrl+S）")));
    }

    void fontEditor()
    {
        QTemporaryDir project, source;
        // The three files test the listing rules: subfolders are searched, the ending is compared
        // without regard to case (A.TTF counts), and readme.txt is left out.
        writeFile(QDir(project.path()).filePath(QStringLiteral("fonts/b.ttf")), "b");
        writeFile(QDir(project.path()).filePath(QStringLiteral("fonts/sub/A.TTF")), "a");
        writeFile(QDir(project.path()).filePath(QStringLiteral("fonts/readme.txt")), "no");
        writeFile(source.filePath(QStringLiteral("new.otf")), "new");
        QCOMPARE(PropertyPanelDock::listProjectFonts(project.path()), (QStringList{"fonts/b.ttf", "fonts/sub/A.TTF"}));
        // An empty folder name gives an empty list; it must not be taken as the current working
        // directory.
        QVERIFY(PropertyPanelDock::listProjectFonts(QString()).isEmpty());

        PanelFixture f;
        showGauge(f, project.path());
        // The stored path uses backslashes, yet it has to select the entry "fonts/sub/A.TTF", so
        // it is normalised before the lookup.
        std::unique_ptr<QWidget> editor(
            f.dock->createPropertyEditor(prop("font", "font"), QStringLiteral("fonts\\\\sub\\\\A.TTF")));
        auto *combo = editor->findChild<QComboBox *>();
        // Two project fonts and, at index 0, an entry with no font.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentData().toString(), QStringLiteral("fonts/sub/A.TTF"));
        // A font that is not among the project's files gets an entry of its own. Without it the
        // combo would show a different font from the one stored.
        std::unique_ptr<QWidget> extra(f.dock->createPropertyEditor(prop("font", "font"), QStringLiteral("x/y.ttf")));
        QCOMPARE(extra->findChild<QComboBox *>()->currentData().toString(), QStringLiteral("x/y.ttf"));

        f.prompts.files = {source.filePath(QStringLiteral("new.otf"))};
        editor->findChild<QPushButton *>()->click();
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("font")).toString(), QStringLiteral("fonts/new.otf"));
        // Index 0 stores the empty string, which takes the font off again.
        combo->setCurrentIndex(0);
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("font")).toString(), QString());
        f.dock->setEditorValue(editor.get(), QStringLiteral("fonts/b.ttf"));
        QCOMPARE(combo->currentData().toString(), QStringLiteral("fonts/b.ttf"));

        f.scene->setProjectDir(QString());
        // A new editor is needed here, because the button's enabled state and tool tip are checked
        // on an editor built with no project folder.
        std::unique_ptr<QWidget> unsaved(f.dock->createPropertyEditor(prop("font", "font"), QString()));
        QVERIFY(!unsaved->findChild<QPushButton *>()->isEnabled());
        QCOMPARE(unsaved->findChild<QPushButton *>()->toolTip(), QStringLiteral("请先保存工程后再导入字体文件"));
    }

    // Covers importFontFile() itself: a first copy, a source already in place, names differing
    // only in case, a copy that breaks off, and refused input.
    void fontImport()
    {
        QTemporaryDir project, source;
        const QString src = source.filePath(QStringLiteral("Big.ttf"));
        // The size serves as a mark: 64 KiB tells this file from the five bytes of "big.ttf"
        // further down.
        writeFile(src, QByteArray(64 * 1024, 'n'));
        QString rel, error;
        QVERIFY(importFontFile(project.path(), src, &rel, &error));
        QCOMPARE(rel, QStringLiteral("fonts/Big.ttf"));
        // The imported copy is next used as the source. Copying a file onto itself could empty it,
        // so it has to be recognised and its path returned.
        const QString target = QDir(project.path()).filePath(rel);
        // The file already in place is not copied again.
        QVERIFY(importFontFile(project.path(), target, &rel, &error));
        QCOMPARE(rel, QStringLiteral("fonts/Big.ttf"));
        // "big.ttf" is another file on this system: copied beside it.
        const QString lower = source.filePath(QStringLiteral("big.ttf"));
        writeFile(lower, "lower");
        QVERIFY(importFontFile(project.path(), lower, &rel, &error));
        QCOMPARE(rel, QStringLiteral("fonts/big.ttf"));
        // The first font still has its 65536 bytes, so "big.ttf" did not overwrite it. The check
        // relies on a file system that tells upper from lower case.
        QCOMPARE(QFileInfo(target).size(), 64 * 1024);

        // A copy that fails part-way keeps the old font whole.
        writeFile(QDir(project.path()).filePath(QStringLiteral("fonts/Other.ttf")), "old font");
        const QString bigger = source.filePath(QStringLiteral("Other.ttf"));
        writeFile(bigger, QByteArray(256 * 1024, 'x'));
        {
            // The limit holds only inside this block. The 256 KiB source is written before it and
            // cannot be copied under 16 KiB, so the copy stops part-way; afterwards files can grow
            // again.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(!importFontFile(project.path(), bigger, &rel, &error));
        }
        QVERIFY(error.startsWith(QStringLiteral("无法拷贝字体文件到：")));
        // The old bytes must still be there, which rules out writing straight into the existing
        // file: that would have cut it short before the failure was known.
        QFile old(QDir(project.path()).filePath(QStringLiteral("fonts/Other.ttf")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old font"));

        // The result pointers are optional: here the path is null, and in the last call the error
        // is null as well.
        QVERIFY(!importFontFile(QString(), src, nullptr, &error));
        QCOMPARE(error, QStringLiteral("请先保存工程后再导入字体文件。"));
        QVERIFY(!importFontFile(project.path(), source.filePath(QStringLiteral("none.ttf")), nullptr, &error));
        QVERIFY(error.startsWith(QStringLiteral("字体文件不存在：")));
        // A folder exists but is no font file, so existence alone is not enough to accept the
        // source.
        QVERIFY(!importFontFile(project.path(), source.path(), nullptr, nullptr));
    }

    void paths()
    {
        // Backslashes have to become "/" before the path is cleaned, otherwise ".." is not seen as
        // a step up: fonts/a/../b.ttf then shrinks to fonts/b.ttf.
        QCOMPARE(normalizeRelativePath(QStringLiteral("fonts\\\\a\\\\..\\\\b.ttf")), QStringLiteral("fonts/b.ttf"));
        QCOMPARE(normalizeRelativePath(QStringLiteral("./image//x.png")), QStringLiteral("image/x.png"));
        // The marker text shows that a refused path leaves the output alone, so a caller's earlier
        // value survives a failed call.
        QString rel = QStringLiteral("untouched");
        QVERIFY(!projectRelativePath(QString(), QStringLiteral("/p/a.png"), &rel));
        // The project folder itself is no file inside it and is refused.
        QVERIFY(!projectRelativePath(QStringLiteral("/p"), QStringLiteral("/p"), &rel));
        QVERIFY(!projectRelativePath(QStringLiteral("/p"), QStringLiteral("/q/a.png"), &rel));
        // This path begins with "/p/", so a plain prefix test would accept it. Cleaned it is
        // /a.png, outside the project.
        QVERIFY(!projectRelativePath(QStringLiteral("/p"), QStringLiteral("/p/../a.png"), &rel));
        QCOMPARE(rel, QStringLiteral("untouched"));
        QVERIFY(projectRelativePath(QStringLiteral("/p"), QStringLiteral("/p/image/a.png"), &rel));
        QCOMPARE(rel, QStringLiteral("image/a.png"));
        // A relative path is taken as starting at the project folder. These folders need not
        // exist, since the check works on the text.
        QVERIFY(projectRelativePath(QStringLiteral("/p"), QStringLiteral("image\\\\b.png"), &rel));
        QCOMPARE(rel, QStringLiteral("image/b.png"));
    }

    // Takes the group picker through its failures in turn (no file, wrong shape, no usable group),
    // then through accepted choices and an unsaved project. The file is read again at each click,
    // so rewriting it between clicks is enough.
    void permissionGroups()
    {
        QTemporaryDir project;
        PanelFixture f;
        showGauge(f, project.path());
        std::unique_ptr<QWidget> editor(
            f.dock->createPropertyEditor(prop("permission_group", "string"), QStringLiteral("admin, guest")));
        auto *edit = editor->findChild<QLineEdit *>();
        auto *pick = editor->findChild<QToolButton *>();
        pick->click();
        QVERIFY(f.prompts.messages.last().startsWith(QStringLiteral("提示|未找到用户权限文件：")));
        // This is valid JSON, but the top level is an object where an array is expected, so it is
        // reported as a format error and not as an empty list.
        writeFile(QDir(project.path()).filePath(QStringLiteral("user_permissions.json")), "{\"not\": \"array\"}");
        pick->click();
        QCOMPARE(f.prompts.messages.last(), QStringLiteral("解析失败|user_permissions.json 格式错误。"));
        // The shape is right, but the only group has no name. Nameless groups are skipped, which
        // leaves nothing to offer.
        writeFile(QDir(project.path()).filePath(QStringLiteral("user_permissions.json")), "[{\"name\": \"\"}]");
        pick->click();
        QCOMPARE(f.prompts.messages.last(), QStringLiteral("提示|user_permissions.json 中没有用户组。"));
        // Of the four entries three can be offered: the nameless one is dropped, the users list
        // does not matter here, and "admin" and "Admin" are different groups.
        writeFile(QDir(project.path()).filePath(QStringLiteral("user_permissions.json")),
                  "[{\"name\": \"admin\", \"users\": [{\"password\": \"x\"}]}, {\"name\": \"\"}, {\"name\": "
                  "\"guest\"}, {\"name\": \"Admin\"}]");
        QStringList offered, checked;
        // Runs while the dialog is open: it notes what is offered and already ticked, ticks the
        // third group and accepts.
        f.prompts.dialogAnswer = [&](QDialog *d) {
            auto *list = d->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i) {
                offered << list->item(i)->text();
                if (list->item(i)->checkState() == Qt::Checked)
                    checked << list->item(i)->text();
            }
            list->item(2)->setCheckState(Qt::Checked);
            return int(QDialog::Accepted);
        };
        pick->click();
        // The groups keep the order of the file. The ticks come from the editor's text "admin,
        // guest", split at the comma.
        QCOMPARE(offered, (QStringList{"admin", "guest", "Admin"}));
        QCOMPARE(checked, (QStringList{"admin", "guest"}));
        // The accepted choice is joined with a comma and a space, the same form that is read back
        // at the next opening.
        QCOMPARE(edit->text(), QStringLiteral("admin, guest, Admin"));
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("permission_group")).toString(), edit->text());
        // Nothing checked: the empty string.
        f.prompts.dialogAnswer = [](QDialog *d) {
            auto *list = d->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        };
        pick->click();
        QCOMPARE(f.stored(QStringLiteral("a"), QStringLiteral("permission_group")).toString(), QString());

        f.scene->setProjectDir(QString());
        pick->click();
        QCOMPARE(f.prompts.messages.last(), QStringLiteral("提示|请先保存工程后再选择权限组。"));
    }
};

// Generates main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstPropertyPanelEditors)
#include "tst_propertypaneleditors.moc"
