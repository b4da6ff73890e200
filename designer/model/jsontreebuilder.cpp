/*
 * Builds a JSON document from a stream of begin, key, value and end calls, with one stack entry
 * per open container. A finished value goes through put() into the innermost open container or,
 * with none open, becomes the result. Begin and end calls must pair up, since an end takes the
 * last entry unchecked.
 */
#include "jsontreebuilder.h"

#include "projectjson.h"

JsonTreeBuilder::JsonTreeBuilder(QJsonObject start)
{
    Open top;
    top.object = std::move(start);
    m_open.append(std::move(top));
}

void JsonTreeBuilder::beginObject()
{
    Open o;
    o.key = std::move(m_key);
    m_open.append(std::move(o));
}

void JsonTreeBuilder::beginArray()
{
    Open o;
    o.isArray = true;
    o.key = std::move(m_key);
    m_open.append(std::move(o));
}

void JsonTreeBuilder::endObject()
{
    Open o = m_open.takeLast();
    // The members inside have overwritten m_key since the opening, so put() needs the container's
    // own name back to insert it into its parent.
    m_key = std::move(o.key);
    put(std::move(o.object));
}

void JsonTreeBuilder::endArray()
{
    Open o = m_open.takeLast();
    m_key = std::move(o.key);
    put(std::move(o.array));
}

void JsonTreeBuilder::key(QLatin1String prefix, QLatin1String tag, int index)
{
    m_key = prefix + tag;
    if (index >= 0)
        m_key += QString::number(index);
}

void JsonTreeBuilder::variant(const QVariant &value)
{
    put(variantToJsonValue(value));
}

QJsonObject JsonTreeBuilder::takeObject()
{
    // A continued object stays open, so it is the bottom entry here.
    if (!m_open.isEmpty())
        return std::move(m_open.first().object);
    return m_done.toObject();
}

void JsonTreeBuilder::put(const QJsonValue &value)
{
    if (m_open.isEmpty()) {
        m_done = value;
        return;
    }
    Open &top = m_open.last();
    if (top.isArray)
        top.array.append(value);
    else
        top.object.insert(m_key, value);
}
