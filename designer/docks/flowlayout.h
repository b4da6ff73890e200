#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right and wraps them into rows; reports the height it needs for a
// width. A negative spacing is taken from the parent's style or layout.
class FlowLayout : public QLayout
{
  public:
    FlowLayout(QWidget *parent, int margin, int horizontalSpacing, int verticalSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    // Puts `to` in the place of `from`; returns the old item (the caller deletes it), or null.
    QLayoutItem *replaceWidget(QWidget *from, QWidget *to,
                               Qt::FindChildOptions options = Qt::FindChildrenRecursively) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

  protected:
    // The items in order, for a subclass that adds or drops many at once.
    QList<QLayoutItem *> &items() { return m_items; }

  private:
    // The height the items take in rect; places them unless measureOnly. -1 when the spacing
    // cannot be known.
    int layoutItems(const QRect &rect, bool measureOnly) const;
    int spacingFromParent(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
};
