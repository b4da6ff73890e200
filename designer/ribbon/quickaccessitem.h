#pragma once

#include <QString>

class QAction;

namespace fenribbon
{

// One command that may appear in the quick-access bar; a list of them in display order is the bar's model.
struct QuickAccessItem {
    QString id;
    QAction *action = nullptr; // not owned; null gives neither a menu entry nor a button
    bool visible = false;      // has a button in the quick-access bar
    bool primary = false;      // offered at the top level of the customise menu, else under "More Commands"
};

} // namespace fenribbon
