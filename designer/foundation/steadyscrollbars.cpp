#include "foundation/steadyscrollbars.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace
{
bool barWanted(const QAbstractScrollArea *area, const QScrollBar *bar)
{
    const Qt::ScrollBarPolicy policy =
        bar->orientation() == Qt::Horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && bar->minimum() < bar->maximum());
}

bool barsAsWanted(const QAbstractScrollArea *area)
{
    for (const QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        const bool shown = bar->parentWidget() && bar->parentWidget()->isVisibleTo(area);
        if (barWanted(area, bar) != shown)
            return false;
    }
    return true;
}

const char *const kCheckQueued = "tarnScrollBarCheckQueued";
} // namespace

void layOutScrollBarsOnlyWhenShownChanges(QAbstractScrollArea *area)
{
    // Bars that show themselves for a moment, or an area sized by its contents, keep Qt's own way.
    if (!area || area->sizeAdjustPolicy() != QAbstractScrollArea::AdjustIgnored ||
        area->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, area))
        return;
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (!QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), area, SLOT(_q_showOrHideScrollBars())))
            continue; // not the slot this knows: leave the area as it is
        // As Qt's own, the check waits for the event loop: a rebuild changes the ranges many times,
        // and the area may already have shown or hidden the bar itself by then.
        QObject::connect(bar, &QScrollBar::rangeChanged, area, [area] {
            if (area->property(kCheckQueued).toBool())
                return;
            area->setProperty(kCheckQueued, true);
            QMetaObject::invokeMethod(
                area,
                [area] {
                    area->setProperty(kCheckQueued, false);
                    if (!barsAsWanted(area))
                        QMetaObject::invokeMethod(area, "_q_showOrHideScrollBars");
                },
                Qt::QueuedConnection);
        });
    }
}
