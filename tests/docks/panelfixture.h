/*
 * Puts a property panel on a canvas scene and answers its prompts, so tests can select items, edit
 * rows and read back what was stored. The fixture registers its prompts, makes the dock and, in
 * load(), gives it a scene. load() and select() end with settle(), so queued rebuilds and
 * deletions are over before a test looks at the form. load() has to come before select() or
 * stored(), which use the scene unchecked.
 */
#pragma once

#include "canvasfixture.h"
#include "docks/propertypaneldock.h"
#include "foundation/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// Answers every prompt of the panel: message boxes are recorded, file dialogs return the queued
// paths, modal dialogs run the given answer.
class PanelPrompts : public PromptHandler
{
  public:
    // One entry per message box, in the form "title|text".
    QStringList messages;
    QStringList files;
    std::function<int(QDialog *)> dialogAnswer;
    // Counts the modal dialogs asked for, whether accepted or rejected.
    int dialogs = 0;

    // Answers Ok whatever buttons were offered, so a question that expects Yes does not get it.
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        messages << title + QLatin1Char('|') + text;
        return QMessageBox::Ok;
    }
    // Paths are used in order; once they run out, the empty string stands for a cancelled dialog.
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    int execDialog(QDialog *dialog) override
    {
        ++dialogs;
        return dialogAnswer ? dialogAnswer(dialog) : QDialog::Rejected;
    }
    // The colour dialog accepted with this colour.
    void answerColor(const QColor &c)
    {
        // The colour is captured by value because the callback outlives this call. It stays in
        // place for later dialogs until replaced and rejects those that are not colour dialogs.
        dialogAnswer = [c](QDialog *d) {
            auto *cd = qobject_cast<QColorDialog *>(d);
            if (!cd)
                return int(QDialog::Rejected);
            // Sets only the current colour: the dialog is never finished, so its selectedColor()
            // is not filled in.
            cd->setCurrentColor(c);
            return int(QDialog::Accepted);
        };
    }
};

inline PropertyMeta prop(const QString &name, const QString &type, const QVariant &def = QVariant(),
                         const QString &group = QString())
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.defaultValue = def;
    p.group = group;
    return p;
}

// A scene on a widget library with property-carrying types, the panel on it and prompts answered.
struct PanelFixture {
    // Declared first and so destroyed last: the folder and the widget types outlive the other
    // members.
    CanvasFixture canvas;
    PanelPrompts prompts;
    // Becomes null when the scene is deleted elsewhere, which makes the later "delete scene"
    // harmless.
    QPointer<CanvasScene> scene;
    PropertyPanelDock *dock = nullptr;

    PanelFixture()
    {
        WidgetMeta gauge;
        gauge.id = QStringLiteral("gauge");
        gauge.name = QStringLiteral("Gauge");
        gauge.type = QStringLiteral("gauge_t");
        gauge.luaFilePath = canvas.dir.filePath(QStringLiteral("w.lua"));
        PropertyMeta text = prop(QStringLiteral("text"), QStringLiteral("string"), QStringLiteral("hi"));
        text.bindable = true;
        PropertyMeta value = prop(QStringLiteral("value"), QStringLiteral("int"), 5);
        value.bindable = true;
        PropertyMeta on = prop(QStringLiteral("on"), QStringLiteral("boolean"), false);
        on.bindable = true;
        PropertyMeta color = prop(QStringLiteral("color"), QStringLiteral("color"), QStringLiteral("#112233"));
        color.bindable = true;
        PropertyMeta secret = prop(QStringLiteral("secret"), QStringLiteral("string"), QString());
        secret.hidden = true;
        PropertyMeta ro = prop(QStringLiteral("ro"), QStringLiteral("string"), QStringLiteral("fixed"));
        ro.readOnly = true;
        ro.bindable = true;
        PropertyMeta adv = prop(QStringLiteral("adv"), QStringLiteral("int"), 1, QStringLiteral("Look"));
        adv.advanced = true;
        // "style" and "adv" share the group "Look" but other properties stand between them, so
        // grouping by name can be told from grouping of neighbours. The first four carry the names
        // of the instance's own geometry.
        gauge.properties = {prop(QStringLiteral("x"), QStringLiteral("int"), 0, QStringLiteral("Geometry")),
                            prop(QStringLiteral("y"), QStringLiteral("int"), 0, QStringLiteral("Geometry")),
                            prop(QStringLiteral("width"), QStringLiteral("int"), 0, QStringLiteral("Geometry")),
                            prop(QStringLiteral("height"), QStringLiteral("int"), 0, QStringLiteral("Geometry")),
                            text,
                            value,
                            prop(QStringLiteral("style"), QStringLiteral("string"), QString(), QStringLiteral("Look")),
                            on,
                            color,
                            secret,
                            ro,
                            adv};
        // A copy of gauge, so it keeps the name "Gauge" and the Lua file; the id and the
        // properties are what differ.
        WidgetMeta other = gauge;
        other.id = QStringLiteral("other");
        other.properties = {prop(QStringLiteral("label"), QStringLiteral("string"), QStringLiteral("L"))};
        WidgetMeta bare = gauge;
        // A type with no properties, for what the panel shows when there is nothing to list.
        bare.id = QStringLiteral("bare");
        bare.properties.clear();
        WidgetMeta panel = gauge;
        panel.id = QStringLiteral("notification_panel");
        panel.name = QStringLiteral("Drop Panel");
        panel.isScreenTypeWidget = true;
        panel.hasIndependentCanvas = true;
        panel.properties = {prop(QStringLiteral("bg_color"), QStringLiteral("color"), QStringLiteral("#1a1a2e"))};
        canvas.metas << gauge << other << bare << panel;
        // Registered before the dock is made, so a prompt raised during its construction would
        // already be answered.
        Prompts::setHandler(&prompts);
        dock = new PropertyPanelDock;
        dock->resize(420, 900);
    }
    ~PanelFixture()
    {
        // The dock goes before the scene it shows, and the handler is withdrawn last, while
        // "prompts" still exists.
        delete dock;
        delete scene;
        Prompts::setHandler(nullptr);
    }

