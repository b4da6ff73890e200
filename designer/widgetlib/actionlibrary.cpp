/*
 * Reads action modules from Lua source by searching the text for known tables and fields; no Lua
 * is executed. A folder scan turns each Lua file into a module, its action table into actions and
 * each params table into parameters. The helpers on masked text expect comments to be blanked
 * already: the file parser does this once for the whole file, the public block parsers do it on
 * entry.
 */
#include "actionlibrary.h"

#include "luatablereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

using namespace LuaTableReaderDetail;

namespace
{

QString str(const QString &block, const char *key)
{
    return readString(block, QLatin1String(key));
}

// Tries the default as a quoted string, then as a number, then as true or false, and stores the
// first match, so default = "5" stays a string while default = 5 becomes the double 5.0.
ActionParamMeta paramFromMasked(const QString &entry)
{
    ActionParamMeta p;
    p.name = str(entry, "name");
    p.type = str(entry, "type");
    p.label = str(entry, "label");
    static const QRegularExpression asString(QStringLiteral("\\bdefault\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression asNumber(QStringLiteral("\\bdefault\\s*=\\s*(-?[\\d.]+)"));
    static const QRegularExpression asBool(QStringLiteral("\\bdefault\\s*=\\s*(true|false)\\b"));
    QRegularExpressionMatch m = matchIn(asString, entry);
    if (m.hasMatch()) {
        p.defaultValue = m.captured(1).isNull() ? QStringLiteral("") : m.captured(1);
        return p;
    }
    m = matchIn(asNumber, entry);
    if (m.hasMatch()) {
        p.defaultValue = m.captured(1).toDouble();
        return p;
    }
    m = matchIn(asBool, entry);
    if (m.hasMatch())
        p.defaultValue = m.capturedView(1) == QLatin1String("true");
    return p;
}

QList<ActionParamMeta> paramsFromMasked(const QString &block)
{
    QList<ActionParamMeta> list;
    forEachLuaTableEntry(block, [&list](const QString &entry) {
        ActionParamMeta p = paramFromMasked(entry);
        if (!p.name.isEmpty())
            list.append(p);
    });
    return list;
}

QList<ModuleActionMeta> actionsFromMasked(const QString &block)
{
    QList<ModuleActionMeta> list;
    forEachLuaTableEntry(block, [&list](const QString &entry) {
        ModuleActionMeta a;
        a.id = str(entry, "id");
        if (a.id.isEmpty())
            return;
        a.name = str(entry, "name");
        a.description = str(entry, "description");
        // A null text means that no complete params table was found; the action is still kept,
        // without parameters.
        const QString params = readTable(entry, QStringLiteral("params"));
        if (!params.isNull())
            a.params = paramsFromMasked(params);
        list.append(a);
    });
    return list;
}

} // namespace

ActionModuleMeta parseActionModuleFile(const QString &path)
{
    ActionModuleMeta module;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return module;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    const QString text = blankLuaComments(stream.readAll());

    static const QRegularExpression metaStart(QStringLiteral("__action_meta\\s*=\\s*\\{"));
    static const QRegularExpression actionsStart(QStringLiteral("available_actions\\s*=\\s*\\{"));
    const QRegularExpressionMatch m = matchIn(metaStart, text);
    if (!m.hasMatch())
        return module;
    // The pattern ends with the opening brace, so the last matched character is where the block
    // starts: for "__action_meta = {" at the start of the text, the match ends at 17 and the brace
    // is at 16.
    const QString meta = extractLuaTableBlock(text, m.capturedEnd(0) - 1);
    if (meta.isNull())
        return module;
    module.id = str(meta, "id");
    module.name = str(meta, "name");
    module.description = str(meta, "description");
    module.modulePath = str(meta, "module_path");

    // Searched in the whole text, so the action table may stand inside or outside the meta table.
    // Without it the module keeps its meta fields and an empty action list.
    const QRegularExpressionMatch a = matchIn(actionsStart, text);
    if (!a.hasMatch())
        return module;
    const QString actions = extractLuaTableBlock(text, a.capturedEnd(0) - 1);
    if (!actions.isNull())
        module.actions = actionsFromMasked(actions);
    return module;
}

QList<ActionModuleMeta> scanActionLibrary(const QString &dir)
{
    QList<ActionModuleMeta> result;
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return result;
    const QDir folder(dir);
    QStringList names;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries) {
        if (info.fileName().endsWith(QLatin1String(".lua"), Qt::CaseInsensitive))
            names.append(info.fileName());
    }
    // The listing is unsorted; comparing code units here makes the order independent of the
    // locale, with "B.lua" before "a.lua".
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        ActionModuleMeta module = parseActionModuleFile(folder.absoluteFilePath(name));
        // The parser reports no errors: an unreadable file or one without a meta table comes back
        // with an empty id and is dropped here.
        if (!module.id.isEmpty() && !module.actions.isEmpty())
            result.append(module);
    }
    return result;
}

QList<ModuleActionMeta> parseModuleActions(const QString &block)
{
    return actionsFromMasked(blankLuaComments(block));
}

QList<ActionParamMeta> parseActionParams(const QString &block)
{
    return paramsFromMasked(blankLuaComments(block));
}

ActionParamMeta parseActionParam(const QString &entryBlock)
{
    return paramFromMasked(blankLuaComments(entryBlock));
}
