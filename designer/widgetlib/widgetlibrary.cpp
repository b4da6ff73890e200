/*
 * Turns a folder of Lua widget files into a list of metadata records and sorts such a list into
 * toolbox groups. The scan collects the paths, parses them one by one, fills in missing categories
 * from the folder name and, as its last step, hands the screen-type widgets to the shared
 * ScreenTypeRegistry. A later scan overwrites registered types of the same name but removes none.
 * Grouping works on the list alone and touches neither the disk nor the registry.
 */
#include "widgetlibrary.h"

#include "screentyperegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace
{

bool isLuaFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive);
}

// Regular files matching "*.lua" (any case) directly in the folder, hidden ones left out, sorted
// by name in code-unit order.
QStringList topLevelLuaFiles(const QDir &dir)
{
    QStringList names;
    // No sorting is asked of QDir because the std::sort below sets the order.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries) {
        if (isLuaFileName(info.fileName()))
            names.append(info.fileName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every "*.lua" file below the folder at any depth, hidden files and folders left out and links
// to folders not followed (a link could lead out of the library or round in a circle).
void collectLuaFilesBelow(const QString &path, QStringList *out)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries) {
        // isDir also holds for a link to a folder, so the link test sits inside this branch: a
        // skipped link cannot fall through to the file branch, even if its name ends in ".lua".
        if (info.isDir()) {
            if (!info.isSymLink())
                collectLuaFilesBelow(info.absoluteFilePath(), out);
        } else if (isLuaFileName(info.fileName())) {
            out->append(info.absoluteFilePath());
        }
    }
}

QString folderCategory(const QString &folderName)
{
    // The keys must be lower case because the lookup lowers the folder name first: "Custom" gives
    // "Custom Widgets", while an unlisted "Gauges" comes back unchanged.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("custom"), QStringLiteral("Custom Widgets")},
        {QStringLiteral("global_widgets"), QStringLiteral("Global Widgets")},
    };
    return aliases.value(folderName.toLower(), folderName);
}

void registerScreenTypes(const QList<WidgetMeta> &metas)
{
    for (const WidgetMeta &meta : metas) {
        if (!meta.isScreenTypeWidget || meta.screenTypeName.isEmpty())
            continue;
        ScreenTypeInfo info;
        info.id = meta.screenTypeName;
        info.label = meta.name;
        info.widgetId = meta.id;
        info.hasIndependentCanvas = meta.hasIndependentCanvas;
        info.isStatusBar = meta.isStatusBarWidget;
        // No metadata field feeds this: each widget-defined type gets true, while the normal type
        // keeps the default false.
        info.hidesGlobalWidgets = true;
        info.defaultSize = meta.defaultSize;
        info.defaultThickness = meta.defaultThickness;
        ScreenTypeRegistry::instance().registerType(info);
    }
}

} // namespace

QList<WidgetMeta> scanWidgetLibrary(const QString &widgetsDir)
{
    QList<WidgetMeta> result;
    // An empty path would name the working folder; the library is never looked for there.
    if (widgetsDir.isEmpty() || !QFileInfo(widgetsDir).isDir())
        return result;
    const QDir dir(widgetsDir);

    for (const QString &name : topLevelLuaFiles(dir)) {
        WidgetMeta meta = parseWidgetMetaFile(dir.absoluteFilePath(name));
        // There is no category folder to borrow from here, so a top-level type without a category
        // keeps an empty one and lands in a toolbox group with an empty name.
        if (!meta.id.isEmpty())
            result.append(meta);
    }

    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(folders.begin(), folders.end());
    for (const QString &folder : folders) {
        const QString category = folderCategory(folder);
        QStringList files;
        collectLuaFilesBelow(dir.absoluteFilePath(folder), &files);
        // Sorting the full paths after the whole walk makes the result independent of the order in
        // which folders were visited.
        std::sort(files.begin(), files.end());
        for (const QString &file : files) {
            WidgetMeta meta = parseWidgetMetaFile(file);
            if (meta.id.isEmpty())
                continue;
            if (meta.category.isEmpty())
                meta.category = category;
            result.append(meta);
        }
    }

    // Registration follows list order, so when two widgets give the same screen type name, one
    // from a category folder beats a top-level one.
    registerScreenTypes(result);
    return result;
}

QStringList widgetCategoryOrder()
{
    return {
        QStringLiteral("Buttons and Labels"),  QStringLiteral("Data and Information Display"),
        QStringLiteral("Controls and Inputs"), QStringLiteral("Images and Animations"),
        QStringLiteral("Chart Widgets"),       QStringLiteral("System Operations"),
        QStringLiteral("Page Containers"),     QStringLiteral("Global Widgets"),
    };
}

QList<WidgetCategoryGroup> groupWidgetMetasByCategory(const QList<WidgetMeta> &metas)
{
    QList<WidgetCategoryGroup> opened;
    // Holds positions in opened rather than pointers, because opened may move its elements as it
    // grows.
    QHash<QString, int> indexOf;
    for (const WidgetMeta &meta : metas) {
        if (meta.id.isEmpty() || meta.isScreenTypeWidget || meta.hideInWidgetToolbox)
            continue;
        auto it = indexOf.constFind(meta.category);
        if (it == indexOf.constEnd()) {
            // The size is taken before the append, so it is the index of the group about to be
            // added: 0 for the first category, 1 for the second.
            it = indexOf.insert(meta.category, opened.size());
            opened.append({meta.category, {}});
        }
        opened[it.value()].widgetIds.append(meta.id);
    }

    QList<WidgetCategoryGroup> result;
    const QStringList order = widgetCategoryOrder();
    for (const QString &category : order) {
        // A fixed category that no listed widget uses gets no group.
        const auto it = indexOf.constFind(category);
        if (it != indexOf.constEnd())
            result.append(opened.at(it.value()));
    }
    // The comparison is exact. "Custom Widgets" is not a fixed category, for example, so its group
    // comes after "Global Widgets".
    for (const WidgetCategoryGroup &group : opened) {
        if (!order.contains(group.category))
            result.append(group);
    }
    return result;
}
