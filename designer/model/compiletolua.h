#pragma once

#include <QList>
#include <QString>

struct BindingGraph;
struct BindingPort;
struct DataVariable;
struct EventBinding;
struct ProjectData;
struct VariableMetaField;
struct WidgetInstance;

// The whole text of "project.lua" for a project: one Lua table `project` with the settings,
// variables, binding graph, global widgets and screens, handed to the runtime framework.
// Works on a copy (the built-in variable is ensured there); the record is not changed.
// Every user text is written as a Lua string literal, so nothing typed into the project can
// change the program. The output depends on the record alone, so the same project gives the
// same bytes: the "-- Generated:" line carries the project's updatedAt stamp (which the main
// window sets before each compile) as local time to the second, not the clock.
QString compileToLua(const ProjectData &project);

// Table writers: n is the number of blanks before the table's closing brace; nothing
// follows that brace, so the caller continues the line.
QString widgetsToLua(const QList<WidgetInstance> &widgets, int n);
QString eventBindingsToLua(const QList<EventBinding> &bindings, int n);
QString dataVariablesToLua(const QList<DataVariable> &variables, int n);
QString metaFieldsToLua(const QList<VariableMetaField> &fields, int n);
QString bindingGraphToLua(const BindingGraph &graph, int n);
QString bindingPortToLua(const BindingPort &port, int n);
