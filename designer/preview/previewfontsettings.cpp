#include "previewfontsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace
{

struct Settings {
    QString fontFile;
    int fontId = -1;
    int pointSize = 16;
    QString projectDir;
    QFont font;
};

Settings &settings()
{
    static Settings s;
    return s;
}

void dropFont(Settings &s)
{
    if (s.fontId >= 0)
        QFontDatabase::removeApplicationFont(s.fontId);
    s.fontId = -1;
    s.fontFile.clear();
}

} // namespace

void PreviewFontSettings::setProjectFont(const QString &fontFile, int pointSize, const QString &projectDir)
{
    Settings &s = settings();
    s.projectDir = projectDir;
    s.pointSize = pointSize > 0 ? pointSize : 8;
    if (fontFile.isEmpty()) {
        dropFont(s);
        s.font = QFont();
        return;
    }
    const QDir base(projectDir.isEmpty() ? QDir::currentPath() : projectDir);
    const QString resolved = QFileInfo(base.absoluteFilePath(fontFile)).absoluteFilePath();
    if (resolved == s.fontFile)
        return;
    dropFont(s);
    s.font = QFont();
    if (!QFileInfo::exists(resolved))
        return;
    const int id = QFontDatabase::addApplicationFont(resolved);
    if (id < 0)
        return;
    s.fontId = id;
    s.fontFile = resolved;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        s.font = QFont(families.first());
}

QString PreviewFontSettings::fontFilePath()
{
    return settings().fontFile;
}

int PreviewFontSettings::fontPointSize()
{
    return settings().pointSize;
}

QString PreviewFontSettings::projectDirectory()
{
    return settings().projectDir;
}

QFont PreviewFontSettings::previewFont()
{
    return settings().font;
}
