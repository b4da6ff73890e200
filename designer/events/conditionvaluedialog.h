#pragma once

#include "model/datavariable.h"
#include "model/eventbinding.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// The six comparison operators, in the order every operator list offers them.
extern const QStringList conditionOperators;

// One comparison of a widget property; with no widget, value alone is the Lua expression.
struct ConditionBlock {
    QString widget;
    QString property;
    QString op;
    QString value;
    QString connector; // "AND" or "OR" joining this block to the one before
};

struct ConditionBranch {
    QString type; // "if", "else_if" or "else"
    QList<ConditionBlock> blocks;
    QString value;
    QString sourceCondition;
    QString label;
};

// Edits the conditional values of one action as IF / ELSE IF / ELSE branches whose conditions
// are put together from widget property comparisons and leave as Lua condition text.
class ConditionValueDialog : public QDialog
{
    Q_OBJECT
  public:
    ConditionValueDialog(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                         const QList<WidgetMeta> &metas, QWidget *parent = nullptr);

    void setConditionalValues(const QList<ConditionalValue> &values);
    QList<ConditionalValue> conditionalValues();
    QString branchCondition(int index) const;
    QList<ConditionBranch> branches() const { return m_branches; }
    // The keys the widget lists offer: a name unique among the instances, else the instance id.
    QStringList widgetKeys() const;
    // The Lua expression that reaches the widget of a key on the device.
    static QString widgetReference(const QString &key);

  public slots:
    void addBranch(const QString &type);
    void removeBranch(int index);
    void addConditionBlock(int branchIndex);
    void removeConditionBlock(int branchIndex, int blockIndex);
    void onBlockChanged();
    void onModeChanged(int index);

  private:
    void rebuildBranches();
    QStringList propertiesForWidget(const QString &key) const;
    void updateManualCode();
    void updatePreview();
    QString blockExpression(const ConditionBlock &b) const;

    QList<WidgetInstance> m_instances;
    QList<DataVariable> m_variables;
    QList<WidgetMeta> m_metas;
    QList<ConditionBranch> m_branches;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QPlainTextEdit *m_manual = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_error = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

QString branchTypeLabel(const QString &type);
