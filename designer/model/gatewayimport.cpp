#include "model/gatewayimport.h"

namespace
{

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Unquoted fields are read trimmed and an empty part is dropped, so such fields are quoted too.
bool needsQuotes(const QString &field)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return true;
    for (QChar c : field)
        if (isSeparator(c) || isLineBreak(c) || c == QLatin1Char('"'))
            return true;
    return false;
}

QString quoted(const QString &field)
{
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Where a quoted field opened at open ends: pairs of quotes are escaped quotes, so it closes at the
// first quote not followed by another; -1 when none. A search that fails leaves only even runs of
// quotes behind it, which later fields close at once, so the reading stays linear.
qsizetype closingQuote(const QString &text, qsizetype open)
{
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('"'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

struct Field {
    QString text;
    bool quoted = false;
};

} // namespace

QString gatewayImportLine(const QString &pointId, const QString &variableName)
{
    const QString id = needsQuotes(pointId) || pointId.startsWith(QLatin1Char('#')) ? quoted(pointId) : pointId;
    const QString name = needsQuotes(variableName) ? quoted(variableName) : variableName;
    return QStringLiteral("%1,%2,string").arg(id, name);
}

QList<GatewayImportEntry> parseGatewayImportText(const QString &text)
{
    QList<GatewayImportEntry> entries;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A line is trimmed before it is looked at, so leading white space and blank lines go.
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (text.at(i) == QLatin1Char('#')) {
            while (i < n && !isLineBreak(text.at(i)))
                ++i;
            continue;
        }
        QList<Field> fields;
        for (;;) {
            qsizetype start = i;
            while (start < n && text.at(start).isSpace() && !isSeparator(text.at(start)) &&
                   !isLineBreak(text.at(start)))
                ++start;
            // A quote that nothing closes is an ordinary character, as in a line without quotes.
            const qsizetype close = start < n && text.at(start) == QLatin1Char('"') ? closingQuote(text, start) : -1;
            if (close >= 0) {
                Field f;
                f.quoted = true;
                f.text = text.mid(start + 1, close - start - 1);
                f.text.replace(QLatin1String("\"\""), QLatin1String("\""));
                i = close + 1;
                // Anything between the closing quote and the next separator is kept, trimmed.
                const qsizetype restStart = i;
                while (i < n && !isSeparator(text.at(i)) && !isLineBreak(text.at(i)))
                    ++i;
                f.text += text.mid(restStart, i - restStart).trimmed();
                fields.append(f);
            } else {
                const qsizetype rawStart = i;
                while (i < n && !isSeparator(text.at(i)) && !isLineBreak(text.at(i)))
                    ++i;
                // Only parts without any character are dropped; a part of blanks is an empty field.
                if (i > rawStart)
                    fields.append({text.mid(rawStart, i - rawStart).trimmed(), false});
            }
            if (i < n && isSeparator(text.at(i))) {
                ++i;
                continue;
            }
            break;
        }
        if (fields.isEmpty() || fields.at(0).text.isEmpty())
            continue;
        GatewayImportEntry entry;
        entry.pointId = fields.at(0).text;
        if (fields.size() > 1)
            entry.name = fields.at(1).text;
        const QString type = fields.size() > 2 ? fields.at(2).text.trimmed() : QString();
        static const QStringList known = {QStringLiteral("number"), QStringLiteral("string"), QStringLiteral("boolean"),
                                          QStringLiteral("list")};
        entry.type = known.contains(type) ? type : QStringLiteral("string");
        entries.append(entry);
    }
    return entries;
}
