/*
 * Stateless helpers for setting up a project and editing its screens: status bar geometry, project
 * type and font, naming, and identity of copied or nested widgets. Names and ids are made unique
 * in different ways: names are counted up against a set of taken ones that the caller supplies,
 * ids are fresh random UUIDs. Copying a screen combines both, while collecting a subtree follows
 * the same parentId links that the copy has to rewrite.
 */
#include "model/projectutils.h"

#include "model/projectdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>

QRectF statusBarBandRect(const QString &position, int width, int height, int thickness)
{
    const QString where = position.isEmpty() ? QStringLiteral("bottom") : position;
    const int w = std::max(0, width);
    const int h = std::max(0, height);
    const int t = std::max(0, thickness);
    if (where == QLatin1String("top"))
        return QRectF(0, 0, w, std::min(t, h));
    // The far edges subtract the clamped thickness, so the origin cannot go negative: height 480
    // with thickness 40 gives y 440, and with thickness 600 gives y 0 and the full height.
    if (where == QLatin1String("bottom")) {
        const int c = std::min(t, h);
        return QRectF(0, h - c, w, c);
    }
    if (where == QLatin1String("left"))
        return QRectF(0, 0, std::min(t, w), h);
    const int c = std::min(t, w);
    return QRectF(w - c, 0, c, h);
}

QString projectTypeForTemplate(const QString &templateId)
{
    if (templateId.startsWith(QLatin1String("tpl_")))
        return QStringLiteral("template");
    if (templateId.startsWith(QLatin1String("svg")))
        return QStringLiteral("svg");
    return QStringLiteral("hmi");
}

bool installDefaultFont(ProjectData &project, const QString &projectDir, const QString &programDir)
{
    const QString relative = QStringLiteral("fonts/YaHei.ttf");
    // The folder must exist before the copy, as QFile::copy creates no directories. The copy's own
    // result is not needed, because the check on the target below covers a failed copy as well as
    // a font that was already there.
    QDir(projectDir).mkpath(QStringLiteral("fonts"));
    const QString source = QDir(programDir).filePath(relative);
    const QString target = QDir(projectDir).filePath(relative);
    if (QFileInfo::exists(source) && !QFileInfo::exists(target))
        QFile::copy(source, target);
    // A project that names a font file it lacks would fail to load its text on the device.
    if (!QFileInfo(target).isFile())
        return false;
    project.font.file = relative;
    project.font.size = 16;
    return true;
}

QString cleanInstanceName(const QString &wanted)
{
    // Trimming comes first so that outer blanks vanish instead of turning into underscores: " pump
    // 1 " becomes "pump_1". Letters of any script count as letters.
    QString name = wanted.trimmed();
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("widget") : name;
}

QString firstFreeName(const QString &base, const QSet<QString> &taken, int first)
{
    for (int n = first;; ++n) {
        const QString candidate = QStringLiteral("%1_%2").arg(base).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString uniqueWidgetName(const QString &name, QSet<QString> &taken)
{
    QString base = name.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("widget");
    // With "btn" and "btn_2" taken, "btn" becomes "btn_3"; a second "btn_2" becomes "btn_2_2",
    // since an existing number is not parsed.
    const QString result = taken.contains(base) ? firstFreeName(base, taken, 2) : base;
    taken.insert(result);
    return result;
}

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

ScreenData copyScreenWithNewIds(const ScreenData &screen, const QString &newName, QSet<QString> taken)
{
    ScreenData copy = screen;
    copy.id = newUuidText();
    copy.name = newName;
    QHash<QString, QString> ids;
    // The screen's own id is mapped too, so parents and action targets that name the screen follow
    // to the copy.
    ids.insert(screen.id, copy.id);
    // All new ids are assigned before any reference is rewritten, because a widget may name a
    // parent or target that stands later in the list.
    for (WidgetInstance &w : copy.widgets) {
        const QString old = w.instanceId;
        w.instanceId = newUuidText();
        if (!old.isEmpty())
            ids.insert(old, w.instanceId);
    }
    for (WidgetInstance &w : copy.widgets) {
        if (!w.parentId.isEmpty() && ids.contains(w.parentId))
            w.parentId = ids.value(w.parentId);
        w.name = uniqueWidgetName(w.name, taken);
        for (EventBinding &binding : w.events) {
            for (EventAction &action : binding.actions) {
                action.id = newUuidText();
                // A target outside this screen has no entry in the map and keeps its id, so an
                // action leading to another screen still does.
                if (!action.targetId.isEmpty() && ids.contains(action.targetId))
                    action.targetId = ids.value(action.targetId);
            }
        }
    }
    return copy;
}

QString projectNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return QCoreApplication::translate("MainWindow", "工程名称不能包含路径分隔符：%1").arg(name);
    if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.')))
        return QCoreApplication::translate("MainWindow", "工程名称不能以点开头或包含“..”：%1").arg(name);
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QCoreApplication::translate("MainWindow", "工程名称不能包含控制字符");
    return QString();
}

QSet<QString> subtreeIds(const QList<WidgetInstance> &list, const QString &rootId)
{
    QSet<QString> subtree{rootId};
    // Passes repeat until one adds nothing, which picks up children listed before their parents.
    // Ids already in the set are skipped, so a parentId cycle also ends. The root id is in the
    // result even when no widget carries it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const WidgetInstance &w : list)
            if (!subtree.contains(w.instanceId) && subtree.contains(w.parentId)) {
                subtree.insert(w.instanceId);
                grew = true;
            }
    }
    return subtree;
}
