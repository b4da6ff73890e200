#pragma once

#include "foundation/themeaware.h"
#include "model/screendata.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QWidget>

class CanvasScene;
class CanvasView;

// One open page in the window's tabs: builds the page's scene from its record, shows it in a
// CanvasView and writes it back on save.
class ScreenTab : public QWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)

  public:
    ScreenTab(const ScreenData &screen, QSize defaultSize, const QList<WidgetMeta> &widgetMetas,
              const QList<WidgetInstance> &globalWidgets, QWidget *parent = nullptr);

    void applyTheme() override;
    void saveToScreen(ScreenData &screen);
    QList<WidgetInstance> globalInstances();
    CanvasScene *scene() const { return m_scene; }
    CanvasView *view() const { return m_view; }
    QString screenId() const { return m_screenId; }

  private:
    QString m_screenId;
    CanvasScene *m_scene = nullptr;
    CanvasView *m_view = nullptr;
};
