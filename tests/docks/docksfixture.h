/*
 * Lets dock tests run without a user, by scripting the answers to prompts and supplying scenes
 * with a small widget library. ScriptedPrompts registers itself as the prompt handler, takes one
 * queued answer per input prompt and logs each request, while modal dialogs go to a callback.
 * SceneFixture has to outlive its scenes, because its folder holds the file the widget types name
 * and its destructor takes the preview renderer away. Both change state shared by the whole
 * process, so only one of each should be alive at a time.
 */
#pragma once

#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"
#include "foundation/prompts.h"
#include "model/projectdata.h"

#include <QDialog>
#include <QFile>

#include <functional>
#include <QTemporaryDir>

// Answers the prompt layer's input dialogs from queued answers and records what was asked.
struct ScriptedPrompts : PromptHandler {
    // "kind" tells the prompts apart: text, item, double, lines or dialog. For an item prompt,
    // "initial" is the text of the preselected entry, not its index.
    struct Asked {
        QString kind, title, label;
        QVariant initial;
        QStringList items;
    };
    // Oldest first. A request is logged before its answer is looked up, so cancelled prompts
    // appear too.
    QList<Asked> asked;
    // Each answer: an invalid variant cancels, anything else is the value entered.
    QList<QVariant> answers;

    ScriptedPrompts() { Prompts::setHandler(this); }
    // Leaves no handler registered instead of bringing back an earlier one.
    ~ScriptedPrompts() override { Prompts::setHandler(nullptr); }

    // The common path of the input prompts. An empty queue cancels, as an invalid answer does, and
    // *out is then untouched. With the answers {QVariant(), "a"} the first prompt is cancelled,
    // the second yields "a" and a third is cancelled again.
    bool answer(const QString &kind, const QString &title, const QString &label, const QVariant &initial,
                const QStringList &items, QVariant *out)
    {
        asked.append({kind, title, label, initial, items});
        const QVariant a = answers.isEmpty() ? QVariant() : answers.takeFirst();
        if (!a.isValid())
            return false;
        *out = a;
        return true;
    }
    bool getText(QWidget *, const QString &title, const QString &label, const QString &initial, QString *value) override
    {
        QVariant v;
        if (!answer(QStringLiteral("text"), title, label, initial, {}, &v))
            return false;
        *value = v.toString();
        return true;
    }
    // items.value() gives an empty string for an index out of range, such as -1 for no
    // preselection.
    bool getItem(QWidget *, const QString &title, const QString &label, const QStringList &items, int current,
                 QString *value) override
    {
        QVariant v;
        if (!answer(QStringLiteral("item"), title, label, items.value(current), items, &v))
            return false;
        *value = v.toString();
        return true;
    }
    // The limits and decimals are ignored, so a scripted answer outside the range reaches the
    // caller as it is.
    bool getDouble(QWidget *, const QString &title, const QString &label, double initial, double, double, int,
                   double *value) override
    {
        QVariant v;
        if (!answer(QStringLiteral("double"), title, label, initial, {}, &v))
            return false;
        *value = v.toDouble();
        return true;
    }
    // Fills the dialog through its callback, then answers Accepted or Rejected.
    std::function<bool(QDialog *)> dialogAnswer;
    // The dialog is not shown. Without a callback it is rejected, and the queue in "answers" is
    // not used.
    int execDialog(QDialog *dialog) override
    {
        asked.append({QStringLiteral("dialog"), dialog->windowTitle(), QString(), QVariant(), {}});
        return dialogAnswer && dialogAnswer(dialog) ? QDialog::Accepted : QDialog::Rejected;
    }
    bool getMultiLineText(QWidget *, const QString &title, const QString &label, const QString &initial,
                          QString *value) override
    {
        QVariant v;
        if (!answer(QStringLiteral("lines"), title, label, initial, {}, &v))
            return false;
        *value = v.toString();
        return true;
    }
};

// A scene with a one-type widget library whose previews are plain fills (no runtime library).
struct SceneFixture {
    QTemporaryDir dir;
    QList<WidgetMeta> metas;

    SceneFixture()
    {
        QFile lua(dir.filePath(QStringLiteral("w.lua")));
        lua.open(QIODevice::WriteOnly);
        lua.write("return {}\n");
        lua.close();
        // The types share one Lua file and use their id as name.
        for (const char *id : {"lv_button_basic", "lv_label_basic", "plain"}) {
            WidgetMeta m;
            m.id = QString::fromLatin1(id);
            m.name = m.id;
            m.luaFilePath = dir.filePath(QStringLiteral("w.lua"));
            metas.append(m);
        }
        // The renderer is static and serves all scenes. It returns an image of exactly the
        // requested size, so items have something to draw.
        CanvasItem::setPreviewRenderer([](const WidgetMeta &, const WidgetInstance &, int w, int h) {
            QImage img(w, h, QImage::Format_ARGB32);
            img.fill(Qt::gray);
            return img;
        });
    }
    ~SceneFixture() { CanvasItem::setPreviewRenderer({}); }

    // The scene has no parent, so the caller must delete it, and before this fixture goes. The
    // library is set before the instances are loaded, so their types are known by then.
    CanvasScene *scene(const QList<WidgetInstance> &widgets = {})
    {
        auto *s = new CanvasScene;
        s->setCanvasSize(800, 480);
        s->setWidgetLibrary(metas);
        s->loadInstances(widgets, {});
        return s;
    }
};

// A null name takes the id, while an empty but non-null one stays empty, which lets a test build
// an unnamed widget.
inline WidgetInstance widget(const QString &id, const QString &type = QStringLiteral("plain"), int z = 0,
                             const QString &name = QString(), const QString &parent = QString())
{
    WidgetInstance w;
    w.instanceId = id;
    w.widgetId = type;
    w.name = name.isNull() ? id : name;
    w.zOrder = z;
    w.parentId = parent;
    w.width = 60;
    w.height = 30;
    return w;
}

// A null name passes through widget(), so the group is then named after its id.
inline WidgetInstance groupWidget(const QString &id, const QString &name = QString())
{
    WidgetInstance g = widget(id, QStringLiteral("__group__"), 0, name);
    g.isGroup = true;
    return g;
}

inline ScreenData screen(const QString &id, const QString &name, int order, const QList<WidgetInstance> &widgets = {},
                         const QString &type = QString())
{
    ScreenData s;
    s.id = id;
    s.name = name;
    s.order = order;
    s.screenType = type;
    s.widgets = widgets;
    return s;
}

// The type and the value are stored side by side unchecked, so a test can also build a variable
// whose value does not fit its type.
inline DataVariable variable(const QString &id, const QString &name, const QString &type, const QVariant &value,
                             const QString &source = QStringLiteral("user"))
{
    DataVariable v;
    v.id = id;
    v.name = name;
    v.type = type;
    v.value = value;
    v.source = source;
    return v;
}
