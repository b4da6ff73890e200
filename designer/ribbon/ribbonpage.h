#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "ribbonmetrics.h"

class QHBoxLayout;
#include <QMenu>

namespace fenribbon::ui
{

class RibbonChevronButton;
class RibbonPanel;

// The content of one ribbon tab: a row of panels that gives way when the page is too narrow, first by
// turning panels compact (small buttons) and then by folding whole panels into an overflow menu.
class RibbonPage : public QWidget
{
    Q_OBJECT
  public:
    explicit RibbonPage(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    RibbonPanel *addPanel(const QString &title);
    QList<RibbonPanel *> panels() const;
    // Passes the metrics on to every panel; a negative panel spacing keeps the page's.
    void setMetrics(const RibbonMetrics &metrics);
    int spacing() const { return m_metrics.panelSpacing; }

    bool isOverflowActive() const { return m_overflowActive; }
    RibbonChevronButton *overflowButton() const { return m_overflowButton; }
    QMenu *overflowMenu() const { return m_overflowMenu; }
    // Fits the panels into the page's current width.
    void updateOverflow();
    void showOverflowMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void titleChanged(const QString &title);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

  private:
    void retranslate();
    int requiredWidth() const;
    int overflowButtonWidth() const;
    void rebuildOverflowMenu();
    // Fits the panels again once pending changes have settled, if what they need has changed.
    void requestRefit();

    QString m_title;
    RibbonMetrics m_metrics;
    QList<QPointer<RibbonPanel>> m_panels;
    QHBoxLayout *m_layout = nullptr;
    RibbonChevronButton *m_overflowButton = nullptr;
    QPointer<QMenu> m_overflowMenu;
    bool m_overflowActive = false;
    bool m_fitting = false;
    bool m_overflowRebuildPending = false;
    bool m_refitPending = false;
    int m_fittedWidth = -1; // what the panels needed when they were last fitted; -1 forces a refit
};

} // namespace fenribbon::ui
