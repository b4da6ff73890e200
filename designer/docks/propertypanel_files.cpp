// Editors that work with files of the project folder: image path, font and user groups.
#include "canvas/canvasscene.h"
#include "model/fontimport.h"
#include "model/projectpaths.h"
#include "docks/propertypaneldock.h"
#include "foundation/prompts.h"
#include "model/copyimageintoproject.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Builds the rows that edit an image path, a font and a list of user groups, and runs the dialogs
// behind their browse buttons. A create method makes the widget, fills it and then connects it; a
// matching pick method runs the dialog, updates the widget and causes the property to be written
// through writeProperty. Images and fonts picked from disk are copied into the project first, so
// what gets stored is a relative path. Dialogs can outlast the page that opened them, so the
// widgets are held in QPointer and tested again after a dialog closes.
QWidget *PropertyPanelDock::createImageEditor(const QString &name, const QVariant &value)
{
    auto *wrap = new QWidget;
    wrap->setProperty("editorKind", QStringLiteral("imagePath"));
    auto *layout = new QHBoxLayout(wrap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *edit = new QLineEdit(value.toString(), wrap);
    edit->setPlaceholderText(QStringLiteral("image/xxx.png"));
    // The last accepted path travels with the field as a dynamic property. Both the typing handler
    // and pickImageResource compare against it or update it, so the two ways of editing agree on
    // what is stored.
    edit->setProperty("storedValue", value.toString());
    auto *browse = new QPushButton(tr("浏览..."), wrap);
    browse->setToolTip(tr("从磁盘选择图片文件并复制到工程 image 目录"));
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    connect(edit, &QLineEdit::editingFinished, this, [this, name, e = QPointer<QLineEdit>(edit)] {
        if (!e || e->isReadOnly())
            return;
        // editingFinished comes on Enter and again when the field loses focus, often with nothing
        // changed. Comparing with the stored path keeps such repeats from writing the property
        // again.
        const QString typed = e->text().trimmed();
        const QString stored = e->property("storedValue").toString();
        if (typed == stored)
            return;
        // Only a path inside the project is stored (an empty one clears the image); anything
        // else puts the stored value back.
        QString rel;
        // An empty text skips the path check and leaves rel empty, which is how clearing the image
        // reaches writeProperty. For other text, rel receives the project-relative form, and that
        // form replaces what was typed.
        if (!typed.isEmpty() && !projectRelativePath(projectDir(), typed, &rel)) {
            const QSignalBlocker block(e);
            e->setText(stored);
            return;
        }
        {
            const QSignalBlocker block(e);
            e->setText(rel);
        }
        // Updated before the write, so a further editingFinished finds typed and stored equal and
        // stops. The write comes last because nothing after it needs the field.
        e->setProperty("storedValue", rel);
        writeProperty(name, rel);
    });
    connect(browse, &QPushButton::clicked, this,
            [this, name, e = QPointer<QLineEdit>(edit)] { pickImageResource(e, name); });
    return wrap;
}

// Takes a picture from disk into the project and stores its relative path. It gives up without a
// write when the field is gone, the project has no folder yet, the user cancels or the copy fails.
void PropertyPanelDock::pickImageResource(QLineEdit *edit, const QString &name)
{
    // The raw pointer is wrapped before any dialog opens. If the page is rebuilt while the dialog
    // is up, the field may be deleted, and the QPointer then reads as null instead of dangling.
    QPointer<QLineEdit> e(edit);
    if (!e)
        return;
    const QString dir = projectDir();
    if (dir.isEmpty()) {
        Prompts::information(this, tr("提示"),
                             tr("请先保存工程（Ctrl+S），系统将自动创建 image 目录以存放图片资源。\n\n"
                                "保存后再次点击\"浏览...\"即可选择图片。"));
        return;
    }
    const QString file = Prompts::handler()->getOpenFileName(
        this, tr("选择图片"), projectDir(), tr("图片文件 (*.png *.bmp *.jpg *.jpeg *.gif *.svg *.webp);;所有文件 (*.*)"));
    if (file.isEmpty() || !e)
        return;
    QString error;
    // An empty result means the copy failed, and error then holds the text for the user. The
    // property keeps its old value in that case.
    const QString rel = copyImageIntoProject(dir, file, false, &error);
    if (rel.isEmpty()) {
        Prompts::warning(this, tr("图片文件"), error);
        return;
    }
    if (!e)
        return;
    {
        const QSignalBlocker block(e);
        e->setText(rel);
    }
    // Without this the next editingFinished would see the new path as a change from the old one
    // and write it a second time.
    e->setProperty("storedValue", rel);
    writeProperty(name, rel);
}

// Searches the fonts folder and its subfolders and returns project-relative paths. The result is
// empty when there is no project folder or it has no fonts directory, so callers need no check of
// their own.
QStringList PropertyPanelDock::listProjectFonts(const QString &projectDir)
{
    QStringList fonts;
    if (projectDir.isEmpty() || !QDir(projectDir).exists(QStringLiteral("fonts")))
        return fonts;
    // Suffixes are compared in small letters, so "A.TTF" is listed like "a.ttf".
    QDirIterator all(QDir(projectDir).filePath(QStringLiteral("fonts")), QDir::Files | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        // suffix() takes the part after the last dot, so "my.font.TTF" gives "ttf" and passes the
        // test below.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("ttf") && suffix != QLatin1String("otf") && suffix != QLatin1String("bin"))
            continue;
        QString rel;
        if (projectRelativePath(projectDir, path, &rel))
            fonts << rel;
    }
    fonts.removeDuplicates();
    // The order ignores case, so "fonts/b.ttf" comes after "fonts/A.ttf". removeDuplicates does
    // compare case, so two paths that differ in case alone both stay.
    std::sort(fonts.begin(), fonts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return fonts;
}

namespace
{
// Makes the item of that data current, appending it when the list lacks it.
void selectFontItem(QComboBox *combo, const QString &data)
{
    // The search is on the item data, not the visible text, because the default entry shows a
    // label but carries an empty string.
    int index = combo->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(data, data);
        index = combo->count() - 1;
    }
    // Changing the index emits currentIndexChanged. createFontEditor calls this before it connects
    // the signal, so nothing is written; pickFontFile calls it afterwards and relies on the signal
    // to store the font.
    combo->setCurrentIndex(index);
}
} // namespace

QWidget *PropertyPanelDock::createFontEditor(const QString &name, const QVariant &value)
{
    const QString dir = projectDir();
    auto *wrap = new QWidget;
    wrap->setProperty("editorKind", QStringLiteral("font"));
    auto *layout = new QHBoxLayout(wrap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *combo = new QComboBox(wrap);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Entry 0 stands for the project default and has empty data, so choosing it writes an empty
    // string to the property.
    combo->addItem(tr("工程默认字体"), QString());
    for (const QString &font : listProjectFonts(dir))
        combo->addItem(font, font);
    // A stored font that is not in the folder is still appended and selected by selectFontItem.
    // The combo then shows the real value rather than falling back to the default entry.
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        combo->setCurrentIndex(0);
    else
        selectFontItem(combo, normalizeRelativePath(trimmed));
    auto *browse = new QPushButton(tr("浏览..."), wrap);
    browse->setEnabled(!dir.isEmpty());
    browse->setToolTip(dir.isEmpty() ? tr("请先保存工程后再导入字体文件")
                                     : tr("从磁盘选择字体文件并复制到工程 fonts 目录"));
    layout->addWidget(combo, 1);
    layout->addWidget(browse);
    // Connected after the list is filled and the current entry set, since both can change the
    // index and would otherwise write the property while the page is being built.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, name, c = QPointer<QComboBox>(combo)] {
        if (c)
            writeProperty(name, c->currentData().toString());
    });
    connect(browse, &QPushButton::clicked, this, [this, w = QPointer<QWidget>(wrap), dir] { pickFontFile(w, dir); });
    return wrap;
}

