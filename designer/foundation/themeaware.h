#pragma once

#include <QtPlugin>

// A widget that restyles itself after a theme switch. Implementers name it as their second
// base after their widget base and list it in Q_INTERFACES, so qobject_cast finds it.
class ThemeAware
{
  public:
    virtual ~ThemeAware() = default;
    // Re-reads the colours the widget needs from DesignerPalette and restyles or repaints.
    virtual void applyTheme() = 0;
};

#define ThemeAware_iid "org.tarnhmi.ThemeAware"
Q_DECLARE_INTERFACE(ThemeAware, ThemeAware_iid)
