// Helpers of the fuzz programs that drive the designer's Qt readers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

// The input as a JSON document; false when it is no JSON, as the readers' own check would say.
inline bool fuzz_json(const uint8_t *data, size_t size, QJsonDocument *doc)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    *doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError;
}

// Replaces the file at path with the input, for readers that take a file; false when it cannot.
inline bool fuzz_write_file(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) == qint64(size);
    file.close();
    return ok;
}
