#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The action modules of the runtime folder's common folder: each Lua file carries an
// `__action_meta` table naming the module and an "available_actions" table listing what it offers.

struct ActionParamMeta {
    QString name;
    QString type;
    QString label;
    QVariant defaultValue; // a string, a double or a bool; invalid when absent
};
using ModuleActionParam = ActionParamMeta;

struct ModuleActionMeta {
    QString id;
    QString name;
    QString description;
    QList<ActionParamMeta> params;
};

struct ActionModuleMeta {
    QString id;
    QString name;
    QString description;
    QString modulePath;
    QList<ModuleActionMeta> actions;
};

// Reads the "*.lua" files directly in the folder (not its subfolders), sorted by name; keeps the
// modules that have an id and at least one action. A missing folder or an empty path gives an
// empty list.
QList<ActionModuleMeta> scanActionLibrary(const QString &dir);

ActionModuleMeta parseActionModuleFile(const QString &path);
QList<ModuleActionMeta> parseModuleActions(const QString &block);
QList<ActionParamMeta> parseActionParams(const QString &block);
ActionParamMeta parseActionParam(const QString &entryBlock);
