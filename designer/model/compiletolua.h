#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct BindingGraph;
struct BindingPort;
struct DataVariable;
struct EventBinding;
struct ProjectData;
struct ScreenData;
struct VariableMetaField;
struct WidgetInstance;

// The whole text of "project.lua" for a project: one Lua table `project` with the settings,
// variables, binding graph, global widgets and screens, handed to the runtime framework.
// Works on a copy (the built-in variable is ensured there); the record is not changed.
// Every user text is written as a Lua string literal, so nothing typed into the project can
// change the program. The "-- Generated:" line carries the local time of generation to the
// second, read from the generation clock. When the runtime module cannot be loaded the program
// prints why and raises, so the script runner reports the run as failed.
QString compileToLua(const ProjectData &project);
// The same text in UTF-8, as it is written to the file; on a large project the screens are
// made and encoded side by side.
QByteArray compileToLuaUtf8(const ProjectData &project);
// For a generator that makes the screens' blocks itself: a screen's block depends only on the
// project's settings and the screen, and the program is the project's part without the
// screens around the blocks, in screen order, in UTF-8 (project.screens is not read).
QString screenToLua(const ProjectData &project, const ScreenData &screen);
QByteArray luaAroundScreenBlocks(const ProjectData &project, const QList<QByteArray> &screenBlocks);

// The clock the "-- Generated:" line reads; an empty function restores the system clock.
using GenerationClock = std::function<QDateTime()>;
void setGenerationClock(GenerationClock clock);

// Table writers: n is the number of blanks before the table's closing brace; nothing
// follows that brace, so the caller continues the line.
QString widgetsToLua(const QList<WidgetInstance> &widgets, int n);
QString eventBindingsToLua(const QList<EventBinding> &bindings, int n);
QString dataVariablesToLua(const QList<DataVariable> &variables, int n);
QString metaFieldsToLua(const QList<VariableMetaField> &fields, int n);
QString bindingGraphToLua(const BindingGraph &graph, int n);
QString bindingPortToLua(const BindingPort &port, int n);
