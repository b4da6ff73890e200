#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// The new-project dialog: a name, a storage folder, a template and a resolution. This is its
// stand-in: plain fields with the getters the window reads; categories, template previews and
// resolution presets come with the project dialogs.
class NewProjectDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit NewProjectDialog(QWidget *parent = nullptr);

    QString projectName() const;
    QString projectLocation() const;
    // A built-in id ("hmi", "svg_basic", "tpl_dashboard", ...) or "tpl_file:" and the path of a
    // ".tarn" file of the program's "template" folder.
    QString templateId() const;
    int resolutionWidth() const;
    int resolutionHeight() const;

    // The fields, so a caller (or a test) can fill them before the dialog runs.
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *locationEdit() const { return m_location; }
    QComboBox *templateBox() const { return m_template; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

  private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_location = nullptr;
    QComboBox *m_template = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};
