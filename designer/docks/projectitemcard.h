#pragma once

#include <QFrame>
#include <QIcon>
#include <QVariantMap>

class QLabel;

// One tile of the project tree: a widget instance (kind 1) as a 72 x 64 tile, a data variable
// (kind 2) as a 160 x 36 row; kind 0 stands for a screen. Paints its hover and selection state
// in theme colours and reports clicks, double-clicks and context-menu requests. Its icon and title
// labels are made when it is first polished (shown) or asked for: a big project's folded sections
// hold thousands of cards that cost a bare frame each until they unfold.
class ProjectItemCard : public QFrame
{
    Q_OBJECT
  public:
    ProjectItemCard(int kind, const QString &title, const QIcon &icon, const QString &itemId,
                    const QVariantMap &itemData, QWidget *parent = nullptr);

    // The fixed size of a card of that kind: 160 x 36 for a data variable, else 72 x 64.
    static QSize sizeForKind(int kind) { return kind == 2 ? QSize(160, 36) : QSize(72, 64); }

    int kind() const { return m_kind; }
    QString title() const { return m_title; }
    QString itemId() const { return m_itemId; }
    QVariantMap itemData() const { return m_itemData; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    int iconSize() const { return m_iconSize; }
    QLabel *iconLabel() const;
    QLabel *titleLabel() const;
    // True once the labels are made.
    bool hasContents() const { return m_iconLabel != nullptr; }

    void setSelected(bool on);

  signals:
    void clicked(ProjectItemCard *card);
    void doubleClicked(ProjectItemCard *card);
    void contextMenuRequested(ProjectItemCard *card, QPoint globalPos);

  protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void ensureContents();
    void buildTileLayout();
    void buildRowLayout();
    void applyTitleColour();

    int m_kind = 0;
    QString m_title;
    QString m_itemId;
    QVariantMap m_itemData;
    QIcon m_icon;
    int m_iconSize = 28;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    bool m_hovered = false;
    bool m_selected = false;
    // The title's colour was set by a selection change and is set again on the labels made later.
    bool m_titleColoured = false;
};
