/*
 * Forwards title, object name and property changes after testing the guarded pointer, because the
 * page can be deleted before its handle.
 */
#include "ribbonpagehandle.h"

#include "ribbonpage.h"

namespace fenribbon
{

void RibbonPageHandle::setTitle(const QString &title)
{
    if (m_page)
        m_page->setTitle(title);
}

void RibbonPageHandle::setObjectName(const QString &name)
{
    if (m_page)
        m_page->setObjectName(name);
}

void RibbonPageHandle::setProperty(const char *name, const QVariant &value)
{
    if (m_page)
        m_page->setProperty(name, value);
}

} // namespace fenribbon
