#pragma once

#include <QString>

// One target chosen in the target picker; the dock turns each into one action.
struct SelectedTarget {
    QString id; // instance id, variable name, page id, "__custom_code__" or "__call_module__"
    QString name;
    bool isVariable = false;
    bool isPage = false;
    bool isCustomCode = false;
    bool isCallModule = false;
    QString widgetType; // "__group__" for a group, empty for rows that are no widget
};
