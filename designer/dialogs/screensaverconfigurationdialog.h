#pragma once

#include "projectconfigfile.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QSpinBox;

// Edits the project's screen-saver switch and time and writes them to "screensaver_config.json"
// in the project folder; accepted only when the file was saved.
class ScreenSaverConfigurationDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit ScreenSaverConfigurationDialog(const QString &projectDir, QWidget *parent = nullptr);
    ~ScreenSaverConfigurationDialog() override;

    QCheckBox *enabledBox() const { return m_enabled; }
    QSpinBox *timeoutSpin() const { return m_timeout; }

  public slots:
    void onSave();

  private:
    void loadConfig();
    bool saveConfig(QString *error);

    QString m_projectDir;
    ProjectConfigFile m_file;
    QCheckBox *m_enabled = nullptr;
    QSpinBox *m_timeout = nullptr;
};
