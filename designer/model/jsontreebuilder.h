#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QVariant>

// Takes the calls of JsonTextWriter and builds the document they describe, so one function
// that writes a record serves both the text of a file and a document in memory.
class JsonTreeBuilder
{
  public:
    JsonTreeBuilder() = default;
    // Continues an object: the members written go into it (taken back with takeObject()).
    explicit JsonTreeBuilder(QJsonObject start);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    void key(QLatin1String name) { m_key = name; }
    void key(const QString &name) { m_key = name; }
    void key(QLatin1String prefix, QLatin1String tag, int index = -1);

    void text(const QString &value) { put(value); }
    void text(QLatin1String value) { put(QJsonValue(value)); }
    void integer(qint64 value) { put(QJsonValue(value)); }
    void boolean(bool value) { put(QJsonValue(value)); }
    void real(double value) { put(QJsonValue(value)); }
    void json(const QJsonValue &value) { put(value); }
    void variant(const QVariant &value);

    // The finished top-level object (or the continued one); empty when the value was no object.
    QJsonObject takeObject();

  private:
    struct Open {
        bool isArray = false;
        QString key; // its name in the enclosing object
        QJsonObject object;
        QJsonArray array;
    };
    void put(const QJsonValue &value);

    QList<Open> m_open;
    QString m_key;
    QJsonValue m_done;
};

// The document that write(builder, value) describes.
template <class T, class Write> QJsonObject documentOf(const T &value, Write write)
{
    JsonTreeBuilder out;
    write(out, value);
    return out.takeObject();
}
