// The colour and frame-list editors, and showing a value changed elsewhere in an existing editor.
#include "canvas/canvasscene.h"
#include "docks/colorswatch.h"
#include "model/projectpaths.h"
#include "docks/propertypaneldock.h"
#include "foundation/prompts.h"
#include "model/copyimageintoproject.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the editors for colours and for lists of animation frames, and brings editors up to date
// when a value changes outside them. Edits by the user go from the widgets through writeProperty
// to the scene, while setEditorValue goes the other way with signals blocked, so a refresh is not
// written back. The composite editors are plain widgets, known by their object name or their
// "editorKind" property, and their parts are found with findChild. Those names therefore have to
// stay the same where an editor is built and where it is refreshed.
QWidget *PropertyPanelDock::createColorEditor(const QString &name, const QVariant &value)
{
    auto *wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("colorEditorWrap"));
    auto *layout = new QHBoxLayout(wrap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *swatch = new QPushButton(wrap);
    swatch->setFixedSize(28, 22);
    swatch->setCursor(Qt::PointingHandCursor);
    const QColor color = colorFromVariant(value);
    setColorSwatch(swatch, color);
    // No length limit and room to grow: the field also shows a bound reference such as
    // "$temperature.meta" whole.
    auto *edit = new QLineEdit(color.name().toUpper(), wrap);
    edit->setMinimumWidth(72);
    layout->addWidget(swatch);
    layout->addWidget(edit, 1);

    // The guarded pointers turn null when the widgets are deleted. They are tested before the
    // picker opens and again after it, since the row may be rebuilt in between.
    connect(swatch, &QPushButton::clicked, this,
            [this, name, s = QPointer<QPushButton>(swatch), e = QPointer<QLineEdit>(edit)] {
                if (!s || !e)
                    return;
                // A text that is no colour, such as a bound reference, makes the picker start at
                // black.
                const QColor start = QColor::isValidColorName(e->text().trimmed())
                                         ? QColor::fromString(e->text().trimmed())
                                         : QColor(QStringLiteral("#000000"));
                bool ok = false;
                const QString chosen = pickColor(tr("选择颜色"), start, false, &ok);
                if (!ok || !s || !e)
                    return;
                setColorSwatch(s, QColor::fromString(chosen));
                {
                    // The field shows the colour in upper case, while the property gets the text
                    // as the picker returned it.
                    const QSignalBlocker block(e);
                    e->setText(chosen.toUpper());
                }
                writeProperty(name, chosen);
            });
    connect(edit, &QLineEdit::editingFinished, this,
            [this, name, s = QPointer<QPushButton>(swatch), e = QPointer<QLineEdit>(edit)] {
                // A read-only field shows a bound reference, which leaving the field must not
                // overwrite.
                if (!s || !e || e->isReadOnly())
                    return;
                const QString typed = e->text().trimmed();
                // A text that is no colour stays in the field, and neither the swatch nor the
                // property changes.
                if (!QColor::isValidColorName(typed))
                    return;
                const QColor c = QColor::fromString(typed);
                setColorSwatch(s, c);
                // Colour names are accepted too, but the property always gets lower-case hex: "
                // Red " is trimmed, found valid and written as "#ff0000".
                writeProperty(name, c.name().toLower());
            });
    return wrap;
}

// Shows one item per frame path, with buttons to add and remove. The object names given here are
// how addAnimationFrame and setEditorValue find the editor and its list.
QWidget *PropertyPanelDock::createFrameListEditor(const QString &name, const QVariant &value)
{
    auto *editor = new QWidget;
    editor->setObjectName(QStringLiteral("frameListEditor"));
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *list = new QListWidget(editor);
    list->setObjectName(QStringLiteral("frameList"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString &frame : value.toStringList())
        list->addItem(frame);
    auto *row = new QWidget(editor);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    auto *add = new QPushButton(tr("添加"), row);
    auto *remove = new QToolButton(row);
    remove->setText(QStringLiteral("×"));
    remove->setToolTip(tr("删除选中的帧"));
    // No row is current at first. The button then follows currentRowChanged, which reports -1 when
    // there is no current row.
    remove->setEnabled(false);
    rowLayout->addWidget(add, 1);
    rowLayout->addWidget(remove);
    layout->addWidget(list);
    layout->addWidget(row);

    connect(list, &QListWidget::currentRowChanged, remove, [remove](int r) { remove->setEnabled(r >= 0); });
    connect(remove, &QToolButton::clicked, this, [this, name, l = QPointer<QListWidget>(list)] {
        if (!l)
            return;
        // takeItem hands the item over to the caller, so it has to be deleted here. With the
        // second of three frames current, the first and third remain and are written.
        if (l->currentRow() >= 0)
            delete l->takeItem(l->currentRow());
        writeFrameList(l, name);
    });
    connect(add, &QPushButton::clicked, this,
            [this, name, ed = QPointer<QWidget>(editor)] { addAnimationFrame(ed, name); });
    return editor;
}

// The frames as a list value, in the order shown.
void PropertyPanelDock::writeFrameList(QListWidget *list, const QString &name)
{
    // The property holds the frames as one value, so each change writes the whole list; with no
    // items left it writes an empty one.
    QStringList frames;
    for (int i = 0; i < list->count(); ++i)
        frames << list->item(i)->text();
    writeProperty(name, frames);
}

// Copies a chosen picture into the project and adds it as the last frame. Without a project
// directory there is nowhere to copy it, so the user is asked to save first.
void PropertyPanelDock::addAnimationFrame(QWidget *frameEditor, const QString &name)
{
    const QString dir = projectDir();
    if (dir.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("请先保存工程后再导入图片。"));
        return;
    }
    const QString file = Prompts::handler()->getOpenFileName(
        this, tr("选择动画帧"), projectDir(), tr("图片文件 (*.png *.bmp *.jpg *.jpeg *.webp);;所有文件 (*.*)"));
    // An empty name means the user cancelled, so nothing is copied or reported.
    if (file.isEmpty())
        return;
    QString error;
    // An empty result means the copy failed, and the reason in error is shown. Otherwise the list
    // gets this returned path, not that of the picked file.
    const QString rel = copyImageIntoProject(dir, file, false, &error);
    if (rel.isEmpty()) {
        Prompts::warning(this, tr("图片文件"), error);
        return;
    }
    auto *list = frameEditor ? frameEditor->findChild<QListWidget *>(QStringLiteral("frameList")) : nullptr;
    if (!list)
        return;
    list->addItem(rel);
    // Rows count from 0, so after adding to two frames the new one is row 2. Making it current
    // also enables the remove button.
    list->setCurrentRow(list->count() - 1);
    writeFrameList(list, name);
}

