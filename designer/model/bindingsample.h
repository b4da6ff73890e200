#pragma once

#include "model/bindinggraph.h"

#include <QString>

struct DataVariable;
struct ProjectData;
struct WidgetInstance;

// A graph node for a widget instance: id "widget:<instance id>", named after the instance.
BindingNode makeWidgetBindingNode(const WidgetInstance &instance, int x, int y);
// A graph node for a data variable: id "data:<variable id>", named after the variable.
BindingNode makeDataBindingNode(const DataVariable &variable, int x, int y);
// A port of node with its kind, name and value type.
BindingPort makeBindingPort(const BindingNode &node, const QString &portKind, const QString &portName,
                            const QString &valueType);

// Turns a fresh one-page record into the binding preview sample named name: a 480 x 320 page
// "BindingDemo" with a button and two labels, the string variable "message" and one binding view
// in which the click sets one label directly and writes the variable that the other label follows.
// updatedAt and the font are the caller's.
void fillBindingPreviewSample(ProjectData &project, const QString &name);
