/*
 * Keeps the screen types in one hash, keyed by id, and answers lookups from it; the normal type is
 * built on demand and is not stored. Registration has to come before lookups, since an id not yet
 * registered resolves to the normal type with a warning.
 */
#include "screentyperegistry.h"

#include <QDebug>

namespace
{
const QString kNormalId = QStringLiteral("normal");
}

ScreenTypeRegistry &ScreenTypeRegistry::instance()
{
    static ScreenTypeRegistry registry;
    return registry;
}

ScreenTypeInfo ScreenTypeRegistry::normalType()
{
    ScreenTypeInfo normal;
    normal.id = kNormalId;
    normal.label = QString::fromUtf8("普通页面");
    return normal;
}

ScreenTypeInfo ScreenTypeRegistry::info(const QString &screenType) const
{
    if (screenType.isEmpty() || screenType == kNormalId)
        return normalType();
    const auto it = m_types.constFind(screenType);
    if (it == m_types.constEnd()) {
        qWarning() << "ScreenTypeRegistry::info: unknown screenType:" << screenType << "- returning normalType";
        return normalType();
    }
    return it.value();
}

// False for "normal" and for an empty id, since registerType stores neither, although info answers
// both.
bool ScreenTypeRegistry::contains(const QString &screenType) const
{
    return m_types.contains(screenType);
}

bool ScreenTypeRegistry::isScreenTypeWidget(const QString &widgetId) const
{
    for (const ScreenTypeInfo &type : m_types) {
        if (type.widgetId == widgetId)
            return true;
    }
    return false;
}

void ScreenTypeRegistry::registerType(const ScreenTypeInfo &info)
{
    // "normal" is built in; letting a widget file replace it would change every ordinary screen.
    if (info.id.isEmpty() || info.id == kNormalId)
        return;
    // A second type with the same id replaces the first, so the last one registered stands.
    m_types.insert(info.id, info);
}
