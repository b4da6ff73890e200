/*
 * Lets the user pick one PropertyChoice in a dialog with a list and a search field. The candidates
 * come either from a list of PropertyMeta or from a single DataVariable, and each source has its
 * own constructor and a matching static selectProperty. The static calls take a global position
 * and hand the choice back by value. In an open dialog the choice sits in m_choice, which starts
 * default-constructed.
 */
#pragma once

#include "events/propertychoice.h"
#include "model/datavariable.h"
#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// Property key -> short Chinese name (the display-name table).
const QHash<QString, const char *> &propertyDisplayNames();

// The popup list from which an action's property (widget target) or value method / meta field
// (variable target) is picked.
class PropertySelectPopup : public QDialog
{
    Q_OBJECT
  public:
    PropertySelectPopup(const QList<PropertyMeta> &properties, const QStringList &excludedKeys,
                        QWidget *parent = nullptr);
    PropertySelectPopup(const DataVariable &variable, const QStringList &excludedKeys, QWidget *parent = nullptr);
    ~PropertySelectPopup() override;

    static PropertyChoice selectProperty(const QPoint &globalPos, const QList<PropertyMeta> &properties,
                                         const QStringList &excludedKeys, QWidget *parent);
    static PropertyChoice selectProperty(const QPoint &globalPos, const DataVariable &variable,
                                         const QStringList &excludedKeys, QWidget *parent);
    static QString propertyDisplayName(const PropertyMeta &property);

    // Returns a copy that stays usable after the dialog is gone, while the getters below return
    // bare pointers that are null until the widgets are assigned.
    PropertyChoice currentChoice() const { return m_choice; }
    QListWidget *list() const { return m_list; }
    QLineEdit *search() const { return m_search; }
    QPushButton *okButton() const { return m_ok; }

  private:
    void build();
    void fill(const QString &text);
    void onCurrentRowChanged(int row);

    QList<PropertyChoice> m_entries;
    QStringList m_excluded;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    PropertyChoice m_choice;
};
