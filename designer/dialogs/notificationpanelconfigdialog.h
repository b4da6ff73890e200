#pragma once

#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVariantMap>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class NotificationPanelPreviewWidget;

// The notification panel's editor: size within the canvas, colours, border, handle, slide
// animation and behaviour, with an animated preview. Works on its own copy of the panel's
// properties; the caller merges config() into the page after acceptance.
class NotificationPanelConfigDialog : public QDialog
{
    Q_OBJECT

  public:
    NotificationPanelConfigDialog(int canvasWidth, int canvasHeight, const QVariantMap &panelProperties,
                                  const WidgetMeta &panelType, QWidget *parent = nullptr);
    ~NotificationPanelConfigDialog() override;

    // Exactly the panel's 17 keys: "x" 0, "y" as stored, the three colours, the editors' values.
    QVariantMap config() const;
    // False with *error (when given) set for a size outside the canvas' limits.
    bool validateSize(int width, int height, QString *error) const;

    void loadConfig(const QVariantMap &map);
    // Every key at its widget-type default, or the built-in one where the type defines none.
    void loadDefaults();

    // The editor of one key ("width", "bg_color" (a colour swatch), ...), for tests and callers.
    QWidget *editor(const QString &key) const { return m_editors.value(key); }
    NotificationPanelPreviewWidget *preview() const { return m_preview; }

  private slots:
    void onEditorChanged();
    void onShowHandleToggled();
    void onApplySize();
    void onTogglePreview();
    void onAnimationFinished(bool expanded);
    void onResetAnimation();
    void onResetDefaults();

  private:
    void buildUi();
    void setEditorsFromMap();
    // The keys whose value lives in an editor (all but "x", "y" and the three colours).
    QVariantMap editorValues() const;
    void updatePreview();
    void chooseColor(const QString &key, const QString &title);
    void setSwatch(QPushButton *swatch, const QString &color);
    QVariant defaultFor(const QString &key) const;
    QString &colorText(const QString &key);

    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    WidgetMeta m_meta;
    QVariantMap m_map;
    QString m_bgColor = QStringLiteral("#1a1a2e");
    QString m_borderColor = QStringLiteral("#3498db");
    QString m_handleColor = QStringLiteral("#7f8c8d");

    QHash<QString, QWidget *> m_editors;
    QList<QPair<QWidget *, QWidget *>> m_advancedRows;
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QPushButton *m_bgSwatch = nullptr;
    QPushButton *m_borderSwatch = nullptr;
    QPushButton *m_handleSwatch = nullptr;
    QSpinBox *m_bgOpa = nullptr;
    QSpinBox *m_borderWidth = nullptr;
    QSpinBox *m_radius = nullptr;
    QCheckBox *m_showHandle = nullptr;
    QSpinBox *m_handleWidth = nullptr;
    QSpinBox *m_handleHeight = nullptr;
    QSpinBox *m_animDuration = nullptr;
    QCheckBox *m_visible = nullptr;
    QCheckBox *m_gestureEnabled = nullptr;
    QSpinBox *m_gestureThreshold = nullptr;
    QCheckBox *m_showAdvanced = nullptr;
    QLabel *m_sizeStatus = nullptr;
    QLabel *m_stateLabel = nullptr;
    QPushButton *m_expandButton = nullptr;
    NotificationPanelPreviewWidget *m_preview = nullptr;
};
