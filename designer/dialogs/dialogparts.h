// Pieces the project file dialogs build alike: a bold section title, the side list with its add
// button, and the right-aligned OK / Cancel pair.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

QLabel *makeSectionTitle(const QString &text);

struct SideListPanel {
    QWidget *panel = nullptr;
    QListWidget *list = nullptr;
    QPushButton *addButton = nullptr;
};
// A fixed-width column: title, single-selection list, add button below.
SideListPanel makeSideListPanel(const QString &title, const QString &addText, int width);

struct OkCancelRow {
    QHBoxLayout *layout = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
// OK is the default button; the texts come from the caller's own translation context.
OkCancelRow makeOkCancelRow(const QString &okText, const QString &cancelText);
