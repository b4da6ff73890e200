#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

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
    void setMetrics(int categoryHeight, int titleHeight, int spacing);
    int spacing() const { return m_spacing; }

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

  private:
    int requiredWidth() const;
    int overflowButtonWidth() const;
    void rebuildOverflowMenu();

    QString m_title;
    int m_spacing = 8;
    int m_titleHeight = 18;
    int m_categoryHeight = 88;
    QList<QPointer<RibbonPanel>> m_panels;
    QHBoxLayout *m_layout = nullptr;
    RibbonChevronButton *m_overflowButton = nullptr;
    QPointer<QMenu> m_overflowMenu;
    bool m_overflowActive = false;
    bool m_fitting = false;
};

} // namespace fenribbon::ui
