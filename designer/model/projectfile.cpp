#include "projectfile.h"

#include "projectdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "filecopy.h"
#include "parallelwork.h"
#include "passwordhash.h"

#include <atomic>
#include <cstring>

namespace
{

// Where the elements of the top-level "screens" array lie in a project file's text.
struct ScreenSpans {
    qsizetype arrayStart = -1;                   // the '[' of the array
    qsizetype arrayEnd = -1;                     // just past its ']'
    QList<QPair<qsizetype, qsizetype>> elements; // start and length of each element, an object
};

// Well below the parser's nesting limit: deeper documents are left to the parser as one.
constexpr int kMaxDepth = 500;

// A light scan of the text for the screens, without reading values: it follows strings and
// brackets only. False when the text is not laid out as a saved project is (not an object,
// "screens" missing, twice, escaped or not an array of objects, nesting too deep, any doubt);
// the text is then parsed as one. Whatever the scan accepts is checked by the parser after.
bool findScreenSpans(const QByteArray &text, ScreenSpans *spans)
{
    const char *s = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    };
    // Past the string starting at i; its closing quote is the first one after an even run of
    // backslashes.
    const auto skipString = [&] {
        const qsizetype contentStart = ++i;
        for (;;) {
            const void *quote = memchr(s + i, '"', size_t(n - i));
            if (!quote)
                return false;
            const qsizetype at = static_cast<const char *>(quote) - s;
            qsizetype backslashes = 0;
            while (at - backslashes > contentStart && s[at - backslashes - 1] == '\\')
                ++backslashes;
            i = at + 1;
            if (backslashes % 2 == 0)
                return true;
        }
    };
    const auto skipValue = [&](int outerDepth) {
        if (i >= n)
            return false;
        if (s[i] == '"')
            return skipString();
        if (s[i] != '{' && s[i] != '[') {
            while (i < n && !strchr(",}] \t\n\r", s[i]))
                ++i;
            return i < n;
        }
        int depth = 0;
        while (i < n) {
            const char c = s[i];
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++i;
            if (c == '{' || c == '[') {
                if (++depth + outerDepth > kMaxDepth)
                    return false;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return false;
    };

    skipBlanks();
    if (i >= n || s[i] != '{')
        return false;
    ++i;
    bool found = false;
    for (;;) {
        skipBlanks();
        if (i < n && s[i] == '}')
            break;
        if (i >= n || s[i] != '"')
            return false;
        const qsizetype keyStart = i + 1;
        if (!skipString() || memchr(s + keyStart, '\\', size_t(i - 1 - keyStart)))
            return false; // a name with escapes could spell "screens" another way
        const bool isScreens = QByteArrayView(s + keyStart, i - 1 - keyStart) == "screens";
        skipBlanks();
        if (i >= n || s[i] != ':')
            return false;
        ++i;
        skipBlanks();
        if (isScreens) {
            if (found || i >= n || s[i] != '[')
                return false;
            found = true;
            spans->arrayStart = i++;
            skipBlanks();
            if (i < n && s[i] == ']') {
                ++i;
            } else {
                for (;;) {
                    skipBlanks();
                    if (i >= n || s[i] != '{')
                        return false;
                    const qsizetype start = i;
                    if (!skipValue(2))
                        return false;
                    spans->elements.append(qMakePair(start, i - start));
                    skipBlanks();
                    if (i < n && s[i] == ',') {
                        ++i;
                        continue;
                    }
                    if (i < n && s[i] == ']') {
                        ++i;
                        break;
                    }
                    return false;
                }
            }
            spans->arrayEnd = i;
        } else if (!skipValue(1)) {
            return false;
        }
        skipBlanks();
        if (i < n && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < n && s[i] == '}')
            break;
        return false;
    }
    return found;
}

} // namespace

bool splitProjectFileText(const QByteArray &text, ProjectFileParts *parts)
{
    constexpr qsizetype kWorthSplitting = 1 << 20; // below this one parse is quick enough
    ScreenSpans spans;
    if (text.size() < kWorthSplitting || !findScreenSpans(text, &spans))
        return false;
    const QByteArray rest = text.left(spans.arrayStart) + "[]" + text.mid(spans.arrayEnd);
    QJsonParseError parseError;
    const QJsonDocument head = QJsonDocument::fromJson(rest, &parseError);
    if (parseError.error != QJsonParseError::NoError || !head.isObject())
        return false;
    parts->head = projectFromJson(head.object());
    parts->text = text;
    parts->screens = std::move(spans.elements);
    return true;
}

bool readProjectFileScreens(const ProjectFileParts &parts, const std::function<void(qsizetype, ScreenData &)> &take)
{
    std::atomic<bool> failed{false};
    forEachIndex(
        parts.screens.size(),
        [&](qsizetype i) {
            const auto span = parts.screens.at(i);
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(
                QByteArray::fromRawData(parts.text.constData() + span.first, span.second), &parseError);
            if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
                failed = true;
                return;
            }
            ScreenData screen = screenFromJson(doc.object());
            take(i, screen);
        },
        true);
    return !failed;
}

bool readProjectFileText(const QString &path, QByteArray *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool projectFromFileText(const QByteArray &text, ProjectData *project, QString *error)
{
    // A large file: its screens parsed and read side by side.
    ProjectFileParts parts;
    if (splitProjectFileText(text, &parts)) {
        QList<ScreenData> screens(parts.screens.size());
        ScreenData *read = screens.data();
        if (readProjectFileScreens(parts, [read](qsizetype i, ScreenData &screen) { read[i] = std::move(screen); })) {
            parts.head.screens = std::move(screens);
            *project = std::move(parts.head);
            return true;
        }
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QCoreApplication::translate("ProjectFile", "工程文件的内容不是 JSON 对象");
        return false;
    }
    *project = projectFromJson(doc.object());
    return true;
}

bool loadProjectFile(ProjectData *project, const QString &path, QString *error)
{
    if (!project)
        return false;
    QByteArray text;
    return readProjectFileText(path, &text, error) && projectFromFileText(text, project, error);
}

bool saveProjectFile(const ProjectData &project, const QString &path, QString *error)
{
    // An old clear-text web mirror password is written in its hashed form (it keeps working).
    QByteArray text;
    if (!project.webmirror.password.isEmpty() && !isPasswordHash(project.webmirror.password)) {
        ProjectData stored = project;
        stored.webmirror.password = hashPassword(project.webmirror.password);
        text = projectToJsonText(stored);
    } else {
        text = projectToJsonText(project);
    }
    return writeFileAtomically(path, text, error);
}

QString sanitizeFileName(const QString &name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // ':' also counts: it names a drive or a stream on the desktop platform.
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            out[i] = u'_';
    }
    // Runs of dots could form a parent reference; a trailing dot is dropped by some file systems.
    for (qsizetype i = 0; i < out.size();) {
        if (out.at(i) != u'.') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < out.size() && out.at(end) == u'.')
            ++end;
        if (end - i > 1 || end == out.size()) {
            for (qsizetype j = i; j < end; ++j)
                out[j] = u'_';
        }
        i = end;
    }
    if (out.trimmed().isEmpty())
        return QStringLiteral("project");
    return out;
}

QString projectFileName(const QString &projectName)
{
    return ensureProjectFileSuffix(sanitizeFileName(projectName));
}

QString ensureProjectFileSuffix(const QString &text)
{
    return text + QStringLiteral(".tarn");
}

QString generatedLuaFileName()
{
    return QStringLiteral("project.lua");
}
