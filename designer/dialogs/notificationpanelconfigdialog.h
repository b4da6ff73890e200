#pragma once

#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QHash>
#include <QVariantMap>

class QWidget;

// The notification panel's editor: its size within the canvas, colours, border, handle and slide
// animation. Works on its own copy of the panel's properties.
class NotificationPanelConfigDialog : public QDialog
{
    Q_OBJECT

  public:
    NotificationPanelConfigDialog(int canvasWidth, int canvasHeight, const QVariantMap &panelProperties,
                                  const WidgetMeta &panelType, QWidget *parent = nullptr);
    ~NotificationPanelConfigDialog() override;

    // The edited properties: the given map with every editor's value written in.
    QVariantMap config() const;
    // The editor of one key ("width", "bg_color", ...), for the window's own tests.
    QWidget *editor(const QString &key) const { return m_editors.value(key); }

  private:
    QVariantMap m_properties;
    QHash<QString, QWidget *> m_editors;
};
