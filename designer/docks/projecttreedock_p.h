#pragma once

// The project tree's page groups hold a place of known size for every widget card; the card
// itself, a real widget polished under the style sheet, is made only when its place comes into
// view (or when a caller asks for it). A page of thousands of widgets then costs a few dozen
// widgets however it is unfolded, pasted into or emptied.
#include "docks/flowlayout.h"

#include <QLayoutItem>
#include <QString>

#include <functional>

class ProjectItemCard;
struct WidgetInstance;

// A widget card's title: the instance's name trimmed, or its widget type id when that is empty.
QString widgetCardTitle(const WidgetInstance &instance);

// One widget card's place in a page group: what its card shows, and the card once made.
class ProjectCardSlot : public QLayoutItem
{
  public:
    ProjectCardSlot(const QString &instanceId, const QString &name, const QString &title, const QString &widgetId,
                    const QString &screenId)
        : instanceId(instanceId), name(name), title(title), widgetId(widgetId), screenId(screenId)
    {
    }

    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    // A place the search text rules out leaves no gap, as a hidden card does.
    bool isEmpty() const override { return filteredOut; }
    void setGeometry(const QRect &rect) override;
    QRect geometry() const override { return m_rect; }
    QWidget *widget() const override;

    QString instanceId;
    // The instance's name the title was made from: a change that leaves it and the type (a move)
    // leaves the card as it is without making the title again.
    QString name;
    QString title;
    QString widgetId;
    QString screenId;
    ProjectItemCard *card = nullptr;
    bool filteredOut = false;

  private:
    QRect m_rect;
};

// The flow of a page group's places. It tells the dock each time it has placed them, so the
// places that came into view get their cards; a card shown in a place does not lay it out again.
class ProjectCardFlow : public FlowLayout
{
  public:
    ProjectCardFlow(QWidget *parent, std::function<void()> placed)
        : FlowLayout(parent, 2, 6, 6), m_placed(std::move(placed))
    {
    }

    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    // Drops (and deletes) the places for which `gone` is true, in one pass.
    void removeSlots(const std::function<bool(ProjectCardSlot *)> &gone);
    ProjectCardSlot *slotAt(int index) const { return static_cast<ProjectCardSlot *>(itemAt(index)); }

    // While set, showing a card in its place does not lay the flow out again.
    bool quiet = false;

  private:
    std::function<void()> m_placed;
};