    // The earlier scene is deleted while the dock is still set to it, so a second load also takes
    // the panel through the loss of its scene.
    CanvasScene *load(const QList<WidgetInstance> &instances, int kind = CanvasScene::OrdinaryScreen)
    {
        delete scene;
        scene = canvas.scene(kind);
        scene->loadInstances(instances, {});
        dock->setScene(scene);
        settle();
        return scene;
    }
    void select(const QStringList &ids)
    {
        // One change, as a click on another item makes: no empty selection in between.
        scene->blockSignals(true);
        // With an empty id list nothing follows this silent clearing, so selectionChanged is not
        // emitted at all. With two ids it comes twice, once per item.
        scene->clearSelection();
        scene->blockSignals(false);
        // The ids must be in the scene, because the item is used unchecked.
        for (const QString &id : ids)
            scene->itemForInstance(id)->setSelected(true);
        settle();
    }
    // processEvents() alone does not carry out deleteLater() here, so those events are sent
    // explicitly. Three rounds are made because handling one event or deletion can post another.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Reads the scene and not the panel. An invalid result means that the instance has no value of
    // its own for the name, whatever default its type declares, or that the id is unknown.
    QVariant stored(const QString &id, const QString &name) const
    {
        WidgetInstance i;
        scene->instanceData(id, &i);
        return i.properties.value(name);
    }
    // The label texts of the form's rows, and of the group boxes' titles, in order.
    static QStringList rowLabels(QFormLayout *form)
    {
        QStringList out;
        for (int r = 0; r < form->rowCount(); ++r) {
            if (auto *item = form->itemAt(r, QFormLayout::LabelRole))
                if (auto *l = qobject_cast<QLabel *>(item->widget()))
                    out << l->text();
            if (auto *item = form->itemAt(r, QFormLayout::SpanningRole))
                if (auto *w = item->widget()) {
                    // Group titles come out in brackets, such as "[Look]", which keeps them apart
                    // from labels with the same text.
                    if (auto *g = qobject_cast<QGroupBox *>(w))
                        out << QStringLiteral("[") + g->title() + QStringLiteral("]");
                    else if (auto *l = qobject_cast<QLabel *>(w))
                        out << l->text();
                }
        }
        return out;
    }
    // Skips boxes whose parent is marked "deleting", so a form being replaced is not mistaken for
    // the new one. isVisibleTo() works although the dock is never shown, as it asks whether the
    // box would be visible along with the dock.
    QGroupBox *groupBox(const QString &title) const
    {
        for (QGroupBox *g : dock->findChildren<QGroupBox *>())
            if (g->title() == title && g->isVisibleTo(dock) && !g->parent()->property("deleting").toBool())
                return g;
        return nullptr;
    }
};
