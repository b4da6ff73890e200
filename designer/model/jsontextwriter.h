#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <cstring>

// Writes JSON text straight from values, byte for byte as QJsonDocument::toJson writes the
// same document (its indentation, escapes and number forms), without building the document.
// Members are written in the order given: the caller gives them in ascending key order, the
// order of a document's object, so the text equals the document's. Its counterpart
// JsonTreeBuilder takes the same calls and builds the document instead.
class JsonTextWriter
{
  public:
    enum class Format { Indented, Compact };

    explicit JsonTextWriter(Format format = Format::Indented) : m_compact(format == Format::Compact) {}

    void reserve(qsizetype bytes)
    {
        if (bytes > m_out.size())
            m_out.resize(bytes);
    }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The next member's name; names given as Latin-1 are ASCII.
    void key(QLatin1String name);
    void key(const QString &name);
    // prefix + tag, then index in decimal when not negative ("_pk12", "_p_count").
    void key(QLatin1String prefix, QLatin1String tag, int index = -1);

    void text(const QString &value);
    void text(QLatin1String value); // ASCII needing no escapes (base64, fixed words)
    void integer(qint64 value);
    void boolean(bool value);
    // As a document stores a double: whole ones of at most 53 bits as integers.
    void real(double value);
    void json(const QJsonValue &value);
    // As variantToJsonValue converts the value.
    void variant(const QVariant &value);

    // A writer for the next value of this one, whose text is made apart (on another thread,
    // say) and handed back with written(): it writes with the indentation of this point.
    JsonTextWriter nestedWriter() const;
    // The text of the next value, made by a nestedWriter() of this point.
    void written(const QByteArray &valueText);

    // The text; a top-level value of the indented form ends in a line feed, as the document's.
    QByteArray take()
    {
        m_out.resize(m_size);
        m_size = 0;
        return std::move(m_out);
    }

  private:
    void open(char bracket);
    void close(char bracket);
    void beforeMember();
    void beforeValue();
    void afterKey();
    void quoted(QStringView text);
    void indent(qsizetype depth);
    // n bytes at the end to write into; the buffer grows by doubling and is cut to size by take().
    char *room(qsizetype n)
    {
        if (m_size + n > m_out.size())
            m_out.resize(qMax(2 * m_out.size(), m_size + n + 4096));
        char *at = m_out.data() + m_size;
        m_size += n;
        return at;
    }
    void put(const char *bytes, qsizetype n)
    {
        if (n > 0) // an empty name may come as a null pointer
            memcpy(room(n), bytes, size_t(n));
    }
    void put(char c) { *room(1) = c; }
    template <qsizetype N> void put(const char (&literal)[N]) { put(literal, N - 1); }

    QByteArray m_out;
    qsizetype m_size = 0;
    QVarLengthArray<bool, 16> m_empty; // per open object or array: nothing written in it yet
    bool m_compact = false;
    bool m_afterKey = false;
};
