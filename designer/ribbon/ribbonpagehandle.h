#pragma once

#include "ribbonpage.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace fenribbon
{

class RibbonBar;

// Stands for one ribbon page. Created and owned by RibbonBar; the page pointer turns null when the
// page is deleted, and every operation then does nothing.
class RibbonPageHandle
{
  public:
    ui::RibbonPage *page() const { return m_page; }

    void setTitle(const QString &title);
    void setObjectName(const QString &name);
    void setProperty(const char *name, const QVariant &value);

  private:
    friend class RibbonBar;
    explicit RibbonPageHandle(ui::RibbonPage *page) : m_page(page) {}
    ~RibbonPageHandle() = default;
    RibbonPageHandle(const RibbonPageHandle &) = delete;
    RibbonPageHandle &operator=(const RibbonPageHandle &) = delete;

    QPointer<ui::RibbonPage> m_page;
};

} // namespace fenribbon
