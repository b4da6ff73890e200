#pragma once

#include "foundation/themeaware.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QDockWidget>
#include <QList>

// The project's pages as cards. This is its stand-in: it keeps the lists it was last given and
// shows nothing yet; the requests are those the window listens to.
class ScreenManagerDock : public QDockWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)
  public:
    explicit ScreenManagerDock(QWidget *parent = nullptr);

    // Rebuilds the card groups from the lists.
    void setScreens(const QList<ScreenData> &screens, const QList<WidgetMeta> &widgetMetas,
                    const QList<WidgetInstance> &globalWidgets);
    QList<ScreenData> screens() const { return m_screens; }
    QList<WidgetInstance> globalWidgets() const { return m_globalWidgets; }
    // Rebuilds the cards from the lists last received.
    void applyTheme() override;

  signals:
    void openScreenRequested(const QString &id);
    void screensChanged(const QList<ScreenData> &screens);
    void addScreenRequested();
    void deleteScreenRequested(const QString &id);
    void copyScreenRequested(const QString &id);
    void globalWidgetRequested(const QString &id);

  private:
    void rebuild();

    QList<ScreenData> m_screens;
    QList<WidgetMeta> m_widgetMetas;
    QList<WidgetInstance> m_globalWidgets;
};