void PropertyPanelDock::pickFontFile(QWidget *fontEditor, const QString &projectDir)
{
    // The wrapper built by createFontEditor holds a single combo box, so searching by type finds
    // the right one. A null wrapper gives a null combo and the method returns.
    QPointer<QComboBox> combo(fontEditor ? fontEditor->findChild<QComboBox *>() : nullptr);
    if (!combo)
        return;
    const QString file = Prompts::handler()->getOpenFileName(this, tr("选择字体"), projectDir,
                                                             tr("字体文件 (*.ttf *.otf *.bin);;所有文件 (*.*)"));
    if (file.isEmpty() || !combo)
        return;
    QString rel, error;
    if (!importFontFile(projectDir, file, &rel, &error)) {
        Prompts::warning(this, tr("字体文件"), error);
        return;
    }
    // No direct write is needed here: selecting the new entry fires the handler set up in
    // createFontEditor. If the imported font is already the current one, the index stays the same
    // and nothing is written.
    if (combo)
        selectFontItem(combo, rel);
}

QWidget *PropertyPanelDock::createGroupsEditor(const QString &name, const QVariant &value)
{
    auto *wrap = new QWidget;
    wrap->setProperty("editorKind", QStringLiteral("userGroups"));
    auto *layout = new QHBoxLayout(wrap);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *edit = new QLineEdit(value.toString(), wrap);
    edit->setPlaceholderText(tr("例如: admin, operator, guest"));
    auto *pick = new QToolButton(wrap);
    pick->setText(QStringLiteral("..."));
    pick->setAutoRaise(true);
    pick->setFixedSize(24, 22);
    pick->setToolTip(tr("从用户权限文件中选择用户组"));
    layout->addWidget(edit, 1);
    layout->addWidget(pick);
    // The text is stored exactly as typed, without trimming or checking the names against the
    // permissions file. A read-only field never writes.
    connect(edit, &QLineEdit::editingFinished, this, [this, name, e = QPointer<QLineEdit>(edit)] {
        if (e && !e->isReadOnly())
            writeProperty(name, e->text());
    });
    connect(pick, &QToolButton::clicked, this,
            [this, name, e = QPointer<QLineEdit>(edit)] { pickPermissionGroups(e, name); });
    return wrap;
}

