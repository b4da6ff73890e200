#pragma once

#include "model/screendata.h"

#include <QFrame>
#include <QPoint>

#include <functional>

class QDrag;
class QLabel;
class QMimeData;

// The key of the screen manager group a page belongs to: "global_widgets", "status_bars",
// "notification_panels" or "screens", from its screen type's flags.
QString screenGroupKey(const ScreenData &screen);

// One page in the screen manager: a type icon and the page name, as a tile (mode 0) or a row
// (mode 1). Reports clicks and menu requests to the dock and, when draggable, drags the page's
// identity as "application/x-lvgl-screen".
class ScreenCard : public QFrame
{
    Q_OBJECT
  public:
    static constexpr const char *MimeType = "application/x-lvgl-screen";

    ScreenCard(const ScreenData &screen, QWidget *parent = nullptr);

    const ScreenData &screenData() const { return m_screen; }
    QString groupType() const;
    QPixmap typeIcon() const;
    // The file name typeIcon draws.
    QString typeIconName() const;

    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool on);
    bool isSelected() const { return m_selected; }
    void setSelected(bool on);
    bool isHovered() const { return m_hovered; }
    void setName(const QString &name);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }

    // The compact JSON object the drag carries.
    QByteArray dragPayload() const;

    // Runs a prepared drag and returns when it has ended; the default runs it with the move action.
    // Tests replace it so that no platform drag loop starts. An empty function restores the default.
    using DragRunner = std::function<void(ScreenCard *card, QDrag *drag)>;
    static void setDragRunner(DragRunner runner);

  signals:
    void clicked(ScreenCard *card);
    void doubleClicked(ScreenCard *card);
    void contextMenuRequested(ScreenCard *card, QPoint globalPos);
    void dragStarted(ScreenCard *card);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void buildTileLayout();
    void buildRowLayout();
    void setIconPixmap(int size);
    void applyNameColour();
    void startDrag();

    ScreenData m_screen;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    int m_displayMode = 0;
    QPoint m_pressPos;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_draggable = false;
};
