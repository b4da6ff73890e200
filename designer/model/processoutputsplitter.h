#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// Splits one output channel of a child process into lines. The UTF-8 decoder keeps its state
// between reads, so a character split over two reads is whole; a read that is not UTF-8 is decoded
// with the local 8-bit encoding instead. CR, LF and CR LF each end a line, also when the CR ends
// one read and the LF starts the next.
class ProcessOutputSplitter
{
  public:
    // The lines that data completes, in order; the unfinished rest waits.
    QStringList feed(const QByteArray &data);
    // The unfinished rest as a last line, when there is one; the splitter starts afresh.
    QString flush();
    bool hasPending() const { return !pending.isEmpty(); }
    void reset();

  private:
    QStringDecoder utf8{QStringDecoder::Utf8};
    QString pending;
    bool afterCr = false;
};