namespace
{
// Setting the text a line edit already holds would still reset its cursor and repaint it.
void setLineText(QLineEdit *line, const QString &text)
{
    if (line->text() == text)
        return;
    const QSignalBlocker block(line);
    line->setText(text);
}
} // namespace

// Shows value in an editor that already exists. Widget classes are tested first, then object names
// and "editorKind" for the composites; an editor that fits no branch is left unchanged.
void PropertyPanelDock::setEditorValue(QWidget *editor, const QVariant &value)
{
    if (!editor)
        return;
    // An editor that already shows the value is left alone: setting it again would lay it out and
    // repaint it for nothing (a nudge refreshes every row of the page for its one changed number).
    const QString text = value.toString();
    const bool bound = text.startsWith(QLatin1Char('$'));
    if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        // toggled is connected to writeProperty, so without the block a refresh would be written
        // back as an edit. The same holds for valueChanged of the spin boxes below.
        const QSignalBlocker block(box);
        box->setChecked(value.toBool());
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // A focused spin box may hold typed text its value does not have yet: showing the value
        // replaces that text, as it always did.
        if (!bound && (spin->value() != value.toInt() || spin->hasFocus())) {
            const QSignalBlocker block(spin);
            spin->setValue(value.toInt());
        }
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor)) {
        if (!bound && (dspin->value() != value.toDouble() || dspin->hasFocus())) {
            // With two decimals, a stored 1.234 becomes 1.23 in the box. The block keeps that
            // rounded number from being written over the stored one.
            const QSignalBlocker block(dspin);
            dspin->setValue(value.toDouble());
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int index = combo->findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A value that is not among the options, a reference included, leaves the current choice
        // as it is.
        if (index >= 0) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(index);
        }
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        if (plain->toPlainText() != text) {
            const QSignalBlocker block(plain);
            plain->setPlainText(text);
        }
    } else if (editor->objectName() == QLatin1String("frameListEditor")) {
        if (auto *list = editor->findChild<QListWidget *>(QStringLiteral("frameList"))) {
            const QStringList frames = value.toStringList();
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->item(i)->text());
            // Clearing the list also drops its current row, so it is filled again only when the
            // frames or their order differ.
            if (shown != frames) {
                const QSignalBlocker block(list);
                list->clear();
                for (const QString &frame : frames)
                    list->addItem(frame);
            }
        }
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // A number that was bound when its row was built comes here too, since its editor is a
        // line edit holding the reference.
        setLineText(line, text);
    } else if (editor->property("editorKind") == QLatin1String("segmented")) {
        // The group is exclusive, so its checked button ignores setChecked(false) and gives way
        // when the matching button is checked. The result is the same whichever of the two comes
        // first.
        for (QAbstractButton *b : editor->findChild<QButtonGroup *>()->buttons()) {
            const QSignalBlocker block(b);
            b->setChecked(b->property("optionValue").toString() == text);
        }
    } else if (editor->property("editorKind") == QLatin1String("userGroups") ||
               editor->property("editorKind") == QLatin1String("imagePath")) {
        if (auto *line = editor->findChild<QLineEdit *>()) {
            setLineText(line, text);
            // Set even when the text was already the same, so the property matches the value last
            // shown.
            line->setProperty("storedValue", text);
        }
    } else if (editor->property("editorKind") == QLatin1String("font")) {
        if (auto *combo = editor->findChild<QComboBox *>()) {
            // The entries are compared by normalized path; a blank value looks for the entry with
            // an empty one.
            const QString wanted = text.trimmed().isEmpty() ? QString() : normalizeRelativePath(text.trimmed());
            const QSignalBlocker block(combo);
            int index = combo->findData(wanted, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A font that is not listed is added under its path so that it can be shown. With four
            // entries it becomes the fifth, at index 4.
            if (index < 0) {
                combo->addItem(wanted, wanted);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
        }
    } else if (editor->objectName() == QLatin1String("colorEditorWrap")) {
        auto *line = editor->findChild<QLineEdit *>();
        auto *swatch = editor->findChild<QPushButton *>();
        if (!line || !swatch)
            return;
        // A reference is no colour: the line shows it whole, and the swatch loses its
        // "currentColor" and takes the bound style.
        if (bound) {
            setLineText(line, text);
            swatch->setProperty("currentColor", QVariant());
            const QString boundStyle = QStringLiteral(
                "QPushButton { background-color: #1a3a2a; border: 2px solid #6f9; border-radius: 2px; }");
            // Setting a style sheet makes Qt style the button again even when the text is the
            // same, hence the comparison.
            if (swatch->styleSheet() != boundStyle)
                swatch->setStyleSheet(boundStyle);
        } else {
            const QColor c = colorFromVariant(value);
            setLineText(line, c.name().toUpper());
            setColorSwatch(swatch, c);
        }
    }
}
