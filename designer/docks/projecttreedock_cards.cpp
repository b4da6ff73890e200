// The project tree's widget and variable cards, their menus, the value editor and the two
// variable actions. Every change leaves the dock as a Requested signal.
#include "docks/projectitemcard.h"
#include "docks/projecttreedock.h"
#include "docks/projecttreedock_p.h"
#include "docks/widgeticons.h"
#include "foundation/designerpalette.h"

#include "foundation/prompts.h"
#include "variables/newvariabledialog.h"
#include "variables/variablevaluedialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace
{

// A file that yields no pixmap gives a null icon, so the card simply shows none. iconFor stores
// that null icon too, so a missing file is tried once per key and not again for every card.
QIcon iconOf(const QString &fileName)
{
    const QPixmap pixmap = loadWidgetIcon(fileName, 32);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// An empty type counts as a number. makeVariableCard stores this result in the card, so
// editVariableValue takes its number branch for such a variable and never meets an empty type from
// there.
QString typeOf(const DataVariable &variable)
{
    return variable.type.isEmpty() ? QStringLiteral("number") : variable.type;
}

bool holdsList(const QVariant &value)
{
    // Only these two stored types count as a list. A variable declared as "list" can still hold
    // plain text, which is why the value is tested and not the declared type.
    const int id = value.typeId();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

// A list one element a line; any other value as its text.
QString listEditorText(const QVariant &value)
{
    // toString on a QVariantList gives an empty string, so a list has to be joined element by
    // element.
    if (!holdsList(value))
        return value.toString();
    QStringList lines;
    for (const QVariant &element : value.toList())
        lines.append(element.toString());
    return lines.join(QLatin1Char('\n'));
}

QString valueText(const DataVariable &variable)
{
    // The declared type decides here, so a boolean reads "true" or "false" whatever form its value
    // is stored in. A list holding 1 and 2 reads "1, 2".
    if (variable.type == QLatin1String("boolean"))
        return variable.value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (holdsList(variable.value)) {
        QStringList parts;
        for (const QVariant &element : variable.value.toList())
            parts.append(element.toString());
        return parts.join(QStringLiteral(", "));
    }
    return variable.value.toString();
}

} // namespace

QString variableCardTitle(const DataVariable &variable)
{
    // Both places are filled by one arg call, so a variable name that itself contains "%2" is kept
    // as written.
    QString title = QStringLiteral("%1  <%2>").arg(variable.name, typeOf(variable));
    if (variable.builtIn)
        title += QObject::tr("  [内置]");
    return title;
}

QString variableSourceKey(const DataVariable &variable)
{
    // The match in variableSourceOrder is exact, so " gateway " must lose its blanks here to be
    // ranked as 2. Letter case is kept: "System" forms a key of its own.
    const QString key = variable.source.trimmed();
    return key.isEmpty() ? QStringLiteral("user") : key;
}

int variableSourceOrder(const QString &sourceKey)
{
    if (sourceKey == QLatin1String("system"))
        return 0;
    if (sourceKey == QLatin1String("user"))
        return 1;
    if (sourceKey == QLatin1String("gateway"))
        return 2;
    // All other keys tie at 3, so this number alone does not settle the order among them.
    return 3;
}

ProjectItemCard *ProjectTreeDock::makeWidgetCard(const WidgetInstance &instance, const QString &screenId)
{
    // The card gets the content widget as parent, but is neither placed in a layout nor entered in
    // the dock's lists here.
    return newWidgetCard(instance.instanceId, widgetCardTitle(instance), instance.widgetId, screenId, m_contentWidget);
}

ProjectItemCard *ProjectTreeDock::newWidgetCard(const QString &instanceId, const QString &title,
                                                const QString &widgetId, const QString &screenId, QWidget *parent)
{
    // The screen id travels with the card so that onCardClicked can tell a widget of another page
    // and leave the canvas selection alone. Kind 1 marks a widget card for the click handlers and
    // the menu.
    QVariantMap data;
    data.insert(QStringLiteral("widgetId"), widgetId);
    data.insert(QStringLiteral("screenId"), screenId);
    auto *card = new ProjectItemCard(1, title, iconFor(widgetTypeIconName(widgetId)), instanceId, data, parent);
    card->setToolTip(title);
    return card;
}

QIcon ProjectTreeDock::iconFor(const QString &fileName)
{
    // Keyed by the text colour as well: the drawing takes it.
    const QString key =
        fileName + QLatin1Char('|') + DesignerPalette::instance()->color(QStringLiteral("windowText")).name();
    auto it = m_icons.find(key);
    if (it == m_icons.end())
        it = m_icons.insert(key, iconOf(fileName));
    // The icon is returned by value, so a later insert that rehashes the table cannot disturb what
    // the caller holds.
    return *it;
}

ProjectItemCard *ProjectTreeDock::makeVariableCard(const DataVariable &variable)
{
    const QString title = variableCardTitle(variable);
    // A snapshot of the variable: the editor and the menu read these entries and not the project,
    // so the card must be made anew to show or edit a changed value.
    QVariantMap data;
    data.insert(QStringLiteral("variableName"), variable.name);
    data.insert(QStringLiteral("variableType"), typeOf(variable));
    data.insert(QStringLiteral("variableRemovable"), variable.removable);
    data.insert(QStringLiteral("variableSource"), variableSourceKey(variable));
    data.insert(QStringLiteral("variableValue"), variable.value);
    data.insert(QStringLiteral("variableMin"), variable.min);
    data.insert(QStringLiteral("variableMax"), variable.max);
    auto *card =
        new ProjectItemCard(2, title, iconFor(QStringLiteral("file-code.svg")), variable.id, data, m_contentWidget);
    // The description, or the title when there is none, doubles as the key for the translation.
    // translate returns the key itself when no translation exists, so the user's own text passes
    // through unchanged.
    const QString source = variable.description.isEmpty() ? title : variable.description;
    const QString description = QCoreApplication::translate("VariableMeta", source.toUtf8().constData());
    if (variable.externalId.isEmpty())
        card->setToolTip(QStringLiteral("%1\n%2: %3").arg(description, tr("当前值"), valueText(variable)));
    else
        card->setToolTip(QStringLiteral("%1\n%2: %3\n%4: %5")
                             .arg(description, tr("当前值"), valueText(variable), tr("外部点位"), variable.externalId));
    return card;
}

void ProjectTreeDock::editVariableValue(ProjectItemCard *card)
{
    if (!card)
        return;
    // Everything needed is copied out before a dialog runs. The event loop of a modal dialog can
    // let a refresh delete the card, so the card must not be touched after this point.
    const QVariantMap data = card->itemData();
    const QString id = card->itemId();
    const QString type = data.value(QStringLiteral("variableType")).toString();
    const QString name = data.value(QStringLiteral("variableName")).toString();
    const QVariant current = data.value(QStringLiteral("variableValue"));
    const QString title = tr("编辑变量值");
    const QString label = tr("%1 的初始值").arg(name);
    // The dialog opens at the cursor; a handler that shows none leaves no position behind.
    Prompts::placeNextDialogAt(QCursor::pos());
    // The destructor runs on every way out of the method, cancelled or not, so an unused position
    // cannot move some later, unrelated dialog.
    struct ForgetPosition {
        ~ForgetPosition() { Prompts::takeNextDialogPosition(); }
    } forget;
    PromptHandler *prompts = Prompts::handler();

    QVariant next;
    if (type == QLatin1String("number")) {
        // The value with the range that the device's increments and decrements keep.
        const double minimum = data.value(QStringLiteral("variableMin"), 0.0).toDouble();
        const double maximum = data.value(QStringLiteral("variableMax"), 100.0).toDouble();
        VariableValueDialog dialog(name, current.toDouble(), minimum, maximum, this);
        // The number dialog is made here and not by the prompt handler, so this branch takes the
        // position and applies it itself. A cursor at exactly (0, 0) counts as null and leaves the
        // default placement.
        if (const QPoint at = Prompts::takeNextDialogPosition(); !at.isNull())
            dialog.move(at);
        if (Prompts::execDialog(&dialog) != QDialog::Accepted)
            return;
        next = dialog.value();
        // A changed range sends value and range in one signal and returns before the value signal,
        // so it stays one edit. With value 50 and range 0 to 100 changed to 0 to 200, the signal
        // carries 50, 0 and 200 although the value is the same.
        if (dialog.minimum() != minimum || dialog.maximum() != maximum) {
            const double newMin = dialog.minimum();
            const double newMax = dialog.maximum();
            // The lambda holds copies, not the card, and is dropped if the dock is destroyed
            // first.
            QTimer::singleShot(0, this, [this, id, next, newMin, newMax]() {
                emit variableRangeChangeRequested(id, next, newMin, newMax);
            });
            return;
        }
        if (next == current)
            return;
    } else if (type == QLatin1String("string")) {
        QString value;
        if (!prompts->getText(this, title, label, current.toString(), &value))
            return;
        next = value;
        if (next == current)
            return;
    } else if (type == QLatin1String("boolean")) {
        QString value;
        const QStringList items = {QStringLiteral("false"), QStringLiteral("true")};
        if (!prompts->getItem(this, title, label, items, current.toBool() ? 1 : 0, &value))
            return;
        // The item texts are fixed words, not translated, so comparing with "true" works in every
        // language.
        next = value == QLatin1String("true");
        if (next == current)
            return;
    } else if (type == QLatin1String("list")) {
        // A list is edited one element a line and comes back as a list; a text stays a text.
        const QString before = listEditorText(current);
        QString value;
        if (!prompts->getMultiLineText(this, title, label, before, &value) || value == before)
            return;
        // A variable with no value yet becomes a list as well. Elements come back as text: "a",
        // line break, "b" gives two strings.
        if (holdsList(current) || !current.isValid()) {
            QVariantList elements;
            // Splitting an empty text would give one empty element, so a cleared editor is kept
            // apart and gives an empty list.
            if (!value.isEmpty())
                for (const QString &line : value.split(QLatin1Char('\n')))
                    elements.append(line);
            next = elements;
        } else {
            next = value;
        }
    } else {
        // A variable of any other type has no editor, and the double-click does nothing.
        return;
    }
    // After the dialog has closed and the double-click has been handled.
    QTimer::singleShot(0, this, [this, id, next]() { emit variableValueChangeRequested(id, next); });
}

QMenu *ProjectTreeDock::buildCardContextMenu(ProjectItemCard *card)
{
    // The string in each action's data is what runMenu acts on. The labels are translated and must
    // not be compared, and a new entry needs a matching branch there.
    auto *menu = new QMenu(this);
    if (!card) {
        menu->addAction(tr("新增数据变量"))->setData(QStringLiteral("add"));
        menu->addAction(tr("批量导入网关变量"))->setData(QStringLiteral("import"));
    } else if (card->kind() == 1) {
        menu->addAction(tr("动作绑定"))->setData(QStringLiteral("action"));
        menu->addAction(tr("变量绑定"))->setData(QStringLiteral("variable"));
    } else if (card->kind() == 2) {
        menu->addAction(tr("新增数据变量"))->setData(QStringLiteral("add"));
        menu->addAction(tr("批量导入网关变量"))->setData(QStringLiteral("import"));
        const QVariantMap data = card->itemData();
        // A card without the flag counts as removable; only an explicit false hides the entry.
        if (!data.contains(QStringLiteral("variableRemovable")) ||
            data.value(QStringLiteral("variableRemovable")).toBool())
            menu->addAction(tr("删除数据变量"))->setData(QStringLiteral("remove"));
    }
    // A screen card (kind 0) adds no entries, and its empty menu is turned into null, which
    // runMenu accepts.
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

QMenu *ProjectTreeDock::buildAreaContextMenu()
{
    return buildCardContextMenu(nullptr);
}

void ProjectTreeDock::runMenu(QMenu *menu, ProjectItemCard *card, const QPoint &globalPos)
{
    if (!menu)
        return;
    // The id is read before the menu runs its event loop, during which the card may be deleted.
    // The method owns the menu, and the choice is copied before the delete because the actions
    // belong to the menu. A dismissed menu leaves the choice empty, which matches no branch.
    const QString id = card ? card->itemId() : QString();
    QAction *chosen = menu->exec(globalPos);
    const QString what = chosen ? chosen->data().toString() : QString();
    delete menu;
    if (what == QLatin1String("action"))
        emit widgetBindingRequested(id);
    else if (what == QLatin1String("variable"))
        emit variableBindingRequested(id);
    else if (what == QLatin1String("add"))
        onAddDataVariable();
    else if (what == QLatin1String("import"))
        onImportGatewayVariables();
    else if (what == QLatin1String("remove") && !id.isEmpty())
        emit removeDataVariableRequested(id);
}

void ProjectTreeDock::showCardContextMenu(ProjectItemCard *card, const QPoint &globalPos)
{
    runMenu(buildCardContextMenu(card), card, globalPos);
}

void ProjectTreeDock::showAreaContextMenu(const QPoint &globalPos)
{
    runMenu(buildAreaContextMenu(), nullptr, globalPos);
}

void ProjectTreeDock::onAddDataVariable()
{
    NewVariableDialog dialog(this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.variableName().trimmed();
    // A name of blanks only is dropped silently, with no signal.
    if (!name.isEmpty())
        emit addDataVariableRequested(name, dialog.variableType(), dialog.initialValue(), dialog.minimum(),
                                      dialog.maximum());
}

void ProjectTreeDock::onImportGatewayVariables()
{
    QString text;
    if (!Prompts::handler()->getMultiLineText(this, tr("批量导入网关变量"),
                                              tr("每行一个点位，可写为：点位ID[,变量名[,类型]]"), QString(), &text))
        return;
    // Only the ends of the whole text are trimmed. The lines are passed on unsplit and unchecked,
    // so the receiver has to parse them.
    text = text.trimmed();
    if (!text.isEmpty())
        emit importGatewayVariablesRequested(text);
}
