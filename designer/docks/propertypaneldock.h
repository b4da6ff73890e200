#pragma once

#include "canvas/canvasscene.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QDockWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class GatewayPointDock;
class QFormLayout;
class QListWidget;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QCheckBox;
class QToolButton;
struct ProjectData;

// The right dock that edits what is selected on the active canvas: the canvas itself, one widget,
// a group, or the drop-down notification panel. It keeps no copy of the project: every edit goes
// at once into the active scene, and the editors reload from the scene's signals, skipping the
// echoes of the panel's own writes (m_applyingEdit).
class PropertyPanelDock : public QDockWidget
{
    Q_OBJECT
  public:
    explicit PropertyPanelDock(QWidget *parent = nullptr);
    ~PropertyPanelDock() override;

    void setProject(ProjectData *project);
    void setGatewayPointDock(GatewayPointDock *dock);
    // The scene whose selection and canvas the panel shows; null shows the placeholder.
    void setScene(CanvasScene *scene);
    CanvasScene *scene() const { return m_scene; }

    // The editor of one property row, without a parent; never null.
    QWidget *createPropertyEditor(const PropertyMeta &meta, const QVariant &value);
    // Shows a value changed elsewhere in an editor made by createPropertyEditor, writing nothing.
    void setEditorValue(QWidget *editor, const QVariant &value);

    static QStringList listProjectFonts(const QString &projectDir);

    // What the page shows, for inspection.
    QString currentInstanceId() const { return m_currentInstanceId; }
    QString shownWidgetType() const { return m_shownWidgetType; }
    QWidget *editor(const QString &name) const { return m_editors.value(name); }
    QWidget *geometryEditor(const QString &name) const { return m_geometryEditors.value(name); }
    QLabel *boundLabel(const QString &name) const { return m_boundLabels.value(name); }
    QFormLayout *propertiesForm() const { return m_propertiesForm; }
    QFormLayout *infoForm() const { return m_infoForm; }
    bool isCollapsed() const { return m_collapsed; }

  signals:
    void removeGatewayVariablesRequested(const QStringList &variableIds);

  public slots:
    void onSceneSelectionChanged();
    void onInstanceChangedFromScene(const QString &instanceId);
    void onInstanceGeometryChangedFromScene(const QString &instanceId);
    void onCanvasChangedFromScene();
    void toggleCollapsed();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QSize minimumSizeHint() const override;
    void changeEvent(QEvent *event) override;

  private:
    // One bind/unbind pair of a bindable row: what its buttons act on.
    struct BindingRow {
        PropertyMeta meta;
        QPointer<QWidget> editor;
        QPointer<QToolButton> unbindButton;
        QPointer<QLabel> boundLabel;
        QString currentReference; // handed to the picker as the current choice
        bool bound = false;
    };

    // Pages.
    void showPlaceholder();
    void clearPages();
    void buildCanvasPage();
    void addSwipeTargetRow(QFormLayout *form, const QString &direction, const QString &label);
    void buildWidgetPage(const WidgetInstance &instance, const WidgetMeta &meta);
    void buildGroupPage(const WidgetInstance &instance);
    void buildNotificationPanelPage();
    void showPanelOrRootPage();
    void refreshValues(const WidgetInstance &instance);
    void refreshGeometry(const WidgetInstance &instance);
    void addReadOnlyRow(QFormLayout *form, const QString &label, const QString &text);
    void addPropertyRow(QFormLayout *form, const PropertyMeta &meta, const WidgetInstance &instance);
    // What a row shows: x, y, width and height from the instance's geometry, another property as
    // the instance stores it, else defaultValue (the type's default).
    static QVariant shownValue(const WidgetInstance &instance, const QString &name,
                               const QVariant &defaultValue = QVariant());
    QLineEdit *addNameRow(const QString &name);
    void addGeometryRow(QFormLayout *form, const QString &key, int value);
    void writeFrameList(QListWidget *list, const QString &name);
    void swapWidthAndHeight();
    bool sameTypeRefreshFits(const WidgetInstance &instance) const;
    void scheduleRebuild();

    // Root-property rows of the notification-panel page.
    QPushButton *makeRootColorButton(const QString &key, const QVariant &value);
    QSpinBox *makeRootSpinBox(const QString &key, int value, int min, int max, const QString &suffix);
    QCheckBox *makeRootCheckBox(const QString &key, bool checked);

    // Binding.
    QWidget *buildBindingRow(QWidget *editor, const PropertyMeta &meta, const QVariant &value);
    void bindPropertyToVariable(const QString &name);
    void unbindProperty(const QString &name);
    static void showBoundDisplay(QWidget *editor, const QString &reference, bool afterBind);

    // Editors.
    void writeProperty(const QString &name, const QVariant &value);
    QWidget *createColorEditor(const QString &name, const QVariant &value);
    QWidget *createFrameListEditor(const QString &name, const QVariant &value);
    QWidget *createImageEditor(const QString &name, const QVariant &value);
    QWidget *createFontEditor(const QString &name, const QVariant &value);
    QWidget *createGroupsEditor(const QString &name, const QVariant &value);
    void addAnimationFrame(QWidget *frameEditor, const QString &name);
    void pickImageResource(QLineEdit *edit, const QString &name);
    void pickFontFile(QWidget *fontEditor, const QString &projectDir);
    void pickPermissionGroups(QLineEdit *edit, const QString &name);
    QString projectDir() const;
    QString pickColor(const QString &title, const QColor &start, bool alpha, bool *ok);

    QPointer<CanvasScene> m_scene;
    ProjectData *m_project = nullptr;
    QPointer<GatewayPointDock> m_gatewayDock;
    QString m_currentInstanceId;
    QString m_shownWidgetType;
    bool m_applyingEdit = false;
    bool m_rebuildQueued = false;
    QHash<QString, QPointer<QWidget>> m_editors;
    QHash<QString, QPointer<QWidget>> m_geometryEditors;
    QHash<QString, QPointer<QLabel>> m_boundLabels;
    QHash<QString, BindingRow> m_bindingRows;
    QPointer<QLineEdit> m_nameEdit;
    QScrollArea *m_scrollArea = nullptr;
    QGroupBox *m_propertiesBox = nullptr;
    QFormLayout *m_propertiesForm = nullptr;
    QGroupBox *m_infoBox = nullptr;
    QFormLayout *m_infoForm = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_collapseButton = nullptr;
    bool m_collapsed = false;
    int m_expandedHeight = 0;
};
