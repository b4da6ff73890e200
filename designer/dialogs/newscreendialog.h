#pragma once

#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// Asks which kind of page to add (an ordinary screen, the notification panel or a global widget)
// and under which name. It only collects the answer; the main window adds the page.
class NewScreenDialog : public QDialog
{
    Q_OBJECT

  public:
    NewScreenDialog(const QList<WidgetMeta> &globalWidgetTypes, bool globalWidgetExists, QWidget *parent = nullptr);
    ~NewScreenDialog() override;

    QString screenName() const;
    // "screen", "notification_panel" or "global_widget".
    QString screenType() const { return m_type; }
    // The id of the checked global-widget type (the first at the start); empty without candidates.
    QString globalWidgetType() const { return m_globalWidgetType; }

    // The controls, for the window's own tests.
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QButtonGroup *typeGroup() const { return m_typeGroup; }
    QRadioButton *globalWidgetButton() const { return m_globalButton; }
    QGroupBox *panelBox() const { return m_panelBox; }
    QGroupBox *globalBox() const { return m_globalBox; }
    // One radio button per global-widget type, in the order given.
    const QList<QRadioButton *> &globalTypeButtons() const { return m_globalTypeButtons; }

  public slots:
    void onTypeChanged();
    void onAccept();

  private:
    QString m_type = QStringLiteral("screen");
    QString m_globalWidgetType;
    QButtonGroup *m_typeGroup = nullptr;
    QRadioButton *m_globalButton = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QGroupBox *m_panelBox = nullptr;
    QGroupBox *m_globalBox = nullptr;
    QButtonGroup *m_globalTypeGroup = nullptr;
    QList<QRadioButton *> m_globalTypeButtons;
};
