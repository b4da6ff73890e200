#pragma once

#include <QJsonDocument>
#include <QString>

class QWidget;

// One JSON configuration file of the project folder ("alarm_config.json" and its kind), as the
// three configuration dialogs read and write it. A file that exists but cannot be used is
// reported once when opened and copied to "<name>.bak" before the first save replaces it, so
// nothing the user had is lost to the dialog's defaults.
class ProjectConfigFile
{
  public:
    // Unreadable: the file exists but cannot be opened or read; Malformed: it is no JSON.
    enum Status { Missing, Loaded, Unreadable, Malformed };

    explicit ProjectConfigFile(const QString &path);

    QString path() const { return m_path; }
    QString backupPath() const { return m_path + QLatin1String(".bak"); }

    // Reads and parses the file; on Unreadable and Malformed fills *error with the reason.
    Status read(QJsonDocument *document, QString *error);
    // Marks a file that was read but is not of the shape its dialog expects.
    void markUnusable() { m_keepBackup = true; }
    // Tells the user that the file could not be used and where its bytes will be kept.
    void reportUnusable(QWidget *parent, const QString &title, const QString &reason) const;

    // Writes the indented document through save-and-commit, after keeping an unusable old file
    // as "<name>.bak" (a failed copy fails the save, the old file untouched).
    bool write(const QJsonDocument &document, QString *error);

  private:
    QString m_path;
    bool m_keepBackup = false;
};
