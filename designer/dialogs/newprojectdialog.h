#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QWidget;

// One row of the resolution list: its label, width and height.
struct ResolutionPreset {
    QString label;
    int width = 0;
    int height = 0;
};

// The presets every new-project dialog offers, in their order (the "Custom..." row is added by the
// dialog).
const QList<ResolutionPreset> &resolutionPresets();

// The dialog a new project starts from: a category and a template within it, the project name,
// the folder the project folder goes into, and the canvas resolution. It creates nothing on disk;
// "创建" is enabled only while every field is valid.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit NewProjectDialog(QWidget *parent = nullptr);
    ~NewProjectDialog() override;

    QString projectName() const;
    QString projectLocation() const;
    // The folder proposed at opening (the user's documents folder). It need not exist yet: the
    // window creates it on 创建, so a new account can create its first project at once.
    static QString defaultLocation();
    // "hmi", "tpl_file:" and the absolute path of a ".tarn" file of the program's "template"
    // folder, or empty when no template is selected.
    QString templateId() const;
    int resolutionWidth() const;
    int resolutionHeight() const;

    // The base name when the location has no entry of that name, else the first free base + N.
    QString uniqueProjectName(const QString &base) const;
    // The error that keeps "创建" disabled; empty when the input is valid.
    QString validationError() const { return m_error; }

    // The fields, so a caller (or a test) can fill them before the dialog runs.
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *locationEdit() const { return m_location; }
    QListWidget *categoryList() const { return m_categories; }
    QListWidget *templateList() const { return m_templates; }
    QListWidget *resolutionList() const { return m_resolutions; }
    QSpinBox *widthBox() const { return m_customWidth; }
    QSpinBox *heightBox() const { return m_customHeight; }
    QPushButton *createButton() const { return m_create; }

  private slots:
    void onCategoryChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onTemplateChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onResolutionChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onBrowseLocation();
    void onProjectNameChanged(const QString &text);
    void validate();

  private:
    void buildUi();
    void loadTemplates(const QString &categoryId);
    void loadTemplateFiles();
    void addTemplate(const QString &id, const QString &name, const QString &description);

    QString m_templateId;
    QString m_templateName;
    int m_presetWidth = 1024;
    int m_presetHeight = 600;
    bool m_custom = false;
    QString m_error;

    QListWidget *m_categories = nullptr;
    QListWidget *m_templates = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_location = nullptr;
    QListWidget *m_resolutions = nullptr;
    QWidget *m_customPanel = nullptr;
    QSpinBox *m_customWidth = nullptr;
    QSpinBox *m_customHeight = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_create = nullptr;
};