// Offers the groups found in user_permissions.json as a checklist and writes the ticked names as
// one comma-separated string. A missing folder, an unreadable file, bad JSON or an empty list ends
// in a message and leaves the property alone.
void PropertyPanelDock::pickPermissionGroups(QLineEdit *edit, const QString &name)
{
    QPointer<QLineEdit> e(edit);
    const QString dir = projectDir();
    if (dir.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("请先保存工程后再选择权限组。"));
        return;
    }
    const QString path = QDir(dir).filePath(QStringLiteral("user_permissions.json"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Prompts::information(this, tr("提示"),
                             tr("未找到用户权限文件：\n%1\n\n请先在用户权限管理中配置用户组。").arg(path));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON is not enough: the top level must be an array, so a file holding {} is reported
    // as a format error too.
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        Prompts::warning(this, tr("解析失败"), tr("user_permissions.json 格式错误。"));
        return;
    }
    QStringList names;
    for (const QJsonValue &v : doc.array()) {
        // An entry that is not an object, or has no name string, yields an empty text and is
        // skipped. For example [{"name":"admin"}, 5, {}] gives just "admin".
        const QString n = v.toObject().value(QStringLiteral("name")).toString();
        if (!n.isEmpty())
            names << n;
    }
    if (names.isEmpty()) {
        Prompts::information(this, tr("提示"), tr("user_permissions.json 中没有用户组。"));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("选择权限组"));
    dialog.setMinimumSize(300, 280);
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("permissionGroupList"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    QStringList current;
    // Names are trimmed before comparing, so "admin, guest" ticks both groups although the second
    // part starts with a space.
    for (const QString &part : (e ? e->text() : QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        current << part.trimmed();
    for (const QString &n : names) {
        auto *item = new QListWidgetItem(n, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(current.contains(n.trimmed()) ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定"), &dialog);
    auto *cancel = new QPushButton(tr("取消"), &dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(list);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    QStringList chosen;
    // The answer comes from the check boxes, not from the highlighted rows. Names follow the order
    // of the file, so "guest, admin" can come back as "admin, guest", and a typed name that the
    // file lacks is not carried over.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen << list->item(i)->text();
    const QString joined = chosen.join(QStringLiteral(", "));
    // The field may have vanished while the dialog was open; the choice is still written, and just
    // the display update is skipped.
    if (e) {
        const QSignalBlocker block(e);
        e->setText(joined);
    }
    writeProperty(name, joined);
    scheduleRebuild();
}
