/*
 * Holds the process-wide font and project folder for previews. setProjectFont registers the font
 * file with QFontDatabase and rebuilds the QFont; the getters return copies of what it stored.
 */
#include "previewfontsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace
{

struct Settings {
    QString fontFile;
    // Id from QFontDatabase, or -1 while no font is registered.
    int fontId = -1;
    int pointSize = 16;
    QString projectDir;
    QString family; // first family of the loaded font
    QFont font;
};

Settings &settings()
{
    static Settings s;
    return s;
}

// Clearing fontFile matters as much as the removal: otherwise setting the same path again would be
// taken as already loaded.
void dropFont(Settings &s)
{
    if (s.fontId >= 0)
        QFontDatabase::removeApplicationFont(s.fontId);
    s.fontId = -1;
    s.fontFile.clear();
    s.family.clear();
}

// Every call starts from a default font; the size applies only when one was given.
void rebuildFont(Settings &s, int pointSize)
{
    s.font = QFont();
    if (pointSize > 0)
        s.font.setPointSize(pointSize);
    if (s.fontId >= 0 && !s.family.isEmpty())
        s.font.setFamily(s.family);
}

} // namespace

void PreviewFontSettings::setProjectFont(const QString &fontFile, int pointSize, const QString &projectDir)
{
    Settings &s = settings();
    s.projectDir = projectDir;
    // With a size of 0 fontPointSize reports 8, while previewFont keeps the default font's size.
    s.pointSize = pointSize > 0 ? pointSize : 8;
    if (fontFile.isEmpty()) {
        dropFont(s);
        rebuildFont(s, pointSize);
        return;
    }
    const QDir base(projectDir.isEmpty() ? QDir::currentPath() : projectDir);
    const QString resolved = QFileInfo(base.absoluteFilePath(fontFile)).absoluteFilePath();
    // An unchanged path keeps the registered font without rereading the file. After a failed load
    // fontFile is empty, so the next call tries again.
    if (resolved != s.fontFile) {
        dropFont(s);
        const int id = QFileInfo::exists(resolved) ? QFontDatabase::addApplicationFont(resolved) : -1;
        if (id >= 0) {
            s.fontId = id;
            s.fontFile = resolved;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                s.family = families.first();
        }
    }
    rebuildFont(s, pointSize);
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
