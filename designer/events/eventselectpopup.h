#pragma once

#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// English event name -> Chinese label (translated in the context "EventSelectPopup" when shown).
extern const QHash<QString, const char *> eventTypeDisplayNames;
// An event as the interface language names it (the picker's list and the dock's chips alike):
// the translated display name of its name or label, else its label, else its name.
QString eventDisplayName(const WidgetEventMeta &event);

// The events a widget type offers: its declared events, else its event names followed by the
// events its event properties announce, each once.
QList<WidgetEventMeta> availableWidgetEvents(const WidgetMeta &meta);

// Moves a pop-up of the given size to open beside globalPos, kept on the screen holding it.
QPoint popupPosition(const QPoint &globalPos, const QSize &size);

// The frameless list from which the trigger event of a new binding is picked.
class EventSelectPopup : public QDialog
{
    Q_OBJECT
  public:
    EventSelectPopup(const WidgetMeta &meta, const QStringList &boundEvents, QWidget *parent = nullptr);

    // The chosen event (name, label as shown, description), or an empty record when cancelled.
    static WidgetEventMeta selectEvent(const QPoint &globalPos, const WidgetMeta &meta, const QStringList &bound,
                                       QWidget *parent);
    WidgetEventMeta chosenEvent() const { return m_chosen; }
    QListWidget *list() const { return m_list; }
    QLineEdit *search() const { return m_search; }

  private:
    void rebuildList(const QString &text);
    void onCurrentRowChanged(int row);

    WidgetMeta m_meta;
    QStringList m_bound;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    WidgetEventMeta m_chosen;
};
