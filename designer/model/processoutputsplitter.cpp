/*
 * Cuts decoded process output into lines, carrying the decoder state, the unfinished line and a
 * flag for a trailing CR from one feed() to the next. flush() hands out the rest at the end of the
 * stream.
 */
#include "model/processoutputsplitter.h"

QStringList ProcessOutputSplitter::feed(const QByteArray &data)
{
    QStringList lines;
    if (data.isEmpty())
        return lines;
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        utf8.resetState();
        text = QStringDecoder(QStringDecoder::System).decode(data);
    }
    for (const QChar c : std::as_const(text)) {
        // This LF belongs to the CR before it, which has already ended the line: a CR LF b gives
        // one line a and leaves b pending.
        if (c == QLatin1Char('\n') && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = c == QLatin1Char('\r');
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(pending);
            pending.clear();
        } else {
            pending.append(c);
        }
    }
    return lines;
}

QString ProcessOutputSplitter::flush()
{
    QString rest = pending;
    reset();
    return rest;
}

void ProcessOutputSplitter::reset()
{
    pending.clear();
    afterCr = false;
    utf8.resetState();
}
