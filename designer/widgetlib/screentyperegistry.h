#pragma once

#include <QHash>
#include <QSize>
#include <QString>

// One screen type: "normal" is built in, every other type is defined by a widget type
// of the widget library that marks itself as a screen-type widget.
struct ScreenTypeInfo {
    QString id;
    QString label;
    QString widgetId;
    bool hasIndependentCanvas = false;
    bool hidesGlobalWidgets = false;
    bool isStatusBar = false;
    QSize defaultSize = QSize(0, 0);
    int defaultThickness = 0;
    QString icon;
};

// The process-wide table of screen types, filled by the widget library scan.
// Unknown ids fall back to the built-in "normal" type. GUI thread only.
class ScreenTypeRegistry
{
  public:
    static ScreenTypeRegistry &instance();

    ScreenTypeInfo info(const QString &screenType) const;
    bool contains(const QString &screenType) const;
    bool isScreenTypeWidget(const QString &widgetId) const;
    static ScreenTypeInfo normalType();
    void registerType(const ScreenTypeInfo &info);

  private:
    ScreenTypeRegistry() = default;
    QHash<QString, ScreenTypeInfo> m_types;
};
