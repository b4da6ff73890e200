#pragma once

#include "model/projectdata.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// Edits the open project's settings on a copy of its record. Mode 0 is the project view (basic
// information, target, resources, font, languages); any other mode is the communication view
// (gateway, data interface, web mirror). Only the font import writes to disk.
class ProjectPropertiesDialog : public QDialog
{
    Q_OBJECT

  public:
    ProjectPropertiesDialog(const ProjectData &project, const QString &projectDir, QWidget *parent = nullptr,
                            int mode = 0);
    ~ProjectPropertiesDialog() override;

    // A fresh copy of the given record with the editors applied (the communication view applies
    // only its own rows). A web mirror password typed anew is stored hashed; otherwise the stored
    // one is kept (or emptied by "清除口令").
    ProjectData editedProject() const;

    // The first problem that keeps OK disabled (mismatched password, web root outside the
    // project) in the communication view; empty when the input is valid.
    QString validationError() const;

    // The web root as a folder inside the project, as the runtime requires. Empty text is valid
    // (it stands for "webroot").
    static bool isValidWebRoot(const QString &text);

  private slots:
    void onBrowseFont();
    void onClearFont();
    void onClearPassword();
    void onSetDefaultToken();
    void validate();

  private:
    void buildUi();
    void loadFromProject();
    QString storedPasswordForResult() const;

    ProjectData m_project;
    QString m_projectDir;
    int m_mode = 0;
    bool m_passwordCleared = false;
    // Hashing is slow and salted, so a typed password is hashed once per text.
    mutable QString m_hashedText;
    mutable QString m_hashed;

    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_author = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QComboBox *m_colorDepth = nullptr;
    QComboBox *m_platform = nullptr;
    QLineEdit *m_imagePath = nullptr;
    QLineEdit *m_linuxPath = nullptr;
    QLineEdit *m_fontFile = nullptr;
    QPushButton *m_fontBrowse = nullptr;
    QSpinBox *m_fontSize = nullptr;
    QLineEdit *m_separator = nullptr;
    QLineEdit *m_locales = nullptr;
    QLineEdit *m_server = nullptr;
    QCheckBox *m_clientEnabled = nullptr;
    QLineEdit *m_wsPath = nullptr;
    QLineEdit *m_token = nullptr;
    QSpinBox *m_timeout = nullptr;
    QCheckBox *m_mirrorEnabled = nullptr;
    QSpinBox *m_mirrorPort = nullptr;
    QSpinBox *m_mirrorClients = nullptr;
    QCheckBox *m_mirrorAuth = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_passwordConfirm = nullptr;
    QPushButton *m_passwordClear = nullptr;
    QLabel *m_passwordWarning = nullptr;
    QLineEdit *m_webroot = nullptr;
    QLabel *m_error = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
